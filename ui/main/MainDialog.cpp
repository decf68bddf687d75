#include "ui/main/MainDialog.h"

#include "ui/editor/EditAlarm.h"

#include "core/Localization.h"
#include "core/MissedAlarm.h"
#include "core/StartCommand.h"
#include "resources/ResourceIds.h"
#include "resources/StringIds.h"
#include "ui/framework/MessageBox.h"
#include "ui/framework/Relayout.h"
#include "ui/framework/ResourceImages.h"
#include "ui/main/AlarmItemText.h"
#include "ui/main/AlarmRowDelegate.h"
#include "ui/main/MainWindowTemplates.h"
#include "ui/main/NextAlarm.h"
#include "ui/main/OptionsDialog.h"
#include "ui/ringing/AlarmDialog.h"
#include "ui/theme/Colours.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <stdexcept>

namespace quellor {

namespace {

// The longest clock text, terminating NUL included.
constexpr std::size_t kClockBuffer = 60;
// The clock's timer falls due this long after the turn of a second, so that a timer that fires
// a little early still finds the new second.
constexpr int kTickMarginMs = 2;
// The start's stored effects come once the window is painted, or after this long at the latest.
constexpr int kStartEffectsAtLatestMs = 500;

// What the window does with the wake-ups it gets, for whoever started the program from a
// terminal and for the tests that start it ("quellor: ready"). Off unless the program entry
// switches it on.
Q_LOGGING_CATEGORY(lcMainWindow, "quellor", QtWarningMsg)

void Diagnostic(const QString& line)
{
    qCInfo(lcMainWindow).noquote() << line;
}

QString DueText(TimePoint instant)
{
    try {
        return QString::fromStdString(FormatLocalIso(instant));
    } catch (const std::exception&) {
        return QString::number(instant);
    }
}

// 22 points on the handheld's 96 dots per inch, where the dialog font is 13 pixels high; here in
// proportion to the window's own dialog font, so that it fits the label as it did there.
QFont ClockFont(int dialogFontHeight)
{
    QFont font;
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                      QStringLiteral("DejaVu Serif"), QStringLiteral("Serif")});
    font.setStyleHint(QFont::Serif);
    const double pixels = 22.0 * 96.0 / 72.0 * dialogFontHeight / 13.0;
    font.setPixelSize(std::max(1, static_cast<int>(pixels + 0.5)));
    return font;
}

} // namespace

CMainDialog::CMainDialog(WindowContext& context, QWidget* parent)
    : CDialog(kMainWindowTemplates.created, context, parent), m_bgColor(context.bgColor()),
      m_bgBrush(ColorFromValue(m_bgColor)),
      m_timeFormat(GetLocaleTimeFormat(context.device().locale()))
{
    SetResizable(true);
}

CMainDialog::~CMainDialog()
{
    // The items point to the records; they go first.
    m_list.DeleteAllItems();
}

void CMainDialog::DeclareMessageMap(MessageMap& map)
{
    CDialog::DeclareMessageMap(map);
    BindDialogTheme(map, &m_bgBrush, &m_bgColor);
    map.onMessage(Message::Size, this, &CMainDialog::OnSize)
        .onCommand(IDC_ADD, this, &CMainDialog::OnAdd)
        .onMessage(Message::Close, this, &CMainDialog::OnClose)
        .onCommand(IDC_ACTIVATE, this, &CMainDialog::OnActivate)
        .onCommand(IDC_EDIT, this, &CMainDialog::OnEdit)
        .onCommand(IDC_REMOVE, this, &CMainDialog::OnRemove)
        .onUser(this, &CMainDialog::OnAlarmDue)
        .onCommand(IDC_OPTIONS, this, &CMainDialog::OnOptions)
        .onTimer(this, &CMainDialog::OnTimer)
        .onNotify(IDC_ALARM_LIST, Notification::ItemChanged,
                  [this] {
                      if (!m_loading)
                          RefreshControls();
                  })
        .onNotify(IDC_ALARM_LIST, Notification::DblClk, this, &CMainDialog::OnListDoubleClick)
        .onCommand(IDC_TEST, this, &CMainDialog::OnTest)
        .onPaint([this](QPainter&) {
            if (!m_painted) {
                m_painted = true;
                Diagnostic(QStringLiteral("shown"));
                // What the start left until the window is on the screen comes next.
                QTimer::singleShot(0, this, [this] { CompleteStart(); });
            }
        })
        // The home screen stays open on Escape; it closes through its window's close button.
        .onCommand(IDCANCEL, [] {});
}

void CMainDialog::DoDataExchange()
{
    m_list.Attach(*this, IDC_ALARM_LIST);
    m_editButton.Attach(*this, IDC_EDIT);
    m_activateButton.Attach(*this, IDC_ACTIVATE);
    m_removeButton.Attach(*this, IDC_REMOVE);
    m_nextAlarmLabel.Attach(*this, IDC_NEXT_ALARM);
    m_testButton.Attach(*this, IDC_TEST);
    m_clockLabel.Attach(*this, IDC_CLOCK);
}

bool CMainDialog::OnInitDialog()
{
    // Binds the controls and lays the window out for the screen (the first size message).
    CDialog::OnInitDialog();
    IDevice& device = context().device();
    device.systemPower().requestFullOn();
    // The handheld's empty menu bar has no counterpart here.
    if (m_clockLabel)
        UpdateClock();
    ScheduleClockTick();
    m_clockFont = ClockFont(baseUnits().height());
    if (m_clockLabel)
        m_clockLabel->setFont(m_clockFont);

    const ResourceSet& resources = context().resources();
    m_imageList = {
        QPixmap::fromImage(WithMaskColour(LoadBitmapImage(resources, IDB_LAMP_INACTIVE), 0xFFFFFF)),
        QPixmap::fromImage(WithMaskColour(LoadBitmapImage(resources, IDB_LAMP_ACTIVE), 0xFFFFFF))};
    m_list.SetImageList(m_imageList, dialogScale());

    LoadAlarmItems();

    // A start by the user shows the window before the start's stored effects and problems
    // (the rescheduling may wait for the scheduler). A start by an alarm's wake-up has the
    // problems first: a box opened after the ringing window would sit beneath that window, which
    // stays in front of everything, and block it. Opened first, the box waits beneath the
    // ringing window until the alarm has ended.
    const StartCommand& command = context().app().startCommand();
    if (command.kind == StartCommand::Kind::Alarm || !context().app().startEffectsPending())
        QMetaObject::invokeMethod(
            this, [this] { CompleteStart(); }, Qt::QueuedConnection);
    else
        // A window that is not painted (mapped on another workspace, say) waits no longer.
        QTimer::singleShot(kStartEffectsAtLatestMs, this, [this] { CompleteStart(); });
    // A start by an alarm's wake-up rings that alarm once the window runs.
    if (command.kind == StartCommand::Kind::Alarm)
        PostUserMessage(0, command.keyNumber);
    return true;
}

void CMainDialog::CompleteStart()
{
    if (m_startCompleted)
        return;
    m_startCompleted = true;
    // The program's icon, for this window and every later one. Its sizes take a few
    // milliseconds to decode and to hand to the window system, which the window's first
    // picture does not wait for.
    QGuiApplication::setWindowIcon(LoadIcon(context().resources(), IDI_PROGRAM));
    context().app().CompleteStart();
    Diagnostic(QStringLiteral("ready"));
    ReportStartProblems();
}

// --- Record operations -----------------------------------------------------------------------

void CMainDialog::ActivateAlarm(CAlarm& alarm)
{
    alarm.SetActivated(1);
    context().app().storage().SaveAlarm(alarm);
    context().app().rescheduleAll();
}

void CMainDialog::DeactivateAlarm(CAlarm& alarm)
{
    alarm.SetActivated(0);
    context().app().storage().SaveAlarm(alarm);
    context().app().rescheduleAll();
}

void CMainDialog::ForgetAlarm(CAlarm& alarm)
{
    DeactivateAlarm(alarm);
    CStorage& storage = context().app().storage();
    storage.DeleteAlarmKey(alarm);
    storage.FlushStorage();
}

void CMainDialog::InsertAlarmItem(CAlarm& alarm)
{
    IDevice& device = context().device();
    m_timeFormat = GetLocaleTimeFormat(device.locale());
    const QString text = AlarmItemText(alarm, device.locale(), context().languageOffset());
    const int index =
        m_list.InsertItem(text, alarm.IsActivated() ? 1 : 0, alarm.GetSecondsOfDay(), &alarm);
    m_list.SetCurrentItem(index);
    if (!m_loading)
        RefreshControls();
}

CAlarm* CMainDialog::CurrentAlarm() const
{
    return m_list.GetAlarm(m_list.GetCurrentItem());
}

int CMainDialog::ColumnScale() const
{
    const IScreen& screen = context().screen();
    // On the handheld's screens the lamp's room grows with the screen; on a desktop with the
    // window's own scale.
    if (IsDesktopScreen(screen.width(), screen.height()))
        return std::max(1, static_cast<int>(dialogScale() + 0.5));
    const int reference = screen.height() < screen.width() ? 320 : 240;
    return std::max(1, screen.width() / reference);
}

void CMainDialog::RefreshControls()
{
    const int language = context().languageOffset();
    SetDlgItemText(IDC_ADD, LocalizedText(IDS_ADD, language));
    SetDlgItemText(IDC_EDIT, LocalizedText(IDS_EDIT, language));
    SetDlgItemText(IDC_TEST, LocalizedText(IDS_TEST, language));
    SetDlgItemText(IDC_REMOVE, LocalizedText(IDS_REMOVE, language));
    SetDlgItemText(IDC_OPTIONS, LocalizedText(IDS_OPTIONS, language));

    CAlarm* alarm = CurrentAlarm();
    for (const CMyButton* button :
         {&m_editButton, &m_removeButton, &m_testButton, &m_activateButton}) {
        if (*button)
            (*button)->setEnabled(alarm != nullptr);
    }
    if (alarm)
        UpdateClock();
    SetDlgItemText(
        IDC_ACTIVATE,
        LocalizedText(alarm && alarm->IsActivated() ? IDS_DEACTIVATE : IDS_ACTIVATE, language));

    // The column as wide as the widest entry and the room of its lamp.
    int widest = 0;
    int widestText = 0;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        const int text = m_list.GetItemTextWidth(i);
        widest = std::max(widest, text + 3);
        widestText = std::max(widestText, text);
    }
    const int fitted = widest + 13 * ColumnScale() + 11;
    // Never narrower than the rows need: a larger lamp must not cut the widest entry short.
    m_list.SetColumnWidth(std::max(fitted, widestText + m_list.WidthBesideText()));
}

// --- Clock -----------------------------------------------------------------------------------

void CMainDialog::OnTimer(int)
{
    // The clock shows the zone the system has now; a new zone moves every ringing moment.
    if (FollowTimeZone())
        m_nextAlarm.Forget();
    UpdateClock();
    ScheduleClockTick();
}

void CMainDialog::ScheduleClockTick()
{
    const std::int64_t ms = context().device().clock().nowMilliseconds();
    const int intoSecond = static_cast<int>(((ms % 1000) + 1000) % 1000);
    SetTimer(kClockTimer, 1000 - intoSecond + kTickMarginMs);
}

void CMainDialog::UpdateClock()
{
    if (!m_nextAlarmLabel || !m_clockLabel)
        return;
    IDevice& device = context().device();
    const TimePoint now = device.clock().now();
    std::string clock;
    try {
        clock = FormatLocaleTime(m_timeFormat, BreakDownLocal(now), device.locale(), kClockBuffer);
    } catch (const std::exception&) {
        clock.clear();
    }
    SetDlgItemText(IDC_CLOCK, QString::fromStdString(clock));

    const std::optional<TimeSpan> next = m_nextAlarm.Nearest(m_alarms, now);
    const int language = context().languageOffset();
    QString text;
    if (next) {
        text = LocalizedText(IDS_NEXT_ALARM, language);
        const qsizetype at = text.indexOf(QStringLiteral("%s"));
        if (at >= 0)
            text.replace(at, 2, QString::fromStdString(FormatRemainingTime(*next)));
    } else {
        text = LocalizedText(IDS_NO_ACTIVE_ALARM, language);
    }
    SetDlgItemText(IDC_NEXT_ALARM, text);
    m_nextAlarmLabel->repaint();
}

// --- Commands --------------------------------------------------------------------------------

void CMainDialog::OnAdd()
{
    // A new record with the defaults of a new alarm; it joins the list only when the editor
    // ends with OK, and goes otherwise.
    auto alarm = std::make_unique<CAlarm>(context().device().clock().now());
    CEditAlarm editor(*alarm, m_alarms, context(), this);
    if (editor.DoModal() != IDOK)
        return;
    CAlarm& added = *m_alarms.add(std::move(alarm));
    ActivateAlarm(added); // a new alarm is always active
    context().app().storage().SaveAlarm(added);
    InsertAlarmItem(added);
}

void CMainDialog::OnEdit()
{
    CAlarm* alarm = CurrentAlarm();
    if (!alarm)
        return;
    const bool wasActive = alarm->IsActivated() != 0;
    // The key name follows the time and the days: the stored key goes now, and the record is
    // stored again under whatever name it has when the editor ends.
    ForgetAlarm(*alarm);
    CEditAlarm editor(*alarm, m_alarms, context(), this);
    if (editor.DoModal() == IDOK) {
        ActivateAlarm(*alarm); // an edited alarm is always active
        // Inserted anew: the new text and its new place in the order. The item is looked for
        // again: a wake-up handled meanwhile may have moved it.
        for (int i = 0; i < m_list.GetItemCount(); ++i) {
            if (m_list.GetAlarm(i) == alarm) {
                m_list.DeleteItem(i);
                break;
            }
        }
        InsertAlarmItem(*alarm);
    } else if (wasActive) {
        ActivateAlarm(*alarm);
    }
    context().app().storage().SaveAlarm(*alarm);
    RefreshControls();
}

void CMainDialog::OnActivate()
{
    CAlarm* alarm = CurrentAlarm();
    if (!alarm)
        return;
    if (alarm->IsActivated())
        DeactivateAlarm(*alarm);
    else
        ActivateAlarm(*alarm);
    // Inserted anew: the new lamp, its place, and the button's text.
    m_list.DeleteItem(m_list.GetCurrentItem());
    InsertAlarmItem(*alarm);
}

void CMainDialog::OnRemove()
{
    const int index = m_list.GetCurrentItem();
    CAlarm* alarm = m_list.GetAlarm(index);
    if (!alarm)
        return;
    ForgetAlarm(*alarm);
    m_list.DeleteItem(index);
    m_alarms.removeAt(m_alarms.indexOf(alarm));
    const int count = m_list.GetItemCount();
    if (count > 0)
        m_list.SetCurrentItem(index < count ? index : index - 1);
    RefreshControls();
}

void CMainDialog::OnTest()
{
    CAlarm* alarm = CurrentAlarm();
    if (!alarm)
        return;
    CAlarmDialog ringing(alarm, context(), nullptr);
    ringing.DoModal();
}

void CMainDialog::OnAlarmDue(std::intptr_t, std::intptr_t lParam)
{
    // A wake-up that comes before the window was painted finds the start's effects done.
    context().app().CompleteStart();
    if (lParam == -1) {
        // The clock or the time zone changed: every ringing moment is worked out anew.
        m_nextAlarm.Forget();
        context().app().rescheduleAll();
        Diagnostic(QStringLiteral("wake-up: reschedule"));
        return;
    }
    const std::string key = std::to_string(lParam);
    CAlarm* alarm = nullptr;
    for (int i = 0; i < m_list.GetItemCount() && !alarm; ++i) {
        CAlarm* candidate = m_list.GetAlarm(i);
        if (candidate && candidate->GetKeyName() == key)
            alarm = candidate;
    }
    if (!alarm) {
        Diagnostic(QStringLiteral("wake-up: no alarm %1").arg(QString::fromStdString(key)));
        return;
    }
    const QString title = QString::fromStdString(alarm->GetTitle());
    const DueCheck due = CheckDue(*alarm, context().device().clock().now());
    if (due.missed) {
        // The computer slept through the alarm time: it is told, not rung hours late.
        Diagnostic(QStringLiteral("wake-up: missed %1 \"%2\" due %3")
                       .arg(QString::fromStdString(key), title, DueText(due.occurrence)));
        TellMissedAlarm(context().device(), *alarm, due.occurrence, context().languageOffset());
    } else {
        Diagnostic(
            QStringLiteral("wake-up: ring %1 \"%2\"").arg(QString::fromStdString(key), title));
        std::optional<TimePoint> missedSnooze;
        {
            CAlarmDialog ringing(alarm, context(), nullptr);
            ringing.DoModal();
            missedSnooze = ringing.session()->missed();
        }
        if (missedSnooze)
            Diagnostic(QStringLiteral("missed %1 \"%2\" due %3 after a snooze")
                           .arg(QString::fromStdString(key), title, DueText(*missedSnooze)));
        else
            BringToFront();
    }
    // Whatever ran meanwhile (a further ringing window) may have changed the list; the record
    // is looked for again, and one that is gone is left alone.
    const int index = m_list.FindAlarm(alarm);
    if (index < 0)
        return;
    // Rung: deactivated, and a repeating alarm activated again for its next day.
    m_list.SetCurrentItem(index);
    OnActivate();
    if (alarm->GetWeekDays() != 0)
        OnActivate();
}

void CMainDialog::BringToFront()
{
    if (isMinimized())
        showNormal();
    const IScreen& screen = context().screen();
    if (!IsDesktopScreen(screen.width(), screen.height())) {
        IScreen::Rect area = screen.workArea();
        if (area.width > 0 && area.height > 0)
            MoveWindow(QRect(area.x, area.y, area.width, area.height));
    }
    raise();
    activateWindow();
    // A message box that waited beneath the ringing window (a start problem) belongs above the
    // window it blocks; without a window manager to keep it there, the raise above would hide it.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this && modal->isVisible()) {
        modal->raise();
        modal->activateWindow();
    }
    Invalidate();
}

void CMainDialog::OnOptions()
{
    COptionsDialog options(context(), nullptr);
    if (options.DoModal() != IDOK)
        return;
    m_bgColor = context().bgColor();
    m_bgBrush = QBrush(ColorFromValue(m_bgColor));
    Invalidate();
    RefreshControls();
    ReloadAlarms();
}

void CMainDialog::OnListDoubleClick()
{
    if (!CurrentAlarm())
        return;
    switch (context().app().storage().ReadSetting(kSettingDoubleClick, 0)) {
    case 0:
        OnEdit();
        break;
    case 1:
        OnActivate();
        break;
    case 2:
        OnRemove();
        break;
    default:
        break;
    }
}

void CMainDialog::OnClose()
{
    KillTimer(kClockTimer);
    m_list.DeleteAllItems();
    m_alarms.removeAll();
    EndDialog(IDCANCEL);
}

// --- Loading ---------------------------------------------------------------------------------

void CMainDialog::ReloadAlarms()
{
    m_list.DeleteAllItems();
    m_alarms.removeAll();
    LoadAlarmItems();
}

void CMainDialog::LoadAlarmItems()
{
    m_loading = true;
    context().app().storage().LoadAlarms([this](std::unique_ptr<CAlarm> alarm) {
        InsertAlarmItem(*m_alarms.add(std::move(alarm)));
    });
    m_loading = false;
    RefreshControls();
}

void CMainDialog::ReportStartProblems()
{
    IDevice& device = context().device();
    const QString caption = QStringLiteral("Quellor");
    const std::string store = device.registry().problem();
    if (!store.empty())
        ShowMessageBox(context(), this, QString::fromStdString(store), caption,
                       MessageBoxType::Warning);
    const std::string scheduler = device.notifications().problem();
    if (!scheduler.empty())
        ShowMessageBox(context(), this, QString::fromStdString(scheduler), caption,
                       MessageBoxType::Warning);
}

// --- Layout ----------------------------------------------------------------------------------

void CMainDialog::OnSize()
{
    const ScreenShape shape = GetScreenShape();
    if (OrientationCode(shape) != m_orientation) {
        m_orientation = OrientationCode(shape);
        setLayoutShape(shape);
        const int templateId = kMainWindowTemplates.TemplateFor(shape);
        RelayoutFromTemplate(*this, templateId);
        m_layouts.push_back(templateId);
        RefreshControls();
        // The relayout put the template's placeholders into the labels; they show the time
        // again at once, not only at the next tick.
        UpdateClock();
    }
    FitControlsToWindow();
}

void CMainDialog::FitControlsToWindow()
{
    const IScreen& screen = context().screen();
    if (!IsDesktopScreen(screen.width(), screen.height()))
        return;
    auto layout = ParseDialogTemplate(context().resources().find(
        ResourceType::Dialog, kMainWindowTemplates.TemplateFor(layoutShape())));
    if (!layout)
        return;
    const QSize room = MapDialogRect(QRect(QPoint(), layoutSize())).size();
    const int dx = std::max(0, width() - room.width());
    const int dy = std::max(0, height() - room.height());

    QRect list;
    for (const DialogItem& item : layout->items) {
        if (item.id == IDC_ALARM_LIST)
            list = MapDialogRect(QRect(item.x, item.y, item.cx, item.cy));
    }
    if (list.isEmpty())
        return;
    // Across the list's width the controls spread in proportion: the clock and the labels
    // above and below it grow, a row of buttons beneath it spreads out.
    auto spread = [&](int x) {
        return list.left() + (x - list.left()) * (list.width() + dx) / list.width();
    };
    for (const DialogItem& item : layout->items) {
        QWidget* control = GetDlgItem(item.id);
        if (!control)
            continue;
        QRect r = MapDialogRect(QRect(item.x, item.y, item.cx, item.cy));
        if (item.id == IDC_ALARM_LIST) {
            r.adjust(0, 0, dx, dy);
        } else if (r.left() >= list.right()) {
            r.translate(dx, 0); // beside the list
        } else {
            const int left = spread(r.left()), right = spread(r.left() + r.width());
            r = QRect(left, r.top(), right - left, r.height());
            if (r.top() >= list.bottom())
                r.translate(0, dy); // beneath the list
        }
        control->setGeometry(r);
    }
}

} // namespace quellor
