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
#include <QScreen>

#include <cstdio>
#include <stdexcept>

namespace quellor {

CAlarmDialog::CAlarmDialog(CAlarm* alarm, WindowContext& context, QWidget* parent)
    : CDialog(kRingingWindowTemplates.created, context, parent), m_alarm(alarm),
      m_timeFormat(GetLocaleTimeFormat(context.device().locale())), m_bgColor(context.bgColor()),
      m_bgBrush(ColorFromValue(m_bgColor))
{
    SetCoverScreen(true);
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

void CAlarmDialog::DeclareMessageMap(MessageMap& map)
{
    CDialog::DeclareMessageMap(map);
    map.onMessage(Message::Size, this, &CAlarmDialog::OnSize)
        .onLButtonUp(this, &CAlarmDialog::OnLButtonUp)
        .onMessage(Message::Close, this, &CAlarmDialog::OnCloseMessage)
        .onCommand(kEndButton, this, &CAlarmDialog::OnEndButton)
        .onTimer(this, &CAlarmDialog::OnTimer)
        .onMessage(Message::Activate, this, &CAlarmDialog::OnActivate)
        .onMessage(Message::ShowWindow, this, &CAlarmDialog::OnShowWindow)
        .onMessage(Message::WindowPosChanged, this, &CAlarmDialog::OnWindowPosChanged)
        .onCommand(kVibrationBox, this, &CAlarmDialog::OnVibrationBox)
        .onCommand(kNextSoundButton, this, &CAlarmDialog::OnNextSound)
        .onHScroll(this, &CAlarmDialog::OnHScroll)
        .onKeyDown(this, &CAlarmDialog::PreTranslateKey);
    BindDialogTheme(map, &m_bgBrush, &m_bgColor);
}

void CAlarmDialog::DoDataExchange()
{
    m_titleLabel.Attach(*this, kTitleLabel);
    m_messageLabel.Attach(*this, kMessageLabel);
    m_snoozeLabel.Attach(*this, kSnoozeLabel);
    m_volumeSlider.Attach(*this, kVolumeSlider);
    m_vibrationBox.Attach(*this, kVibrationBox);
    m_clockLabel.Attach(*this, kClockLabel);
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
    m_session->Begin();
    m_clockFont = PointFont(kClockPoints, dialogScale());
    if (m_clockLabel)
        m_clockLabel->setFont(m_clockFont);
    SetTimer(RingingSession::kClockTimer, RingingSession::kSecondMs);
    SetTimer(RingingSession::kFrontTimer, RingingSession::kSecondMs);
    // The window is about to be shown, and shown in front: full screen from its first frame.
    FullScreen();
    CoverScreen();
    SetForegroundWindow();
    return true;
}

void CAlarmDialog::OnDestroy()
{
    // However the window ended: vibration off, a forced volume back, the notice withdrawn.
    if (m_session)
        m_session->Finish();
}

QString CAlarmDialog::Text(int id) const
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
            FitLabel(m_titleLabel, m_titleFont, m_alarm->GetTitle());
        if (!m_alarm->GetMessageText().empty())
            FitLabel(m_messageLabel, m_messageFont, m_alarm->GetMessageText());
    }
    ShowClock(false);
    SetDlgItemText(kHintLabel, Text(kHintString));
    SetDlgItemText(kEndButton, Text(kEndString));
    SetDlgItemText(kVibrationBox, Text(kVibrateString));
    setLayoutShape(shape);
}

void CAlarmDialog::FitLabel(CMyStatic& label, QFont& font, const std::string& text)
{
    if (!label)
        return;
    const QString shown = QString::fromStdString(text);
    TextFit fit = FitTextToLabel(shown, label->size(), dialogScale());
    font = fit.font;
    label->setFont(font);
    // A text too long for the label even in the smallest type shows its beginning; the rest
    // is cut off at the label's edges.
    label->setAlignment(fit.fits ? Qt::AlignHCenter | Qt::AlignVCenter
                                 : Qt::AlignLeft | Qt::AlignTop);
    SetDlgItemText(label.id(), shown);
}

void CAlarmDialog::ShowClock(bool localeFormat)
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
    SetDlgItemText(kClockLabel, text);
}

// --- Handlers --------------------------------------------------------------------------------

void CAlarmDialog::OnLButtonUp(QPoint)
{
    if (m_session)
        m_session->Tap();
}

bool CAlarmDialog::PreTranslateKey(int)
{
    // Every key snoozes, and then goes on as it would (Escape thus ends the window, Enter
    // presses the end button).
    if (m_session)
        m_session->Snooze();
    return false;
}

void CAlarmDialog::OnCloseMessage()
{
    if (m_session)
        m_session->EndProcedure();
    OnClose();
}

void CAlarmDialog::OnEndButton()
{
    if (m_session && m_session->EndButton())
        OnOK();
}

void CAlarmDialog::OnTimer(int id)
{
    switch (id) {
    case RingingSession::kClockTimer:
        ShowClock(true);
        break;
    case RingingSession::kFrontTimer:
        // A window opened on top of this one (another alarm, the quiz) keeps its place.
        if (!IsTopWindow())
            break;
        if (IsForegroundWindow())
            FullScreen();
        SetForegroundWindow();
        break;
    default:
        if (m_session)
            m_session->OnTimer(id);
        break;
    }
}

void CAlarmDialog::OnVibrationBox()
{
    if (m_session && m_vibrationBox)
        m_session->VibrationBoxClicked(m_vibrationBox->isChecked());
}

void CAlarmDialog::OnNextSound()
{
    if (m_session)
        m_session->NextSound();
}

void CAlarmDialog::OnHScroll(QWidget* control, int position)
{
    if (m_session && control == m_volumeSlider.get())
        m_session->SliderMoved(position);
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

void CAlarmDialog::FullScreen()
{
    // The window system's full-screen state where the device's screen is the window system's
    // own; a simulated screen is simply covered.
    const IScreen& device = context().screen();
    QScreen* own = screen();
    if (own && own->geometry().size() == QSize(device.width(), device.height())) {
        if (!(windowState() & Qt::WindowFullScreen))
            setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        CoverScreen();
    }
}

void CAlarmDialog::CoverScreen()
{
    const IScreen& device = context().screen();
    QRect whole(0, 0, device.width(), device.height());
    if (geometry() != whole && !(windowState() & Qt::WindowFullScreen))
        MoveWindow(whole);
}

void CAlarmDialog::OnActivate()
{
    if (IsForegroundWindow()) {
        FullScreen();
        CoverScreen();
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
        FullScreen();
}

// --- What the ringing shows and asks ---------------------------------------------------------

void CAlarmDialog::ShowSnoozeRemaining(std::optional<int> seconds)
{
    SetDlgItemText(kSnoozeLabel, seconds ? QString::number(*seconds) : QString());
}

void CAlarmDialog::SetSlider(int position)
{
    if (m_volumeSlider)
        m_volumeSlider->setValue(position);
}

void CAlarmDialog::SetVibrationBox(bool checked)
{
    if (m_vibrationBox)
        m_vibrationBox->setChecked(checked);
}

void CAlarmDialog::RunQuiz(int level)
{
    CQuizDialog quiz(level, context(), this);
    quiz.SetDialogScale(dialogScale());
    ++m_openDialogs;
    quiz.DoModal();
    --m_openDialogs;
}

bool CAlarmDialog::RunConfirmation()
{
    CCloseAlarmDialog confirmation(context(), this);
    confirmation.SetDialogScale(dialogScale());
    ++m_openDialogs;
    const int result = confirmation.DoModal();
    --m_openDialogs;
    return result == IDOK;
}

void CAlarmDialog::ShowPlayerFailure()
{
    MessageBox(context(), this, Text(kPlayerFailureString), MessageBoxButtons::Ok,
               MessageBoxIcon::Warning);
}

void CAlarmDialog::OnNoticeAction(NoticeAction action)
{
    // While the quiz or the confirmation is open the notice waits for them; after the window
    // has ended it has nothing left to do.
    if (m_openDialogs > 0 || !m_session || m_session->IsFinished() || IsEnded())
        return;
    if (action == NoticeAction::Snooze)
        m_session->Tap();
    else
        OnEndButton();
}

} // namespace quellor
