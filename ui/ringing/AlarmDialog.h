#pragma once

#include "resources/ResourceIds.h"
#include "resources/StringIds.h"
#include "ringing/RingingSession.h"
#include "ringing/RingingView.h"
#include "ui/framework/Dialog.h"
#include "ui/theme/ThemedControls.h"

#include <QBrush>
#include <QFont>

#include <cstdint>
#include <memory>
#include <string>

namespace quellor {

class CAlarm;

// The window that is open while an alarm rings. The main window makes one for the record that
// rings (a due alarm, or the test button) and runs it modally; when the run returns, the main
// window deactivates and re-arms the alarm. The record stays the main window's; the window
// changes only its vibrate flag, its play order and its play position.
//
// It covers the whole screen on phones and desktops alike and keeps itself in front; it shows
// the clock, the alarm's title and message in type as large as fits, and the seconds left in a
// snooze. A tap on its surface or any key snoozes; ">>" skips to the next sound; the check box
// switches vibration; the slider sets the volume; the end button asks "Close the Alarm?" and
// ends the alarm on Yes. The ringing itself (sound, power, vibration, snooze and quiz, the
// desktop notice) is the RingingSession's; this window shows it and hands it the user's actions.
class CAlarmDialog : public CDialog, private IRingingView {
    Q_OBJECT
public:
    // Fonts, in points.
    static constexpr int kClockPoints = 22;
    // The sound starts once the window is on the screen, and this long after it opened at the
    // latest.
    static constexpr int kSoundAtTheLatestMs = 300;

    CAlarmDialog(CAlarm* alarm, WindowContext& context, QWidget* parent = nullptr);
    ~CAlarmDialog() override;

    // Ends every ringing window of the context as closing it would, newest first, with the quiz
    // or confirmation one may have open (quellor --stop-ringing).
    static void EndAll(WindowContext& context);

    // The ringing behind the window; null for a window without an alarm.
    RingingSession* session() const { return m_session.get(); }
    int ringCount() const { return m_session ? m_session->ringCount() : 0; }
    const QFont& titleFont() const { return m_titleFont; }
    const QFont& messageFont() const { return m_messageFont; }

protected:
    void DeclareMessageMap(MessageMap& map) override;
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    // Message handlers.
    void OnSize();
    void OnLButtonUp(QPoint point);
    void OnCloseMessage();
    void OnEndButton();
    void OnTimer(int id);
    void OnActivate();
    void OnShowWindow();
    void OnWindowPosChanged();
    void OnVibrationBox();
    void OnNextSound();
    void OnHScroll(QWidget* control, int position);
    bool PreTranslateKey(int key);

    // Keeping the window in front.
    bool IsForegroundWindow() const;
    void SetForegroundWindow();
    void fullScreen();
    void coverScreen();

    void startSound();
    void fitLabel(CMyStatic& label, QFont& font, const std::string& text);
    void showClock(bool localeFormat);
    QString localized(int id) const;

    // IRingingView.
    void showSnoozeRemaining(std::optional<int> seconds) override;
    void setSlider(int position) override;
    void setVibrationBox(bool checked) override;
    void runQuiz(int level) override;
    bool runConfirmation() override;
    void showPlayerFailure() override;
    void onNoticeAction(NoticeAction action) override;
    void endMissed() override;

    CMyStatic m_titleLabel;
    CMyStatic m_messageLabel;
    CAlarm* m_alarm;
    QFont m_clockFont, m_titleFont, m_messageFont;
    std::string m_timeFormat;
    std::uint32_t m_bgColor;
    QBrush m_bgBrush;
    bool m_firstLayout = true;
    CMyStatic m_snoozeLabel;
    CMySlider m_volumeSlider;
    CMyButton m_vibrationBox;
    CMyStatic m_clockLabel;
    std::unique_ptr<RingingSession> m_session;
    // Dialogs this window runs on top of itself (quiz, confirmation) that are open now.
    int m_openDialogs = 0;
    bool m_shown = false;
};

} // namespace quellor
