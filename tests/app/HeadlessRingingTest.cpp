// An alarm that rings without a window, in-process on the simulated device, the clock keeping
// pace with the manual timers: a snooze the computer slept through.

#include "app/HeadlessRinging.h"
#include "core/QuellorApp.h"
#include "core/Storage.h"
#include "platform/sim/SimDevice.h"
#include "testing/ManualTimerDriver.h"
#include "testing/TestSupport.h"
#include "testing/qt/QtTestApp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace quellor;
using quellor::test::Local;

namespace {

const std::string kOnce = "3456000"; // 07:30, once

class HeadlessRingingTest : public ::testing::Test {
protected:
    HeadlessRingingTest()
    {
        test::EnsureQtApplication();
        // Each manual timer advance moves the simulated clock by the same amount, so the clock
        // only runs ahead of the timers when a test moves it directly.
        timers.setOnTimePassed(
            [this](std::int64_t ms) { device.simClock().advanceMilliseconds(ms); });
        CStorage& storage = app.storage();
        storage.WriteAlarmInt(kOnce, "activated", 1);
        storage.WriteAlarmInt(kOnce, "snooze", 600);
        storage.WriteAlarmString(kOnce, "title", "Work");
    }

    int Activated() { return app.storage().ReadAlarmInt(kOnce, "activated", -1); }

    // Declaration order is construction order: app needs device, and ringing needs app and timers.
    test::TzGuard tz{"Europe/Berlin"};
    SimDevice device;
    CQuellorApp app{device};
    ManualTimerDriver timers;
    HeadlessRinging ringing{app, timers};
};

} // namespace

TEST_F(HeadlessRingingTest, ASnoozeSleptThroughEndsTheAlarmSilently)
{
    app.storage().WriteSetting(kSettingEndSound, 1);
    device.simClock().set(Local(2026, 12, 16, 7, 30, 5));
    ASSERT_EQ(ringing.ring(std::stoi(kOnce)), HeadlessRinging::Outcome::Rings);
    bool ended = false;
    QObject::connect(&ringing, &HeadlessRinging::allEnded, [&] { ended = true; });
    ASSERT_TRUE(device.simNotices().invoke(NoticeAction::Snooze));
    // The clock passes the end of the snooze without any timer firing, as in a sleep; the next
    // timer step then finds the snooze long over.
    device.simClock().advance(8 * 3600); // the lid closed
    timers.advance(1000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ended);
    EXPECT_EQ(ringing.ringingCount(), 0);
    EXPECT_TRUE(device.simSounds().played().empty()) << "no end sound";
    ASSERT_EQ(device.simNotices().told().size(), 1u);
    EXPECT_EQ(Activated(), 0);
    // The missed time is the ring at 07:30:05 plus the 600 s snooze: 07:40:05.
    EXPECT_EQ(app.storage().ReadMissed(kOnce), Local(2026, 12, 16, 7, 40, 5));
}
