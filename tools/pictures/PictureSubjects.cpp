#include "tools/pictures/PictureSubjects.h"

#include "core/Alarm.h"
#include "core/Localization.h"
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
#include "ui/main/MainWindowTemplates.h"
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
            days += " [" + Text(IDS_MONDAY + bit, language) + "]";
    }
    return days;
}

void FillMainWindow(CDialog& d, int language)
{
    Labels(d, language,
           {{IDC_ADD, IDS_ADD},
            {IDC_EDIT, IDS_EDIT},
            {IDC_ACTIVATE, IDS_DEACTIVATE},
            {IDC_REMOVE, IDS_REMOVE},
            {IDC_TEST, IDS_TEST},
            {IDC_OPTIONS, IDS_OPTIONS}});
    for (int id : {IDC_EDIT, IDC_ACTIVATE, IDC_REMOVE, IDC_TEST})
        d.GetDlgItem(id)->setEnabled(true);
    d.SetDlgItemText(IDC_NEXT_ALARM, Text(IDS_NEXT_ALARM, language).replace("%s", "1:30:00"));
    auto* clock = d.GetDlgItemAs<QLabel>(IDC_CLOCK);
    clock->setFont(Serif(d, 22));
    clock->setText(QStringLiteral("06:00:00"));

    auto* list = d.GetDlgItemAs<QTreeWidget>(IDC_ALARM_LIST);
    const ResourceSet& resources = d.context().resources();
    QIcon lamps[2] = {QIcon(QPixmap::fromImage(
                          WithMaskColour(LoadBitmapImage(resources, IDB_LAMP_INACTIVE), 0xFFFFFF))),
                      QIcon(QPixmap::fromImage(
                          WithMaskColour(LoadBitmapImage(resources, IDB_LAMP_ACTIVE), 0xFFFFFF)))};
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

// The ringing window with an alarm of its own, on the simulated device's clock at 07:30.
struct SampleAlarm {
    SampleAlarm(const std::string& title, const std::string& message)
    {
        alarm.SetTitle(title);
        alarm.SetMessageText(message);
        alarm.SetSnooze(180);
        alarm.SetQuiz(0);
    }
    CAlarm alarm{0};
};

class RingingPicture : private SampleAlarm, public CAlarmDialog {
public:
    RingingPicture(WindowContext& context, const std::string& title, const std::string& message)
        : SampleAlarm(title, message), CAlarmDialog(&alarm, context)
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

void FillOptions(CDialog& d, int language)
{
    Labels(d, language,
           {{IDC_LANGUAGE_LABEL, IDS_LANGUAGE},
            {IDC_COLOR_LABEL, IDS_COLOR},
            {IDC_DOUBLE_CLICK_LABEL, IDS_DOUBLE_CLICK_ACTION},
            {IDC_FULL_PATH, IDS_FULL_PATH},
            {IDC_END_SOUND, IDS_END_SOUND},
            {IDOK, IDS_OK},
            {IDCANCEL, IDS_CANCEL}});
    auto* languages = d.GetDlgItemAs<QComboBox>(IDC_LANGUAGE);
    for (const LanguageChoice& choice : kLanguageChoices)
        languages->addItem(
            QString::fromUtf8(choice.name.data(), static_cast<int>(choice.name.size())),
            choice.offset);
    languages->setCurrentIndex(languages->findData(language));
    auto* colours = d.GetDlgItemAs<QComboBox>(IDC_COLOR);
    for (int id : {IDS_CUSTOM, IDS_BLUE, IDS_RED, IDS_GREEN, IDS_PINK, IDS_ORANGE, IDS_BLACK,
                   IDS_WHITE, IDS_GREY})
        colours->addItem(Text(id, language));
    colours->setCurrentIndex(1);
    const char* rgb[] = {"140", "170", "230"};
    for (int i = 0; i < 3; ++i) {
        auto* edit = d.GetDlgItemAs<QLineEdit>(IDC_RED + i);
        edit->setText(rgb[i]);
        edit->setEnabled(false);
    }
    auto* actions = d.GetDlgItemAs<QComboBox>(IDC_DOUBLE_CLICK);
    for (int id : {IDS_EDIT, IDS_ACTIVATE, IDS_REMOVE})
        actions->addItem(Text(id, language));
    actions->setCurrentIndex(actions->findText(Text(IDS_EDIT, language)));
    d.GetDlgItemAs<QAbstractButton>(IDC_END_SOUND)->setChecked(true);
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

template <class Make>
PictureSubject Subject(std::string name, Make make, std::function<void(CDialog&, int)> fill = {})
{
    return {std::move(name), std::function<std::unique_ptr<CDialog>(WindowContext&)>(make),
            std::move(fill)};
}

} // namespace

std::vector<PictureSubject> PictureSubjects()
{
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
        Subject(
            "options",
            [](WindowContext& c) { return std::make_unique<CPreviewDialog>(IDD_OPTIONS, c); },
            FillOptions),
        Subject("about", [](WindowContext& c) { return std::make_unique<CAboutDialog>(c); }),
    };
}

} // namespace quellor
