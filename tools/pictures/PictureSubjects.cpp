#include "tools/pictures/PictureSubjects.h"

#include "core/Localization.h"
#include "core/Storage.h"
#include "platform/sim/SimDevice.h"
#include "testing/qt/PreviewDialog.h"
#include "ui/editor/EditorTemplates.h"
#include "ui/framework/Controls.h"
#include "ui/framework/ResourceImages.h"
#include "ui/main/AboutDialog.h"
#include "ui/main/MainDialog.h"
#include "ui/main/OptionsDialog.h"
#include "ui/ringing/QuizLayout.h"
#include "ui/ringing/RingingTemplates.h"
#include "ui/theme/TitledDialog.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTreeWidget>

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

void FillEditor(CDialog& d, int language)
{
    Labels(d, language,
           {{1025, 155},
            {1026, 156},
            {1021, 138},
            {1023, 157},
            {1014, 158},
            {1015, 159},
            {1016, 160},
            {1019, 168},
            {1011, 161},
            {IDOK, 162},
            {IDCANCEL, 163},
            {1030, 181},
            {1032, 182},
            {1037, 183},
            {1038, 184},
            {1039, 185},
            {1040, 186},
            {1042, 187}});
    auto* mode = d.GetDlgItemAs<QLabel>(1021);
    QFont underlined = mode->font();
    underlined.setUnderline(true);
    mode->setFont(underlined);
    d.GetDlgItemAs<QLineEdit>(1005)->setText(QStringLiteral("Work"));
    d.GetDlgItemAs<QLineEdit>(1006)->setText(QStringLiteral("The early train leaves at 8:05."));
    d.GetDlgItemAs<QLineEdit>(1006)->setCursorPosition(0);
    d.GetDlgItemAs<QDateTimeEdit>(1007)->setTime(QTime(7, 30));
    d.GetDlgItemAs<QLineEdit>(1010)->setText(QStringLiteral("180"));
    d.GetDlgItemAs<QLineEdit>(1045)->setText(QStringLiteral("5"));
    for (int id : {1030, 1032, 1037, 1038, 1039, 1011, 1016})
        d.GetDlgItemAs<QAbstractButton>(id)->setChecked(true);
    auto* playlist = d.GetDlgItemAs<QListWidget>(1013);
    playlist->addItems({QStringLiteral("wake.mp3"), QStringLiteral("birds.wav")});
    playlist->setCurrentRow(0);
    d.GetDlgItem(1017)->setEnabled(false);
    d.GetDlgItem(1029)->hide(); // force volume is off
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

void FillFilePicker(CDialog& d, int language)
{
    static_cast<CTitledDialog&>(d).m_title = Text(192, language);
    auto* tree = d.GetDlgItemAs<QTreeWidget>(1067);
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("/")});
    for (const char* folder : {"home", "media", "usr"})
        new QTreeWidgetItem(root, {folder});
    root->setExpanded(true);
    auto* filters = d.GetDlgItemAs<QComboBox>(1071);
    filters->addItems(
        {QStringLiteral("MP3, WAV, WinMedia, Midi Files (*.mp3, *.wav, *.wma, *.wmv, *.mid)"),
         QStringLiteral("All Files (*.*)")});
    auto* files = d.GetDlgItemAs<QTreeWidget>(1068);
    files->setHeaderLabels({Text(189, language), Text(190, language), Text(191, language)});
    files->header()->resizeSection(0, static_cast<int>(120 * d.dialogScale() / 1.0));
    for (auto [name, size] : {std::pair{"birds.wav", "312K"}, std::pair{"wake.mp3", "4M"}}) {
        auto* item = new QTreeWidgetItem(files, {name, size, QStringLiteral("12.10.2025")});
        item->setCheckState(0, Qt::Unchecked);
        item->setTextAlignment(1, Qt::AlignRight);
    }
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
        alarm.SetTimeOnDate({today.year, today.month, today.day}, sample.secondsOfDay);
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
            [](WindowContext& c) { return std::make_unique<CPreviewDialog>(148, c); },
            FillConfirmation),
        Subject(
            "editor",
            [](WindowContext& c) { return std::make_unique<CPreviewDialog>(kEditorTemplates, c); },
            FillEditor),
        Subject(
            "file-picker", [](WindowContext& c) { return std::make_unique<CTitledDialog>(205, c); },
            FillFilePicker),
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
