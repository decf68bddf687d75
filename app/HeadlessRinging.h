#pragma once

#include "base/TimerDriver.h"

#include <QObject>

#include <memory>
#include <vector>

namespace quellor {

class CQuellorApp;

// Alarms that ring where no window can open (a scheduled start that finds no display): sound,
// vibration, the power settings and the desktop notice, as the ringing window has them, for as
// long as the window would ring. The notice's "Snooze" does what a tap on the window does; its
// "End alarm" ends the alarm at once, as there is no window to ask in; stopAll() ends every one
// (quellor --stop-ringing, the program told to quit). When an alarm has ended, its bookkeeping
// is done as after the ringing window: a one-shot alarm is deactivated, a repeating one is set
// again for its next day, each change stored and the alarms rescheduled.
class HeadlessRinging : public QObject {
    Q_OBJECT
public:
    HeadlessRinging(CQuellorApp& app, ITimerDriver& timers);
    ~HeadlessRinging() override;

    enum class Outcome {
        Rings,   // it rings now, or rang already
        Missed,  // too late to ring: told and re-armed instead
        NoAlarm, // no stored alarm has the key: nothing rings
    };
    // Rings the stored alarm with this key number, unless it rings already or its start comes
    // more than the grace period after its time.
    Outcome ring(int keyNumber);
    // Ends every ringing alarm without its end sound and does its bookkeeping.
    void stopAll();
    int ringingCount() const { return static_cast<int>(m_rings.size()); }

signals:
    // The last ringing alarm has ended.
    void allEnded();

private:
    class Ring;
    friend class Ring;

    void end(Ring* ring, bool byUser);

    CQuellorApp& m_app;
    ITimerDriver& m_timers;
    std::vector<std::unique_ptr<Ring>> m_rings;
};

// What follows a ringing alarm, the window's or not: a one-shot alarm ends deactivated, a
// repeating one active and set for its next week day; each step stores it and reschedules.
class CAlarm;
void AfterRinging(CQuellorApp& app, CAlarm& alarm);

} // namespace quellor
