/*
 * Builds the list of named picture subjects. Each subject pairs a name with a factory and an
 * optional fill function. The factory prepares the WindowContext (simulated clock, stored alarms,
 * music folder, colour and language settings) and then creates the dialog. The fill function is
 * then run on the created dialog to bring it into the state the picture shows. Helpers reach the
 * simulated device and the manual timer driver through dynamic_cast, and do nothing when the
 * context uses other implementations. The editor sample and the sample music folder are built once
 * per process in function-local statics, and every subject that uses them shares them.
 */
#include "tools/pictures/PictureSubjects.h"

#include "core/Alarm.h"
#include "core/Localization.h"
#include "core/Storage.h"
#include "core/TimeArithmetic.h"
#include "editor/FileFilters.h"
#include "platform/sim/SimDevice.h"
#include "resources/ResourceIds.h"
#include "resources/StringIds.h"
#include "testing/ManualTimerDriver.h"
#include "ui/editor/EditAlarm.h"
#include "ui/editor/FileOpenDialog.h"
#include "ui/framework/Controls.h"
#include "ui/framework/ResourceImages.h"
#include "ui/main/AboutDialog.h"
#include "ui/main/MainDialog.h"
#include "ui/main/OptionsDialog.h"
#include "ui/ringing/AlarmDialog.h"
#include "ui/ringing/CloseAlarmDialog.h"
#include "ui/ringing/QuizDialog.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QSlider>
#include <QTreeWidget>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>

namespace quellor {

namespace {

// The ringing window with an alarm of its own, on the simulated device's clock at 07:30.
struct RingingSample {
    // Fills in the sample alarm's fields. These must be set before CAlarmDialog is constructed,
    // because the dialog receives the alarm's address.
    RingingSample(const std::string& title, const std::string& message)
    {
        alarm.SetTitle(title);
        alarm.SetMessageText(message);
        alarm.SetSnooze(180);
        alarm.SetQuiz(0);
    }
    CAlarm alarm{0};
};

// RingingSample is listed before CAlarmDialog, and base classes are built in declaration order. So
// `alarm` already exists and is filled when its address is passed to the CAlarmDialog constructor.
class RingingPicture : private RingingSample, public CAlarmDialog {
public:
    RingingPicture(WindowContext& context, const std::string& title, const std::string& message)
        : RingingSample(title, message), CAlarmDialog(&alarm, context)
    {}
};

void SetSampleTime(WindowContext& context)
{
    // Only a SimDevice has its clock moved to the fixed 07:30 sample time; any other device keeps
    // its own time.
    if (auto* device = dynamic_cast<SimDevice*>(&context.device()))
        device->simClock().set(MakeTimePoint(2025, 3, 14, 7, 30, 0));
}

std::unique_ptr<CDialog> MakeRinging(WindowContext& c, const std::string& title,
                                     const std::string& message)
{
    // The clock is set before the dialog is made, so the window reads the sample time from the
    // start.
    SetSampleTime(c);
    return std::make_unique<RingingPicture>(c, title, message);
}

// Lets time pass on the pictures' manual timers.
void Advance(CDialog& d, int ms)
{
    // Does nothing unless the context's timers are the manual driver.
    if (auto* timers = dynamic_cast<ManualTimerDriver*>(&d.context().timers()))
        timers->advance(ms);
}

// Lets the ringing window be painted once, after which its sound starts.
void Settle(CDialog& d)
{
    auto* ringing = dynamic_cast<CAlarmDialog*>(&d);
    // Runs at most 20 event passes and stops as soon as the session reports that its sound has
    // started. It stops at once if the dialog is not a ringing window or has no session.
    for (int i = 0; i < 20 && ringing && ringing->session() && !ringing->session()->soundStarted();
         ++i)
        QCoreApplication::processEvents();
}

void FillRinging(CDialog& d, int)
{
    // Settles first, so the sound is already running when the volume is changed.
    Settle(d);
    // The user has turned the volume down a little.
    d.GetDlgItemAs<QSlider>(IDC_RING_VOLUME)->setValue(60);
}

void FillSnoozing(CDialog& d, int)
{
    Settle(d);
    // A tap on the running session, followed by 3000 ms of manual time, brings the window into its
    // snoozing state.
    if (auto* ringing = dynamic_cast<CAlarmDialog*>(&d); ringing && ringing->session())
        ringing->session()->tap();
    Advance(d, 3000);
}

void FillConfirmation(CDialog& d, int)
{
    // Lets 1000 ms pass on the manual timers before the picture.
    Advance(d, 1000);
}

// The editor on a sample alarm: work days at 07:30 with two sounds.
struct EditorSample {
    CAlarmList alarms;
    // Points into `alarms`, which owns the alarm once it has been added.
    CAlarm* alarm = nullptr;
};

EditorSample& Sample()
{
    // Built on first use and then shared by both editor subjects, so both show the same alarm and
    // list.
    static EditorSample sample = [] {
        EditorSample s;
        auto alarm = std::make_unique<CAlarm>(0);
        alarm->setTimeOnDate({2026, 12, 14}, 7 * 3600 + 30 * 60);
        alarm->SetWeekDays(0x1F);
        alarm->SetTitle("Work");
        alarm->SetMessageText("The early train leaves at 8:05.");
        alarm->SetPlaylist({"/home/me/Music/wake.mp3", "/home/me/Music/birds.wav"});
        // The list takes ownership of the alarm; the pointer it returns is the one the editor is
        // given.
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
    // Selecting a row from code sends no notification, so SelChange is sent by hand to let the
    // editor react to the selected row.
    d.SendNotification(IDC_PLAYLIST, Notification::SelChange);
}

// A music folder with a few sounds of fixed sizes and dates, made once per run.
std::string SampleMusicFolder()
{
    namespace fs = std::filesystem;
    // Created once per process. Errors are collected in `ec` and ignored, so a failed step leaves
    // a file as it is rather than stopping the run.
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
            // Opening in append mode creates the file without truncating it. The temporary stream
            // is closed at the end of the statement, before the resize.
            std::ofstream{path, std::ios::app};
            // Sets the exact size, extending with zeros or cutting the file back, so repeated runs
            // give the same sizes.
            fs::resize_file(path, f.size, ec);
            // Each file gets its own day of one fixed month at 09:00 system time, converted to the
            // file clock for last_write_time.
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
    // The simulated file shell is pointed at the sample folder; other devices keep their own music
    // folder.
    if (auto* sim = dynamic_cast<SimDevice*>(&c.device()))
        sim->fileShell().setMusicFolder(SampleMusicFolder());
    auto picker = std::make_unique<CFileOpenDialog>(c);
    picker->m_filter = std::string(kSoundFileFilters);
    return picker;
}

// The picker with two sounds checked, in one of its three views.
std::function<void(CDialog&, int)> FillPicker(int viewCommand)
{
    // Checks the two sample sounds by their name in column 0 and makes the first row current. It
    // then switches the picker to the requested view through its command.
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
            // Climbs from the current folder towards the root and stops at the item named
            // quellor-pictures, or at a top-level item.
            while (sample && sample->parent() &&
                   sample->text(0) != QLatin1String("quellor-pictures"))
                sample = sample->parent();
            if (QTreeWidgetItem* temporary = sample ? sample->parent() : nullptr) {
                // Walks backwards, because takeChild shifts the later children down. The taken
                // item is deleted because takeChild hands it over without freeing it.
                for (int i = temporary->childCount() - 1; i >= 0; --i) {
                    if (temporary->child(i) != sample)
                        delete temporary->takeChild(i);
                }
            }
            // Centres the current folder, since the tree may have been shortened above it.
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
    // The clock is set before `now` is read, so every stored alarm is placed on the sample day.
    if (auto* sim = dynamic_cast<SimDevice*>(&c.device()))
        sim->simClock().set(MakeTimePoint(2026, 12, 16, 6, 0, 0));
    CStorage& storage = c.app().storage();
    const TimePoint now = c.device().clock().now();
    const LocalTime today = BreakDownLocal(now);
    // All saves go into one registry transaction, which is committed once after the loop.
    RegistryTransaction batch(c.device().registry());
    for (const SampleAlarm& sample : alarms) {
        CAlarm alarm(now);
        // Each alarm falls on today's date at its own second of the day.
        alarm.setTimeOnDate({today.year, today.month, today.day}, sample.secondsOfDay);
        alarm.SetWeekDays(static_cast<std::uint8_t>(sample.days));
        alarm.SetTitle(sample.title);
        alarm.SetActivated(sample.active ? 1 : 0);
        storage.SaveAlarm(alarm);
    }
    batch.commit();
    // The main window is created only after the commit, so the stored alarms are already in the
    // registry.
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
    // The time steps 613 seconds per alarm and wraps at a day: i = 141 gives 86433 % 86400 = 33.
    // The week days cycle through 0 to 127, and every third alarm, from i = 0, is inactive.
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
    // Sets the background colour and the language setting before the dialog is built, so it opens
    // with both. Options subjects have no fill.
    return {"options-" + name,
            [colour](WindowContext& c) -> std::unique_ptr<CDialog> {
                c.app().SetBgColor(colour);
                // The language setting is written from the context's language offset.
                c.app().storage().WriteSetting(kSettingLanguage, c.languageOffset());
                return std::make_unique<COptionsDialog>(c);
            },
            {}};
}

// Wraps a lambda or a function in std::function so that all subjects fit one braced list; the fill
// defaults to empty.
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
                // The phrase is 36 characters long, so 278 repetitions give 10008 characters. The
                // 28-character message phrase needs 358 repetitions, giving 10024.
                while (title.size() < 10000)
                    title += "Take the blue folder to the meeting ";
                while (message.size() < 10000)
                    message += "and do not forget the keys, ";
                return MakeRinging(c, title, message);
            },
            FillRinging),
        Subject("quiz",
                [](WindowContext& c) {
                    // The quiz also reads the clock, so the sample time is set first.
                    SetSampleTime(c);
                    return std::make_unique<CQuizDialog>(5, c);
                }),
        Subject(
            "close-confirmation",
            [](WindowContext& c) { return std::make_unique<CCloseAlarmDialog>(c); },
            FillConfirmation),
        Subject("editor", MakeEditor, FillEditor),
        Subject("editor-remaining", MakeEditor,
                [](CDialog& d, int language) {
                    FillEditor(d, language);
                    // The same filled editor, switched by the IDC_TIME_MODE command.
                    d.SendCommand(IDC_TIME_MODE);
                }),
        Subject("file-picker", MakePicker, FillPicker(ID_VIEW_SPLIT)),
        Subject("file-picker-folders", MakePicker, FillPicker(ID_VIEW_FOLDERS)),
        Subject("file-picker-files", MakePicker, FillPicker(ID_VIEW_FILES)),
        Subject("about", [](WindowContext& c) { return std::make_unique<CAboutDialog>(c); }),
    };
    // The options dialog in each colour preset, and in a colour of its own.
    for (const COptionsDialog::ColourPreset& preset : COptionsDialog::kColourPresets) {
        // Presets with a negative colour are skipped; each remaining one is named by its localized
        // text.
        if (preset.colour < 0)
            continue;
        subjects.push_back(OptionsIn(LoadLocalizedString(preset.textId, 0),
                                     static_cast<std::uint32_t>(preset.colour)));
    }
    // One colour outside the presets, shown under the name custom.
    subjects.push_back(OptionsIn("custom", 0x503C28));
    return subjects;
}

} // namespace quellor
