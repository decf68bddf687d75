#include "tools/pictures/PictureSubjects.h"

#include "core/Localization.h"
#include "editor/FileFilters.h"
#include "platform/sim/SimDevice.h"
#include "testing/qt/PreviewDialog.h"
#include "ui/editor/EditAlarm.h"
#include "ui/editor/FileOpenDialog.h"
#include "ui/framework/Controls.h"
#include "ui/framework/ResourceImages.h"
#include "ui/main/AboutDialog.h"
#include "ui/main/MainWindowTemplates.h"
#include "ui/ringing/QuizLayout.h"
#include "ui/ringing/RingingTemplates.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>

namespace quellor {

namespace {

// The windows below are still previews of their templates: until each window exists, the
// pictures put in the labels it will set, from the string table in the picture's language.
QString Text(int id, int languageOffset)
{
    return QString::fromStdString(LoadLocalizedString(id, languageOffset));
}

void Labels(CDialog& d, int language, std::initializer_list<std::pair<int, int>> labels)
{
    for (auto [control, string] : labels)
        d.SetDlgItemText(control, Text(string, language));
}

QFont Serif(const CDialog& d, int points, bool bold = false)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(static_cast<int>(points * 96 / 72 * d.dialogScale() / 1.0 + 0.5));
    font.setBold(bold);
    return font;
}

QString Days(int mask, int language)
{
    QString days;
    for (int bit = 0; bit < 7; ++bit) {
        if (mask & (1 << bit))
            days += " [" + Text(181 + bit, language) + "]";
    }
    return days;
}

void FillMainWindow(CDialog& d, int language)
{
    Labels(d, language,
           {{1000, 158}, {1002, 164}, {1003, 140}, {1004, 159}, {1005, 197}, {1008, 165}});
    for (int id : {1002, 1003, 1004, 1005})
        d.GetDlgItem(id)->setEnabled(true);
    d.SetDlgItemText(1020, Text(193, language).replace("%s", "1:30:00"));
    auto* clock = d.GetDlgItemAs<QLabel>(1021);
    clock->setFont(Serif(d, 22));
    clock->setText(QStringLiteral("06:00:00"));

    auto* list = d.GetDlgItemAs<QTreeWidget>(1001);
    const ResourceSet& resources = d.context().resources();
    QIcon lamps[2] = {
        QIcon(QPixmap::fromImage(WithMaskColour(LoadBitmapImage(resources, 154), 0xFFFFFF))),
        QIcon(QPixmap::fromImage(WithMaskColour(LoadBitmapImage(resources, 155), 0xFFFFFF)))};
    struct Sample {
        const char* time;
        const char* title;
        int days;
        bool active;
    };
    for (const Sample& s :
         {Sample{"07:30:00", "Work", 31, true}, Sample{"09:00:00", "Weekend", 96, true},
          Sample{"14:15:00", "Dentist", 0, false}}) {
        QString text = QString(s.time) + " - " + s.title;
        if (s.days)
            text += " - " + Days(s.days, language);
        auto* item = new QTreeWidgetItem(list, {text});
        item->setIcon(0, lamps[s.active ? 1 : 0]);
    }
    list->setCurrentItem(list->topLevelItem(0));
}

void FillRingingWindow(CDialog& d, int language)
{
    Labels(d, language, {{IDOK, 147}, {1030, 161}, {1023, 146}});
    auto* clock = d.GetDlgItemAs<QLabel>(1021);
    clock->setFont(Serif(d, 22));
    clock->setText(QStringLiteral("07:30:00"));
    auto* title = d.GetDlgItemAs<QLabel>(1019);
    title->setFont(Serif(d, 20, true));
    title->setText(QStringLiteral("Work"));
    auto* message = d.GetDlgItemAs<QLabel>(1018);
    message->setFont(Serif(d, 16));
    message->setText(QStringLiteral("The early train leaves at 8:05."));
    d.GetDlgItemAs<QSlider>(1037)->setValue(60);
    d.GetDlgItemAs<QAbstractButton>(1030)->setChecked(true);
}

void FillQuiz(CDialog& d, int)
{
    auto* problem = d.GetDlgItemAs<QLabel>(1049);
    problem->setFont(Serif(d, 15));
    problem->setText(QStringLiteral("12 - 3 * 4"));
}

void FillConfirmation(CDialog& d, int language)
{
    Labels(d, language, {{1024, 148}, {IDOK, 153}, {IDCANCEL, 154}});
    d.SetDlgItemText(1009, QStringLiteral("4"));
}

void FillOptions(CDialog& d, int language)
{
    Labels(d, language,
           {{1027, 166},
            {1028, 170},
            {1043, 188},
            {1030, 180},
            {1031, 198},
            {IDOK, 162},
            {IDCANCEL, 163}});
    auto* languages = d.GetDlgItemAs<QComboBox>(1005);
    for (const LanguageChoice& choice : kLanguageChoices)
        languages->addItem(
            QString::fromUtf8(choice.name.data(), static_cast<int>(choice.name.size())),
            choice.offset);
    languages->setCurrentIndex(languages->findData(language));
    auto* colours = d.GetDlgItemAs<QComboBox>(1006);
    for (int id : {178, 171, 172, 173, 174, 175, 179, 176, 177})
        colours->addItem(Text(id, language));
    colours->setCurrentIndex(1);
    const char* rgb[] = {"140", "170", "230"};
    for (int i = 0; i < 3; ++i) {
        auto* edit = d.GetDlgItemAs<QLineEdit>(1034 + i);
        edit->setText(rgb[i]);
        edit->setEnabled(false);
    }
    auto* actions = d.GetDlgItemAs<QComboBox>(1044);
    for (int id : {164, 141, 159})
        actions->addItem(Text(id, language));
    actions->setCurrentIndex(actions->findText(Text(164, language)));
    d.GetDlgItemAs<QAbstractButton>(1031)->setChecked(true);
}

// The editor on a sample alarm: work days at 07:30 with two sounds.
struct EditorSample {
    CAlarmList alarms;
    CAlarm* alarm = nullptr;
};

EditorSample& Sample()
{
    static EditorSample sample = [] {
        EditorSample s;
        auto alarm = std::make_unique<CAlarm>(0);
        alarm->SetTimeOnDate({2026, 12, 14}, 7 * 3600 + 30 * 60);
        alarm->SetWeekDays(0x1F);
        alarm->SetTitle("Work");
        alarm->SetMessageText("The early train leaves at 8:05.");
        alarm->SetPlaylist({"/home/me/Music/wake.mp3", "/home/me/Music/birds.wav"});
        s.alarm = s.alarms.Add(std::move(alarm));
        return s;
    }();
    return sample;
}

std::unique_ptr<CDialog> MakeEditor(WindowContext& c)
{
    return std::make_unique<CEditAlarm>(*Sample().alarm, Sample().alarms, c);
}

void FillEditor(CDialog& d, int)
{
    if (auto* list = d.GetDlgItemAs<QListWidget>(1013))
        list->setCurrentRow(0);
    d.SendNotification(1013, Notification::SelChange);
}

// A music folder with a few sounds of fixed sizes and dates, made once per run.
std::string SampleMusicFolder()
{
    namespace fs = std::filesystem;
    static const std::string folder = [] {
        const fs::path root = fs::temp_directory_path() / "quellor-pictures" / "Music";
        std::error_code ec;
        fs::create_directories(root / "Ringtones", ec);
        fs::create_directories(root / "Podcasts", ec);
        struct File {
            const char* name;
            std::uintmax_t size;
            int day;
        };
        for (const File& f :
             {File{"wake.mp3", 4200000, 3}, File{"birds.wav", 320000, 12},
              File{"Morning Bells.ogg", 1800000, 28}, File{"radio.flac", 9600000, 5},
              File{"chime.mid", 2048, 9}, File{"notes.txt", 900, 1}}) {
            const fs::path path = root / f.name;
            std::ofstream{path, std::ios::app};
            fs::resize_file(path, f.size, ec);
            const std::chrono::sys_seconds when =
                std::chrono::sys_days(std::chrono::year(2025) / 10 / f.day) + std::chrono::hours(9);
            fs::last_write_time(path, std::chrono::file_clock::from_sys(when), ec);
        }
        return root.string();
    }();
    return folder;
}

std::unique_ptr<CDialog> MakePicker(WindowContext& c)
{
    if (auto* sim = dynamic_cast<SimDevice*>(&c.device()))
        sim->fileShell().setMusicFolder(SampleMusicFolder());
    auto picker = std::make_unique<CFileOpenDialog>(c);
    picker->m_filter = std::string(kSoundFileFilters);
    return picker;
}

// The picker with two sounds checked, in one of its three views.
std::function<void(CDialog&, int)> FillPicker(int viewCommand)
{
    return [viewCommand](CDialog& d, int) {
        auto* files = d.GetDlgItemAs<QTreeWidget>(1068);
        for (int i = 0; files && i < files->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = files->topLevelItem(i);
            if (item->text(0) == QLatin1String("wake.mp3") ||
                item->text(0) == QLatin1String("birds.wav"))
                item->setCheckState(0, Qt::Checked);
        }
        if (files && files->topLevelItemCount() > 0)
            files->setCurrentItem(files->topLevelItem(0));
        d.SendCommand(viewCommand);
    };
}

template <class Make>
PictureSubject Subject(std::string name, Make make, std::function<void(CDialog&, int)> fill = {})
{
    return {std::move(name), std::function<std::unique_ptr<CDialog>(WindowContext&)>(make),
            std::move(fill)};
}

} // namespace

std::vector<PictureSubject> PictureSubjects()
{
    using Layout = CPreviewDialog::Layout;
    return {
        Subject(
            "main-window",
            [](WindowContext& c) {
                return std::make_unique<CPreviewDialog>(kMainWindowTemplates, c);
            },
            FillMainWindow),
        Subject(
            "ringing-window",
            [](WindowContext& c) {
                return std::make_unique<CPreviewDialog>(kRingingWindowTemplates, c);
            },
            FillRingingWindow),
        Subject(
            "quiz",
            [](WindowContext& c) {
                return std::make_unique<CPreviewDialog>(kQuizTemplates, c, Layout::Quiz);
            },
            FillQuiz),
        Subject(
            "close-confirmation",
            [](WindowContext& c) { return std::make_unique<CPreviewDialog>(148, c); },
            FillConfirmation),
        Subject("editor", MakeEditor, FillEditor),
        Subject("editor-remaining", MakeEditor,
                [](CDialog& d, int language) {
                    FillEditor(d, language);
                    d.SendCommand(1021);
                }),
        Subject("file-picker", MakePicker, FillPicker(32775)),
        Subject("file-picker-folders", MakePicker, FillPicker(32776)),
        Subject("file-picker-files", MakePicker, FillPicker(59410)),
        Subject(
            "options", [](WindowContext& c) { return std::make_unique<CPreviewDialog>(135, c); },
            FillOptions),
        Subject("about", [](WindowContext& c) { return std::make_unique<CAboutDialog>(c); }),
    };
}

} // namespace quellor
