// Saves alarms into a folder-rooted simulated device, one after another, and prints a line for
// every save that returned. The storage tests kill it at random moments and run several at once.
//
// Usage: quellor_save_loop FOLDER WORKER COUNT

#include "core/Storage.h"
#include "platform/sim/SimDevice.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: quellor_save_loop FOLDER WORKER COUNT\n");
        return 2;
    }
    setenv("TZ", "UTC", 1);
    quellor::SimDevice device(argv[1]);
    if (!device.registry().problem().empty()) {
        std::fprintf(stderr, "%s\n", device.registry().problem().c_str());
        return 1;
    }
    const int worker = std::atoi(argv[2]);
    const int count = std::atoi(argv[3]);
    quellor::CStorage storage(device.registry(), device.clock());
    for (int i = 0; i < count; ++i) {
        quellor::CAlarm alarm(0);
        alarm.setTimeOnDate({2026, 1, 1}, (worker * 7919 + i) % 86400);
        alarm.SetWeekDays(static_cast<std::uint8_t>(i % 128));
        alarm.SetTitle("worker " + std::to_string(worker) + " alarm " + std::to_string(i));
        alarm.SetMessageText(std::string(static_cast<std::size_t>(i % 50), 'm'));
        alarm.SetSnooze(i);
        alarm.SetPlaylist({"/music/" + std::to_string(i) + ".ogg", "/music/b.ogg"});
        if (!storage.SaveAlarm(alarm)) {
            std::fprintf(stderr, "save %d failed\n", i);
            return 1;
        }
        std::printf("saved %s %d\n", alarm.GetKeyName().c_str(), i);
        std::fflush(stdout);
    }
    return 0;
}
