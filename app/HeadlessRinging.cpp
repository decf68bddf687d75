/*
 * Rings alarms when there is no window. Each Ring owns one loaded alarm, its timers and a
 * RingingSession, and plays the part of the ringing window's view: it ignores what only a window
 * can show and turns notice actions into snoozes or ends. HeadlessRinging keeps the rings in
 * m_rings. ring() loads an alarm by key, ends it as missed when CheckDue says it is too late, and
 * otherwise starts its session and sound. Every end goes through end(), which removes the ring,
 * closes its session, runs AfterRinging and emits allEnded once none is left.
 */
#include "app/HeadlessRinging.h"

#include "app/LateAlarm.h"
#include "core/Alarm.h"
#include "core/MissedAlarm.h"
#include "core/QuellorApp.h"
#include "ringing/RingingSession.h"

#include <QLoggingCategory>
#include <QMetaObject>

#include <algorithm>
#include <string>

namespace quellor {

namespace {

// This is the same category name as in LateAlarm.cpp, so one filter rule covers both.
Q_LOGGING_CATEGORY(lcHeadless, "quellor.ringing")

} // namespace

// One ringing alarm and what it shows: nothing but its notice.
class HeadlessRinging::Ring final : public IRingingView {
public:
    // The members are built in declaration order, and m_timers and m_session use the members
    // before them, so they must stay declared last. The session is also destroyed before the
    // timers it uses. Each timer id is routed to the session.
    Ring(HeadlessRinging& owner, std::unique_ptr<CAlarm> alarm)
        : m_owner(owner), m_alarm(std::move(alarm)),
          m_timers(owner.m_timers, this, [this](int id) { m_session.onTimer(id); }),
          m_session(owner.m_app.device(), m_timers, *m_alarm, *this,
                    owner.m_app.GetLanguageOffset())
    {}

    CAlarm& alarm() { return *m_alarm; }
    RingingSession& session() { return m_session; }

    void showSnoozeRemaining(std::optional<int>) override {}
    void setSlider(int) override {}
    void setVibrationBox(bool) override {}
    // Without a window there is nothing to answer a quiz with: the snooze goes on at once.
    void runQuiz(int) override {}
    bool runConfirmation() override { return true; }
    void showPlayerFailure() override
    {
        qCWarning(lcHeadless, "no media player could be made; the alarm rings without sound");
    }
    void onNoticeAction(NoticeAction action) override
    {
        // Snooze acts as a tap on the window. Every other action ends the alarm as the user's
        // choice, with its end procedure.
        if (action == NoticeAction::Snooze) {
            m_session.tap();
            return;
        }
        endLater(true);
    }
    void endMissed() override
    {
        qCInfo(lcHeadless, "alarm %s missed its snooze; it ends without a sound",
               m_alarm->GetKeyName().c_str());
        endLater(false);
    }

private:
    // Ending destroys this ring, whose notice or timer is still being handled.
    void endLater(bool byUser)
    {
        // The queued lambda runs after this call has returned, so it reaches the owner through a
        // pointer captured now.
        HeadlessRinging* owner = &m_owner;
        QMetaObject::invokeMethod(
            owner,
            [owner, this, byUser] {
                // By the time the queued call runs, stopAll or an earlier end may have destroyed
                // this ring. The search only compares addresses, without touching the ring, and
                // ends it only if it is still listed.
                auto it = std::find_if(owner->m_rings.begin(), owner->m_rings.end(),
                                       [this](const auto& r) { return r.get() == this; });
                if (it != owner->m_rings.end())
                    owner->end(this, byUser);
            },
            Qt::QueuedConnection);
    }

    HeadlessRinging& m_owner;
    std::unique_ptr<CAlarm> m_alarm;
    WindowTimers m_timers;
    RingingSession m_session;
};

HeadlessRinging::HeadlessRinging(CQuellorApp& app, ITimerDriver& timers)
    : m_app(app), m_timers(timers)
{}

HeadlessRinging::~HeadlessRinging()
{
    stopAll();
}

HeadlessRinging::Outcome HeadlessRinging::ring(int keyNumber)
{
    const std::string key = std::to_string(keyNumber);
    // A key that is already ringing is not rung twice, and this still counts as Rings.
    for (const auto& ring : m_rings) {
        if (ring->alarm().GetKeyName() == key)
            return Outcome::Rings;
    }
    std::unique_ptr<CAlarm> found;
    // LoadAlarms hands over each stored alarm; only the first with the key is kept.
    m_app.storage().LoadAlarms([&](std::unique_ptr<CAlarm> alarm) {
        if (!found && alarm->GetKeyName() == key)
            found = std::move(alarm);
    });
    if (!found)
        return Outcome::NoAlarm;
    const DueCheck due = CheckDue(*found, m_app.device().clock().now());
    if (due.missed) {
        EndLateAlarm(m_app, *found, due.occurrence);
        return Outcome::Missed;
    }
    qCInfo(lcHeadless, "alarm %s \"%s\" rings without a window", key.c_str(),
           found->GetTitle().c_str());
    m_rings.push_back(std::make_unique<Ring>(*this, std::move(found)));
    m_rings.back()->session().begin();
    m_rings.back()->session().startSound();
    return Outcome::Rings;
}

void HeadlessRinging::stopAll()
{
    // end() erases the ring it is given, so the list shrinks on each pass. Rings end without the
    // end sound because byUser is false.
    while (!m_rings.empty())
        end(m_rings.back().get(), false);
}

void HeadlessRinging::end(Ring* ring, bool byUser)
{
    auto it = std::find_if(m_rings.begin(), m_rings.end(),
                           [ring](const auto& r) { return r.get() == ring; });
    if (it == m_rings.end())
        return;
    // The ring leaves the list before its session ends, so a queued endLater for it later finds
    // nothing and does nothing.
    std::unique_ptr<Ring> ending = std::move(*it);
    m_rings.erase(it);
    // The notice's "End alarm" is the confirmed end button: the end sound if the setting asks
    // for it. Stopping from outside ends the alarm as closing its window would.
    if (byUser)
        ending->session().endProcedure();
    else
        ending->session().finish();
    AfterRinging(m_app, ending->alarm());
    ending.reset(); // the power settings go back, and the record of them
    if (m_rings.empty())
        emit allEnded();
}

void AfterRinging(CQuellorApp& app, CAlarm& alarm)
{
    // Every alarm is first stored deactivated and the schedule is redone. Only an alarm with week
    // days set (nonzero) is then stored active again and rescheduled once more, so a one-shot
    // alarm ends after one save and a repeating one after two.
    alarm.SetActivated(0);
    app.storage().SaveAlarm(alarm);
    app.rescheduleAll();
    if (alarm.GetWeekDays() != 0) {
        alarm.SetActivated(1);
        app.storage().SaveAlarm(alarm);
        app.rescheduleAll();
    }
}

} // namespace quellor
