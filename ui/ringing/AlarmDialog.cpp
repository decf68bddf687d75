#include "ui/ringing/AlarmDialog.h"

#include "core/Alarm.h"
#include "core/Localization.h"
#include "core/TimeArithmetic.h"
#include "ui/framework/MessageBox.h"
#include "ui/framework/Relayout.h"
#include "ui/ringing/CloseAlarmDialog.h"
#include "ui/ringing/QuizDialog.h"
#include "ui/ringing/RingingFonts.h"
#include "ui/ringing/RingingTemplates.h"
#include "ui/theme/Colours.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace quellor {

namespace {

Q_LOGGING_CATEGORY(lcRinging, "quellor.ringing")

} // namespace

CAlarmDialog::CAlarmDialog(CAlarm* alarm, WindowContext& context, QWidget* parent)
    : CDialog(kRingingWindowTemplates.created, context, parent), m_alarm(alarm),
      m_timeFormat(GetLocaleTimeFormat(context.device().locale())), m_bgColor(context.bgColor()),
      m_bgBrush(ColorFromValue(m_bgColor))
{
    setCoverScreen(true);
    // Over everything, and without a title bar: it is the whole screen.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::FramelessWindowHint);
    if (m_alarm)
        m_session = std::make_unique<RingingSession>(context.device(), windowTimers(), *m_alarm,
                                                     static_cast<IRingingView&>(*this),
                                                     context.languageOffset());
}

CAlarmDialog::~CAlarmDialog()
{
    // The session puts the device back as it goes: power settings, then its record.
    m_session.reset();
}

void CAlarmDialog::EndAll(WindowContext& context)
{
    // Newest first: a dialog open on a ringing window closes before the window itself.
    std::vector<QPointer<CDialog>> windows(context.windows().rbegin(), context.windows().rend());
    for (const QPointer<CDialog>& window : windows) {
        if (!window || window->IsEnded())
            continue;
        if (qobject_cast<CQuizDialog*>(window) || qobject_cast<CCloseAlarmDialog*>(window)) {
            if (qobject_cast<CAlarmDialog*>(window->parentWidget()))
                window->EndDialog(IDCANCEL);
        } else if (qobject_cast<CAlarmDialog*>(window)) {
            window->SendMessage(Message::Close);
        }
    }
}

void CAlarmDialog::DeclareMessageMap(MessageMap& map)
{
    CDialog::DeclareMessageMap(map);
    map.onMessage(Message::Size, this, &CAlarmDialog::OnSize)
        .onLButtonUp(this, &CAlarmDialog::OnLButtonUp)
        .onMessage(Message::Close, this, &CAlarmDialog::OnCloseMessage)
        .onCommand(IDOK, this, &CAlarmDialog::OnEndButton)
        .onTimer(this, &CAlarmDialog::OnTimer)
        .onMessage(Message::Activate, this, &CAlarmDialog::OnActivate)
        .onMessage(Message::ShowWindow, this, &CAlarmDialog::OnShowWindow)
        .onMessage(Message::WindowPosChanged, this, &CAlarmDialog::OnWindowPosChanged)
        .onCommand(IDC_RING_VIBRATION, this, &CAlarmDialog::OnVibrationBox)
        .onCommand(IDC_NEXT_SOUND, this, &CAlarmDialog::OnNextSound)
        .onHScroll(this, &CAlarmDialog::OnHScroll)
        .onKeyDown(this, &CAlarmDialog::PreTranslateKey)
        .onPaint([this](QPainter&) {
            if (m_shown || !m_session)
                return;
            m_shown = true;
            // Said once, for the journal and for whoever measures how soon an alarm is seen.
            qCInfo(lcRinging, "alarm %s is on the screen", m_alarm->GetKeyName().c_str());
            // The sound starts right after the first picture is out.
            QMetaObject::invokeMethod(
                this, [this] { startSound(); }, Qt::QueuedConnection);
        });
    BindDialogTheme(map, &m_bgBrush, &m_bgColor);
}

void CAlarmDialog::DoDataExchange()
{
    m_titleLabel.Attach(*this, IDC_ALARM_TITLE);
    m_messageLabel.Attach(*this, IDC_ALARM_MESSAGE);
    m_snoozeLabel.Attach(*this, IDC_SNOOZE_COUNTDOWN);
    m_volumeSlider.Attach(*this, IDC_RING_VOLUME);
    m_vibrationBox.Attach(*this, IDC_RING_VIBRATION);
    m_clockLabel.Attach(*this, IDC_CLOCK);
    // The hint and the seconds of a snooze are one line each, in labels one line high.
    if (auto* hint = GetDlgItemAs<QLabel>(IDC_SNOOZE_HINT))
        hint->setWordWrap(false);
    if (m_snoozeLabel)
        m_snoozeLabel->setWordWrap(false);
}

bool CAlarmDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_session) {
        // Nothing to ring.
        EndDialog(IDCANCEL);
        return true;
    }
    if (m_volumeSlider) {
        const QSignalBlocker quiet(m_volumeSlider.get());
        m_volumeSlider->setRange(0, 100);
    }
    m_session->begin();
    // Should the window never be painted (shown on another workspace), the sound starts all
    // the same.
    QTimer::singleShot(kSoundAtTheLatestMs, this, [this] { startSound(); });
    m_clockFont = PointFont(kClockPoints, dialogScale());
    if (m_clockLabel)
        m_clockLabel->setFont(m_clockFont);
    SetTimer(RingingSession::kClockTimer, RingingSession::kSecondMs);
    SetTimer(RingingSession::kFrontTimer, RingingSession::kSecondMs);
    // The window is about to be shown, and shown in front: full screen from its first frame.
    fullScreen();
    coverScreen();
    SetForegroundWindow();
    return true;
}

void CAlarmDialog::startSound()
{
    if (m_session && !IsEnded())
        m_session->startSound();
}

void CAlarmDialog::OnDestroy()
{
    // However the window ended: vibration off, a forced volume back, the notice withdrawn.
    if (m_session)
        m_session->finish();
}

QString CAlarmDialog::localized(int id) const
{
    return QString::fromStdString(LoadLocalizedString(id, context().languageOffset()));
}

// --- Layout ----------------------------------------------------------------------------------

void CAlarmDialog::OnSize()
{
    const ScreenShape shape = GetScreenShape();
    if (shape == layoutShape() && !m_firstLayout)
        return;
    m_firstLayout = false;
    RelayoutFromTemplate(*this, kRingingWindowTemplates.TemplateFor(shape));
    if (m_alarm) {
        if (!m_alarm->GetTitle().empty())
            fitLabel(m_titleLabel, m_titleFont, m_alarm->GetTitle());
        if (!m_alarm->GetMessageText().empty())
            fitLabel(m_messageLabel, m_messageFont, m_alarm->GetMessageText());
    }
    showClock(false);
    SetDlgItemText(IDC_SNOOZE_HINT, localized(IDS_TAP_TO_SNOOZE));
    SetDlgItemText(IDOK, localized(IDS_END_ALARM));
    SetDlgItemText(IDC_RING_VIBRATION, localized(IDS_VIBRATE));
    setLayoutShape(shape);
}

void CAlarmDialog::fitLabel(CMyStatic& label, QFont& font, const std::string& text)
{
    if (!label)
        return;
    QString shown = QString::fromStdString(text);
    TextFit fit = FitTextToLabel(shown, label->size(), dialogScale());
    font = fit.font;
    label->setFont(font);
    // A text too long for the label even in the smallest type shows what fits of it.
    if (!fit.fits)
        shown = ElideToLabel(shown, font, label->size());
    SetDlgItemText(label.id(), shown);
}

void CAlarmDialog::showClock(bool localeFormat)
{
    LocalTime now;
    try {
        now = BreakDownLocal(context().device().clock().now());
    } catch (const std::runtime_error&) {
        return; // a clock the runtime cannot break down shows no time
    }
    QString text;
    if (localeFormat) {
        text = QString::fromStdString(
            FormatLocaleTime(m_timeFormat, now, context().device().locale(), 60));
    } else {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02u:%02u:%02u", static_cast<unsigned>(now.hour),
                      static_cast<unsigned>(now.minute), static_cast<unsigned>(now.second));
        text = QString::fromLatin1(buffer);
    }
    SetDlgItemText(IDC_CLOCK, text);
}

// --- Handlers --------------------------------------------------------------------------------

void CAlarmDialog::OnLButtonUp(QPoint)
{
    if (m_session)
        m_session->tap();
}

bool CAlarmDialog::PreTranslateKey(int)
{
    // Every key snoozes, and then goes on as it would (Escape thus ends the window, Enter
    // presses the end button).
    if (m_session)
        m_session->snooze();
    return false;
}

void CAlarmDialog::OnCloseMessage()
{
    if (m_session)
        m_session->endProcedure();
    OnClose();
}

void CAlarmDialog::OnEndButton()
{
    if (m_session && m_session->endButton())
        OnOK();
}

void CAlarmDialog::OnTimer(int id)
{
    switch (id) {
    case RingingSession::kClockTimer:
        showClock(true);
        break;
    case RingingSession::kFrontTimer:
        // A window opened on top of this one (another alarm, the quiz) keeps its place.
        if (!isTopWindow())
            break;
        if (IsForegroundWindow())
            fullScreen();
        SetForegroundWindow();
        break;
    default:
        if (m_session)
            m_session->onTimer(id);
        break;
    }
}

void CAlarmDialog::OnVibrationBox()
{
    if (m_session && m_vibrationBox)
        m_session->vibrationBoxClicked(m_vibrationBox->isChecked());
}

void CAlarmDialog::OnNextSound()
{
    if (m_session)
        m_session->nextSound();
}

void CAlarmDialog::OnHScroll(QWidget* control, int position)
{
    if (m_session && control == m_volumeSlider.get())
        m_session->sliderMoved(position);
}

// --- Keeping in front ------------------------------------------------------------------------

bool CAlarmDialog::IsForegroundWindow() const
{
    return isActiveWindow();
}

void CAlarmDialog::SetForegroundWindow()
{
    // A platform without a stack of windows (offscreen) has nothing to raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
    activateWindow();
}

void CAlarmDialog::fullScreen()
{
    // The window system's full-screen state where the device's screen is the window system's
    // own; a simulated screen is simply covered.
    const IScreen& device = context().screen();
    QScreen* own = screen();
    if (own && own->geometry().size() == QSize(device.width(), device.height())) {
        if (!(windowState() & Qt::WindowFullScreen))
            setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        coverScreen();
    }
}

void CAlarmDialog::coverScreen()
{
    const IScreen& device = context().screen();
    QRect whole(0, 0, device.width(), device.height());
    if (geometry() != whole && !(windowState() & Qt::WindowFullScreen))
        MoveWindow(whole);
}

void CAlarmDialog::OnActivate()
{
    if (IsForegroundWindow()) {
        fullScreen();
        coverScreen();
    }
}

void CAlarmDialog::OnShowWindow()
{
    SetForegroundWindow();
    OnActivate();
}

void CAlarmDialog::OnWindowPosChanged()
{
    if (IsForegroundWindow())
        fullScreen();
}

// --- What the ringing shows and asks ---------------------------------------------------------

void CAlarmDialog::showSnoozeRemaining(std::optional<int> seconds)
{
    SetDlgItemText(IDC_SNOOZE_COUNTDOWN, seconds ? QString::number(*seconds) : QString());
}

void CAlarmDialog::setSlider(int position)
{
    if (m_volumeSlider)
        m_volumeSlider->setValue(position);
}

void CAlarmDialog::setVibrationBox(bool checked)
{
    if (m_vibrationBox)
        m_vibrationBox->setChecked(checked);
}

void CAlarmDialog::runQuiz(int level)
{
    CQuizDialog quiz(level, context(), this);
    quiz.setDialogScale(dialogScale());
    ++m_openDialogs;
    quiz.DoModal();
    --m_openDialogs;
}

bool CAlarmDialog::runConfirmation()
{
    CCloseAlarmDialog confirmation(context(), this);
    confirmation.setDialogScale(dialogScale());
    ++m_openDialogs;
    const int result = confirmation.DoModal();
    --m_openDialogs;
    return result == IDOK;
}

void CAlarmDialog::showPlayerFailure()
{
    ShowMessageBox(context(), this, localized(IDS_PLAYER_FAILED), QStringLiteral("Quellor"),
                   MessageBoxType::Warning);
}

void CAlarmDialog::onNoticeAction(NoticeAction action)
{
    // While the quiz or the confirmation is open the notice waits for them; after the window
    // has ended it has nothing left to do.
    if (m_openDialogs > 0 || !m_session || m_session->isFinished() || IsEnded())
        return;
    if (action == NoticeAction::Snooze)
        m_session->tap();
    else
        OnEndButton();
}

void CAlarmDialog::endMissed()
{
    // The user was told; the window goes as a closed one does, without the end sound.
    qCInfo(lcRinging, "alarm %s missed its snooze; the window closes without a sound",
           m_alarm->GetKeyName().c_str());
    if (!IsEnded())
        EndDialog(IDCANCEL);
}

} // namespace quellor
