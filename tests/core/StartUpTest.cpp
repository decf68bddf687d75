// The start of a first instance: its stored effects come before the window, or, where the window
// asks to be shown first, when it says so or closes.

#include "core/QuellorApp.h"
#include "platform/sim/SimDevice.h"

#include <gtest/gtest.h>

namespace quellor {
namespace {

TEST(StartUp, StoredEffectsComeWhenTheWindowAsksOrWhenItCloses)
{
    const struct Case {
        bool defer;            // the window shows first
        bool windowCompletes;  // and calls for the effects while it runs
        bool storedWhenOpened; // what the window finds stored as it opens
    } cases[] = {{false, false, true}, {true, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        SimDevice device;
        CStorage storage(device.registry(), device.clock());
        storage.WriteAlarmInt("3456031", "activated", 1);
        auto stored = [&] {
            return std::make_pair(device.simNotifications().all().size(),
                                  storage.ReadSetting(kSettingLanguage, -1) != -1);
        };
        CQuellorApp app(device);
        if (c.defer)
            app.DeferStartEffects();
        bool opened = false;
        app.StartUp(ClassifyCommandLine(""), [&](CQuellorApp& theApp) {
            opened = true;
            EXPECT_EQ(stored(), c.storedWhenOpened ? std::make_pair(std::size_t{2}, true)
                                                   : std::make_pair(std::size_t{0}, false))
                << c.defer << c.windowCompletes;
            if (c.windowCompletes) {
                theApp.CompleteStart();
                EXPECT_EQ(stored(), std::make_pair(std::size_t{2}, true));
                // Once only: a second call reschedules nothing.
                for (const NotificationInfo& n : device.simNotifications().all())
                    device.simNotifications().clear(n.handle);
                theApp.CompleteStart();
                EXPECT_TRUE(device.simNotifications().all().empty());
            }
        });
        EXPECT_TRUE(opened);
        EXPECT_FALSE(app.startEffectsPending());
        if (!c.windowCompletes) {
            EXPECT_EQ(stored(), std::make_pair(std::size_t{2}, true)) << c.defer;
        }
    }
}

} // namespace
} // namespace quellor
