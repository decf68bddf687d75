#include "tools/pictures/PictureSubjects.h"

#include "core/Localization.h"
#include "core/Storage.h"
#include "editor/FileFilters.h"
#include "platform/sim/SimDevice.h"
#include "resources/ResourceIds.h"
#include "resources/StringIds.h"
#include "testing/qt/PreviewDialog.h"
#include "ui/editor/EditAlarm.h"
#include "ui/editor/FileOpenDialog.h"
#include "ui/framework/Controls.h"
#include "ui/framework/ResourceImages.h"
#include "ui/main/AboutDialog.h"
#include "ui/main/MainDialog.h"
#include "ui/main/OptionsDialog.h"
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

void FillRingingWindow(CDialog& d, int language)
{
    Labels(d, language,
           {{IDOK, IDS_END_ALARM},
            {IDC_RING_VIBRATION, IDS_VIBRATE},
            {IDC_SNOOZE_HINT, IDS_TAP_TO_SNOOZE}});
    auto* clock = d.GetDlgItemAs<QLabel>(IDC_CLOCK);
    clock->setFont(Serif(d, 22));
    clock->setText(QStringLiteral("07:30:00"));
    auto* title = d.GetDlgItemAs<QLabel>(IDC_ALARM_TITLE);
    title->setFont(Serif(d, 20, true));
    title->setText(QStringLiteral("Work"));
    auto* message = d.GetDlgItemAs<QLabel>(IDC_ALARM_MESSAGE);
    message->setFont(Serif(d, 16));
    message->setText(QStringLiteral("The early train leaves at 8:05."));
    d.GetDlgItemAs<QSlider>(IDC_RING_VOLUME)->setValue(60);
    d.GetDlgItemAs<QAbstractButton>(IDC_RING_VIBRATION)->setChecked(true);
}

void FillQuiz(CDialog& d, int)
{
    auto* problem = d.GetDlgItemAs<QLabel>(IDC_PROBLEM);
    problem->setFont(Serif(d, 15));
    problem->setText(QStringLiteral("12 - 3 * 4"));
}

void FillConfirmation(CDialog& d, int language)
{
    Labels(d, language,
           {{IDC_CLOSE_QUESTION, IDS_CLOSE_ALARM}, {IDOK, IDS_YES}, {IDCANCEL, IDS_NO}});
    d.SetDlgItemText(IDC_CLOSE_COUNTDOWN, QStringLiteral("4"));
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
        alarm->setTimeOnDate({2026, 12, 14}, 7 * 3600 + 30 * 60);
        alarm->SetWeekDays(0x1F);
        alarm->SetTitle("Work");
        alarm->SetMessageText("The early train leaves at 8:05.");
        alarm->SetPlaylist({"/home/me/Music/wake.mp3", "/home/me/Music/birds.wav"});
        s.alarm = s.alarms.add(std::move(alarm));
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
    if (auto* list = d.GetDlgItemAs<QListWidget>(IDC_PLAYLIST))
        list->setCurrentRow(0);
    d.SendNotification(IDC_PLAYLIST, Notification::SelChange);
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
        auto* files = d.GetDlgItemAs<QTreeWidget>(IDC_FILE_LIST);
        for (int i = 0; files && i < files->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = files->topLevelItem(i);
            if (item->text(0) == QLatin1String("wake.mp3") ||
                item->text(0) == QLatin1String("birds.wav"))
                item->setCheckState(0, Qt::Checked);
        }
        if (files && files->topLevelItemCount() > 0)
            files->setCurrentItem(files->topLevelItem(0));
        d.SendCommand(viewCommand);
        // The temporary folder that holds the sample has whatever else this machine keeps there;
        // the picture shows the sample alone in it.
        if (auto* tree = d.GetDlgItemAs<QTreeWidget>(IDC_FOLDER_TREE)) {
            QTreeWidgetItem* sample = tree->currentItem();
            while (sample && sample->parent() &&
                   sample->text(0) != QLatin1String("quellor-pictures"))
                sample = sample->parent();
            if (QTreeWidgetItem* temporary = sample ? sample->parent() : nullptr) {
                for (int i = temporary->childCount() - 1; i >= 0; --i) {
                    if (temporary->child(i) != sample)
                        delete temporary->takeChild(i);
                }
            }
            tree->scrollToItem(tree->currentItem(), QAbstractItemView::PositionAtCenter);
        }
    };
}

// The real main window on a simulated device at 06:00 on Wednesday 16 December 2026, with the
// alarms stored first.
struct SampleAlarm {
    int secondsOfDay;
    std::string title;
    unsigned days;
    bool active;
};

std::unique_ptr<CDialog> MainWindowWith(WindowContext& c, const std::vector<SampleAlarm>& alarms)
{
    if (auto* sim = dynamic_cast<SimDevice*>(&c.device()))
        sim->simClock().set(MakeTimePoint(2026, 12, 16, 6, 0, 0));
    CStorage& storage = c.app().storage();
    const TimePoint now = c.device().clock().now();
    const LocalTime today = BreakDownLocal(now);
    RegistryTransaction batch(c.device().registry());
    for (const SampleAlarm& sample : alarms) {
        CAlarm alarm(now);
        alarm.setTimeOnDate({today.year, today.month, today.day}, sample.secondsOfDay);
        alarm.SetWeekDays(static_cast<std::uint8_t>(sample.days));
        alarm.SetTitle(sample.title);
        alarm.SetActivated(sample.active ? 1 : 0);
        storage.SaveAlarm(alarm);
    }
    batch.commit();
    return std::make_unique<CMainDialog>(c);
}

std::vector<SampleAlarm> ThreeAlarms()
{
    return {{7 * 3600 + 30 * 60, "Work", 31, true},
            {9 * 3600, "Weekend", 96, true},
            {14 * 3600 + 15 * 60, "Dentist", 0, false}};
}

std::vector<SampleAlarm> ThousandAlarms()
{
    std::vector<SampleAlarm> alarms;
    for (int i = 0; i < 1000; ++i)
        alarms.push_back({(i * 613) % 86400, "Alarm " + std::to_string(i + 1),
                          static_cast<unsigned>(i % 128), i % 3 != 0});
    return alarms;
}

std::vector<SampleAlarm> LongTitles()
{
    return {{6 * 3600 + 45 * 60, "Take the early train to the airport and check in before eight",
             31, true},
            {12 * 3600, std::string(10000, 'x'), 0, true},
            {21 * 3600 + 30 * 60, "Bed", 127, false}};
}

PictureSubject OptionsIn(const std::string& name, std::uint32_t colour)
{
    return {"options-" + name,
            [colour](WindowContext& c) -> std::unique_ptr<CDialog> {
                c.app().SetBgColor(colour);
                c.app().storage().WriteSetting(kSettingLanguage, c.languageOffset());
                return std::make_unique<COptionsDialog>(c);
            },
            {}};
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
    std::vector<PictureSubject> subjects = {
        Subject("main-window", [](WindowContext& c) { return MainWindowWith(c, ThreeAlarms()); }),
        Subject("main-window-empty", [](WindowContext& c) { return MainWindowWith(c, {}); }),
        Subject("main-window-1000",
                [](WindowContext& c) { return MainWindowWith(c, ThousandAlarms()); }),
        Subject("main-window-long-titles",
                [](WindowContext& c) { return MainWindowWith(c, LongTitles()); }),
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
            [](WindowContext& c) { return std::make_unique<CPreviewDialog>(IDD_CONFIRM_CLOSE, c); },
            FillConfirmation),
        Subject("editor", MakeEditor, FillEditor),
        Subject("editor-remaining", MakeEditor,
                [](CDialog& d, int language) {
                    FillEditor(d, language);
                    d.SendCommand(IDC_TIME_MODE);
                }),
        Subject("file-picker", MakePicker, FillPicker(ID_VIEW_SPLIT)),
        Subject("file-picker-folders", MakePicker, FillPicker(ID_VIEW_FOLDERS)),
        Subject("file-picker-files", MakePicker, FillPicker(ID_VIEW_FILES)),
        Subject("about", [](WindowContext& c) { return std::make_unique<CAboutDialog>(c); }),
    };
    // The options dialog in each colour preset, and in a colour of its own.
    for (const COptionsDialog::ColourPreset& preset : COptionsDialog::kColourPresets) {
        if (preset.colour < 0)
            continue;
        subjects.push_back(OptionsIn(LoadLocalizedString(preset.textId, 0),
                                     static_cast<std::uint32_t>(preset.colour)));
    }
    subjects.push_back(OptionsIn("custom", 0x503C28));
    return subjects;
}

} // namespace quellor
