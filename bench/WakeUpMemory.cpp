// The memory of the running instance's wake-up socket over many messages: the resident size
// after every thousand of 6,000 valid wake-up messages, each on a connection of its own, as later
// starts send them. A server that keeps something per message grows in a straight line.

#include "platform/common/WakeUpMessage.h"
#include "platform/instance/SingleInstance.h"
#include "platform/instance/WakeUpServer.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace quellor;

namespace {

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string folder =
        (std::filesystem::temp_directory_path() / "quellor-wakeup-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 1;
    const std::string socket = folder + "/socket";
    WakeUpServer server(QString::fromStdString(socket));
    if (!server.listen())
        return 1;
    // Each message is sent once the one before it has been handled, from the event loop, as
    // the running instance meets them.
    const std::string message = FormatWakeUp({true, std::nullopt});
    constexpr int kWarmUp = 200, kMessages = 6000;
    int handled = 0;
    long start = 0;
    int result = 0;
    const auto sendNext = [&] {
        if (!SendWakeUpMessage(socket, message)) {
            std::printf("a message could not be sent\n");
            result = 1;
            app.quit();
        }
    };
    QObject::connect(&server, &WakeUpServer::bringToFrontRequested, &app, [&] {
        ++handled;
        const int counted = handled - kWarmUp;
        if (counted == 0) {
            start = ResidentKilobytes();
            std::printf("messages  resident kB  growth kB\n%8d  %11ld  %9d\n", 0, start, 0);
        } else if (counted > 0 && counted % 1000 == 0) {
            const long now = ResidentKilobytes();
            std::printf("%8d  %11ld  %9ld\n", counted, now, now - start);
        }
        if (counted == kMessages)
            app.quit();
        else
            QTimer::singleShot(0, &app, sendNext);
    });
    QTimer::singleShot(0, &app, sendNext);
    app.exec();
    std::filesystem::remove_all(folder);
    return result;
}
