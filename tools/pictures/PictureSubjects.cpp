#include "tools/pictures/PictureSubjects.h"

#include "core/Alarm.h"
#include "core/Localization.h"
#include "core/Storage.h"
#include "core/TimeArithmetic.h"
#include "platform/sim/SimDevice.h"
#include "resources/ResourceIds.h"
#include "resources/StringIds.h"
#include "testing/ManualTimerDriver.h"
#include "testing/qt/PreviewDialog.h"
#include "ui/editor/EditorTemplates.h"
#include "ui/framework/Controls.h"
#include "ui/framework/ResourceImages.h"
#include "ui/main/AboutDialog.h"
#include "ui/main/MainDialog.h"
#include "ui/main/OptionsDialog.h"
#include "ui/ringing/AlarmDialog.h"
#include "ui/ringing/CloseAlarmDialog.h"
#include "ui/ringing/QuizDialog.h"
#include "ui/theme/TitledDialog.h"

#include <QComboBox>
#include <QCoreApplication>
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

// The ringing window with an alarm of its own, on the simulated device's clock at 07:30.
struct RingingSample {
    RingingSample(const std::string& title, const std::string& message)
    {
        alarm.SetTitle(title);
        alarm.SetMessageText(message);
        alarm.SetSnooze(180);
        alarm.SetQuiz(0);
    }
    CAlarm alarm{0};
};

class RingingPicture : private RingingSample, public CAlarmDialog {
public:
    RingingPicture(WindowContext& context, const std::string& title, const std::string& message)
        : RingingSample(title, message), CAlarmDialog(&alarm, context)
    {}
};

void SetSampleTime(WindowContext& context)
{
    if (auto* device = dynamic_cast<SimDevice*>(&context.device()))
        device->simClock().set(MakeTimePoint(2025, 3, 14, 7, 30, 0));
}

std::unique_ptr<CDialog> MakeRinging(WindowContext& c, const std::string& title,
                                     const std::string& message)
{
    SetSampleTime(c);
    return std::make_unique<RingingPicture>(c, title, message);
}

// Lets time pass on the pictures' manual timers.
void Advance(CDialog& d, int ms)
{
    if (auto* timers = dynamic_cast<ManualTimerDriver*>(&d.context().timers()))
        timers->advance(ms);
}

// Lets the ringing window be painted once, after which its sound starts.
void Settle(CDialog& d)
{
    auto* ringing = dynamic_cast<CAlarmDialog*>(&d);
    for (int i = 0; i < 20 && ringing && ringing->session() && !ringing->session()->soundStarted();
         ++i)
        QCoreApplication::processEvents();
}

void FillRinging(CDialog& d, int)
{
    Settle(d);
    // The user has turned the volume down a little.
    d.GetDlgItemAs<QSlider>(IDC_RING_VOLUME)->setValue(60);
}

void FillSnoozing(CDialog& d, int)
{
    Settle(d);
    if (auto* ringing = dynamic_cast<CAlarmDialog*>(&d); ringing && ringing->session())
        ringing->session()->tap();
    Advance(d, 3000);
}

void FillEditor(CDialog& d, int language)
{
    Labels(d, language,
           {{IDC_TITLE_LABEL, IDS_TITLE},
            {IDC_MESSAGE_LABEL, IDS_MESSAGE},
            {IDC_TIME_MODE, IDS_TIME},
            {IDC_SNOOZE_LABEL, IDS_SNOOZE},
            {IDC_ADD_SOUND, IDS_ADD},
            {IDC_REMOVE_SOUND, IDS_REMOVE},
            {IDC_RANDOM, IDS_RANDOM_ORDER},
            {IDC_FORCE_VOLUME, IDS_FORCE_VOLUME},
            {IDC_VIBRATE, IDS_VIBRATE},
            {IDOK, IDS_OK},
            {IDCANCEL, IDS_CANCEL},
            {IDC_MONDAY, IDS_MONDAY},
            {IDC_TUESDAY, IDS_TUESDAY},
            {IDC_WEDNESDAY, IDS_WEDNESDAY},
            {IDC_THURSDAY, IDS_THURSDAY},
            {IDC_FRIDAY, IDS_FRIDAY},
            {IDC_SATURDAY, IDS_SATURDAY},
            {IDC_SUNDAY, IDS_SUNDAY}});
    auto* mode = d.GetDlgItemAs<QLabel>(IDC_TIME_MODE);
    QFont underlined = mode->font();
    underlined.setUnderline(true);
    mode->setFont(underlined);
    d.GetDlgItemAs<QLineEdit>(IDC_TITLE)->setText(QStringLiteral("Work"));
    d.GetDlgItemAs<QLineEdit>(IDC_MESSAGE)
        ->setText(QStringLiteral("The early train leaves at 8:05."));
    d.GetDlgItemAs<QLineEdit>(IDC_MESSAGE)->setCursorPosition(0);
    d.GetDlgItemAs<QDateTimeEdit>(IDC_TIME)->setTime(QTime(7, 30));
    d.GetDlgItemAs<QLineEdit>(IDC_SNOOZE)->setText(QStringLiteral("180"));
    d.GetDlgItemAs<QLineEdit>(IDC_QUIZ)->setText(QStringLiteral("5"));
    for (int id : {IDC_MONDAY, IDC_TUESDAY, IDC_WEDNESDAY, IDC_THURSDAY, IDC_FRIDAY, IDC_VIBRATE,
                   IDC_RANDOM})
        d.GetDlgItemAs<QAbstractButton>(id)->setChecked(true);
    auto* playlist = d.GetDlgItemAs<QListWidget>(IDC_PLAYLIST);
    playlist->addItems({QStringLiteral("wake.mp3"), QStringLiteral("birds.wav")});
    playlist->setCurrentRow(0);
    d.GetDlgItem(IDC_MOVE_UP)->setEnabled(false);
    d.GetDlgItem(IDC_VOLUME)->hide(); // force volume is off
}

void FillConfirmation(CDialog& d, int)
{
    Advance(d, 1000);
}

void FillFilePicker(CDialog& d, int language)
{
    static_cast<CTitledDialog&>(d).m_title = Text(IDS_FILE_OPEN, language);
    auto* tree = d.GetDlgItemAs<QTreeWidget>(IDC_FOLDER_TREE);
    auto* root = new QTreeWidgetItem(tree, {QStringLiteral("/")});
    for (const char* folder : {"home", "media", "usr"})
        new QTreeWidgetItem(root, {folder});
    root->setExpanded(true);
    auto* filters = d.GetDlgItemAs<QComboBox>(IDC_FILTER);
    filters->addItems(
        {QStringLiteral("MP3, WAV, WinMedia, Midi Files (*.mp3, *.wav, *.wma, *.wmv, *.mid)"),
         QStringLiteral("All Files (*.*)")});
    auto* files = d.GetDlgItemAs<QTreeWidget>(IDC_FILE_LIST);
    files->setHeaderLabels({Text(IDS_COLUMN_NAME, language), Text(IDS_COLUMN_SIZE, language),
                            Text(IDS_COLUMN_DATE, language)});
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
                return MakeRinging(c, "Work", "The early train leaves at 8:05.");
            },
            FillRinging),
        Subject(
            "ringing-snoozing",
            [](WindowContext& c) {
                return MakeRinging(c, "Work", "The early train leaves at 8:05.");
            },
            FillSnoozing),
        Subject(
            "ringing-long-title",
            [](WindowContext& c) {
                std::string title, message;
                while (title.size() < 10000)
                    title += "Take the blue folder to the meeting ";
                while (message.size() < 10000)
                    message += "and do not forget the keys, ";
                return MakeRinging(c, title, message);
            },
            FillRinging),
        Subject("quiz",
                [](WindowContext& c) {
                    SetSampleTime(c);
                    return std::make_unique<CQuizDialog>(5, c);
                }),
        Subject(
            "close-confirmation",
            [](WindowContext& c) { return std::make_unique<CCloseAlarmDialog>(c); },
            FillConfirmation),
        Subject(
            "editor",
            [](WindowContext& c) { return std::make_unique<CPreviewDialog>(kEditorTemplates, c); },
            FillEditor),
        Subject(
            "file-picker",
            [](WindowContext& c) { return std::make_unique<CTitledDialog>(IDD_FILE_OPEN, c); },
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
