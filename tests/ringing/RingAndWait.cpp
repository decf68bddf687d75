// A ringing alarm without a window on the simulated device kept in a folder: it starts ringing,
// says "ringing" and then rings until it is killed, as the recovery test does.
//
//   quellor_ring_and_wait FOLDER

#include "core/Alarm.h"
#include "platform/sim/SimDevice.h"
#include "ringing/RingingSession.h"
#include "testing/ManualTimerDriver.h"

#include <cstdio>
#include <unistd.h>

namespace {

class SilentView final : public quellor::IRingingView {
public:
    void showSnoozeRemaining(std::optional<int>) override {}
    void setSlider(int) override {}
    void setVibrationBox(bool) override {}
    void runQuiz(int) override {}
    bool runConfirmation() override { return false; }
    void showPlayerFailure() override {}
    void onNoticeAction(quellor::NoticeAction) override {}
    void endMissed() override {}
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: quellor_ring_and_wait FOLDER\n");
        return 2;
    }
    quellor::SimDevice device(argv[1]);
    quellor::ManualTimerDriver driver;
    quellor::WindowTimers timers(driver, &driver, {});
    quellor::CAlarm alarm(0);
    alarm.SetForceVolume(1);
    alarm.SetVolume(30);
    SilentView view;
    quellor::RingingSession session(device, timers, alarm, view, 0);
    session.begin();
    session.startSound();
    std::printf("ringing\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
