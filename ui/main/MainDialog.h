#pragma once

#include "core/AlarmList.h"
#include "ui/framework/Dialog.h"
#include "ui/main/AlarmListCtrl.h"
#include "ui/main/NextAlarm.h"
#include "ui/theme/ThemedControls.h"

#include <QBrush>
#include <QFont>
#include <QPixmap>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quellor {

class CAlarm;

// The program's home screen: the list of every alarm, the current time in large type, the time
// until the next active alarm, and the commands add, edit, activate/deactivate, remove, test and
// Options. It owns the alarm records; each list item points to one. Every change the user makes
// is stored at once and followed by a rescheduling of all wake-ups. The wake-up message (the
// user message: -1 reschedules, an alarm's key number rings it) opens the ringing window.
//
// On a desktop the window can be made larger than its template; the list grows with it.
class CMainDialog : public CDialog {
    Q_OBJECT
public:
    // The window's one timer: the clock and the next-alarm label.
    static constexpr int kClockTimer = 1;

    explicit CMainDialog(WindowContext& context, QWidget* parent = nullptr);
    ~CMainDialog() override;

    // --- Record operations -------------------------------------------------------------------

    // Activated (deactivated), stored and every wake-up set anew.
    void ActivateAlarm(CAlarm& alarm);
    void DeactivateAlarm(CAlarm& alarm);
    // Deactivated, its stored key removed and the store flushed.
    void ForgetAlarm(CAlarm& alarm);
    // Adds a list item for the record, makes it current and refreshes the window.
    void InsertAlarmItem(CAlarm& alarm);
    // Button texts and states from the current item, and the list's column fitted to its items.
    void RefreshControls();

    // Makes the window the one in front, filling the screen on a phone.
    void BringToFront();

    const CAlarmList& alarms() const { return m_alarms; }
    CAlarmListCtrl& list() { return m_list; }
    // 1 portrait, -1 landscape, 0 square; 10 before the first layout.
    int orientation() const { return m_orientation; }
    // The template of each layout so far, in order.
    const std::vector<int>& layouts() const { return m_layouts; }
    const QFont& clockFont() const { return m_clockFont; }

protected:
    void DeclareMessageMap(MessageMap& map) override;
    void DoDataExchange() override;
    bool OnInitDialog() override;

private:
    // Handlers, as the message map binds them.
    void OnSize();
    void OnAdd();
    void OnClose();
    void OnActivate();
    void OnEdit();
    void OnRemove();
    void OnAlarmDue(std::intptr_t wParam, std::intptr_t lParam);
    void OnOptions();
    void OnTimer(int id);
    void OnListDoubleClick();
    void OnTest();

    // The clock and next-alarm labels.
    void UpdateClock();
    // Starts the clock's timer so that it falls due just after the next turn of a second.
    void ScheduleClockTick();
    // Deletes every item and record, then loads and lists every stored alarm.
    void ReloadAlarms();
    void LoadAlarmItems();
    // The start's stored effects, then what the user must know from it; once.
    void CompleteStart();
    // What the user must know from the start: a damaged or unusable store, no scheduler.
    void ReportStartProblems();
    // On a desktop: the controls spread over a window larger than its template.
    void FitControlsToWindow();
    CAlarm* CurrentAlarm() const;
    int ColumnScale() const;

    std::uint32_t m_bgColor;
    QBrush m_bgBrush;
    QFont m_clockFont;
    std::string m_timeFormat;
    CMyStatic m_clockLabel;
    int m_orientation = 10;
    CMyButton m_editButton;
    CMyButton m_activateButton;
    CMyButton m_removeButton;
    CMyButton m_testButton;
    CAlarmListCtrl m_list;
    std::array<QPixmap, 2> m_imageList;
    CMyStatic m_nextAlarmLabel;

    CAlarmList m_alarms;
    NextAlarmSearch m_nextAlarm;
    std::vector<int> m_layouts;
    // While the stored alarms are listed, the list's change notices refresh nothing; the
    // window refreshes once when all are in.
    bool m_loading = false;
    bool m_painted = false;
    bool m_startCompleted = false;
};

} // namespace quellor
