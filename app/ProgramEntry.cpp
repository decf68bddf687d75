#include "app/ProgramEntry.h"

#include "app/CommandLine.h"
#include "app/HeadlessRinging.h"
#include "app/LateAlarm.h"
#include "app/StatusReport.h"
#include "app/TerminationSignals.h"
#include "core/QuellorApp.h"
#include "core/StartCommand.h"
#include "platform/DeviceFactory.h"
#include "platform/common/WakeUpMessage.h"
#include "platform/instance/SingleInstance.h"
#include "platform/instance/WakeUpServer.h"
#include "ui/framework/ModalRunner.h"
#include "ui/framework/QtTimerDriver.h"
#include "ui/framework/WindowContext.h"
#include "ui/main/MainDialog.h"
#include "ui/ringing/AlarmDialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <iostream>
#include <memory>
#include <optional>

namespace quellor {

namespace {

Q_LOGGING_CATEGORY(lcEntry, "quellor.entry")

// What a later start asks the running instance to do for this command line.
WakeUpRequest RequestFor(const StartCommand& command)
{
    switch (command.kind) {
    case StartCommand::Kind::Reinit:
        return {false, -1};
    case StartCommand::Kind::Alarm:
        return {true, command.keyNumber};
    default:
        return {true, std::nullopt};
    }
}

// Long enough for the built-in end sound (0.95 s) to be heard before the program ends.
constexpr int kEndSoundMs = 1200;
// How long after its start the main window makes sound ready (see RunFirstInstance).
constexpr int kPrepareSoundMs = 2000;

// A due alarm where no window can open: it rings with sound, vibration, the power settings and
// the desktop notice until the notice ends it, quellor --stop-ringing does, or the program is
// told to quit. Later starts reach this instance as they would reach the window: another due
// alarm rings too, a rescheduling is done.
int RingWithoutDisplay(QCoreApplication& core, CQuellorApp& app, const StartCommand& command,
                       SingleInstance* instance)
{
    app.StartUp(command, [&](CQuellorApp& theApp) {
        QtTimerDriver timers;
        HeadlessRinging ringing(theApp, timers);
        std::unique_ptr<WakeUpServer> server;
        if (instance) {
            server = std::make_unique<WakeUpServer>(QString::fromStdString(instance->socketPath()));
            QObject::connect(server.get(), &WakeUpServer::wakeUpRequested, &ringing,
                             [&](int parameter) {
                                 if (parameter == -1)
                                     theApp.rescheduleAll();
                                 else
                                     ringing.ring(parameter);
                             });
            QObject::connect(server.get(), &WakeUpServer::stopRingingRequested, &ringing,
                             [&] { ringing.stopAll(); });
            if (!server->listen())
                qCWarning(lcEntry, "later starts cannot reach this instance: %s",
                          qPrintable(server->errorString()));
        }
        switch (ringing.ring(command.keyNumber)) {
        case HeadlessRinging::Outcome::Rings:
            break;
        case HeadlessRinging::Outcome::Missed:
            return;
        case HeadlessRinging::Outcome::NoAlarm:
            qCWarning(lcEntry, "no stored alarm has the key %d; nothing rings", command.keyNumber);
            return;
        }
        std::cout << "No display was found, so the alarm rings without its window. Choose \"End "
                     "alarm\" in its notification, or run: quellor --stop-ringing"
                  << std::endl;
        QObject::connect(&ringing, &HeadlessRinging::allEnded, &core, [] {
            QTimer::singleShot(kEndSoundMs, [] { QCoreApplication::exit(0); });
        });
        core.exec();
        // Told to quit while alarms still ring: they end as a closed window would.
        ringing.stopAll();
    });
    return 0;
}

bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int RunFirstInstance(int argc, char** argv, IDevice& device, const StartCommand& command,
                     SingleInstance* instance)
{
    CQuellorApp app(device);
    // A start that comes too late for its alarm (the computer slept through the alarm time)
    // rings nothing and opens nothing, display or not: the user is told and it ends.
    if (command.kind == StartCommand::Kind::Alarm) {
        if (std::optional<LateAlarm> late = FindLateAlarm(app, command.keyNumber)) {
            QCoreApplication core(argc, argv);
            app.StartUp(command, [&](CQuellorApp& theApp) {
                EndLateAlarm(theApp, *late->alarm, late->occurrence);
            });
            return 0;
        }
    }
    if (command.kind == StartCommand::Kind::Reinit) {
        // No window and no display needed: reschedule and end.
        QCoreApplication core(argc, argv);
        device.systemPower().requestFullOn();
        app.StartUp(command, nullptr);
        return 0;
    }
    if (!HasDisplay()) {
        QCoreApplication core(argc, argv);
        QuitOnTerminationSignals();
        // A due alarm rings all the same, without its window.
        if (command.kind == StartCommand::Kind::Alarm)
            return RingWithoutDisplay(core, app, command, instance);
        // Otherwise the window cannot open; everything else of the start still happens, and
        // the user sees what is stored and scheduled.
        app.StartUp(command, nullptr);
        std::cout << "No display was found, so Quellor's window cannot open here. The alarms "
                     "are scheduled all the same:\n\n";
        return WriteStatus(device, false, std::cout, std::cerr) ? 0 : 1;
    }
    QApplication gui(argc, argv);
    QuitOnTerminationSignals();
    // The main window tells a terminal what it does with wake-ups.
    QLoggingCategory::setFilterRules(QStringLiteral("quellor.info=true"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quellor"));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUELLOR_APP_ID));
    device.systemPower().requestFullOn();
    const std::string socketPath = instance ? instance->socketPath() : std::string();
    // The window is on the screen before the start's rescheduling and other stored effects.
    app.DeferStartEffects();
    app.StartUp(command, [&](CQuellorApp& theApp) {
        QtTimerDriver timers;
        ExecModalRunner modal;
        WindowContext context(theApp, timers, modal);
        CMainDialog dialog(context);
        // Later starts reach the window through the wake-up socket.
        std::unique_ptr<WakeUpServer> server;
        if (!socketPath.empty()) {
            server = std::make_unique<WakeUpServer>(QString::fromStdString(socketPath));
            QObject::connect(server.get(), &WakeUpServer::bringToFrontRequested, &dialog,
                             [&dialog] { dialog.BringToFront(); });
            QObject::connect(server.get(), &WakeUpServer::wakeUpRequested, &dialog,
                             [&dialog](int parameter) { dialog.PostUserMessage(0, parameter); });
            QObject::connect(server.get(), &WakeUpServer::stopRingingRequested, &dialog,
                             [&context] { CAlarmDialog::EndAll(context); });
            QObject::connect(server.get(), &WakeUpServer::refused, &dialog,
                             [](const QString& why) { qCWarning(lcEntry) << "refused" << why; });
            if (!server->listen())
                qCWarning(lcEntry)
                    << "later starts cannot reach this window:" << server->errorString();
        }
        // The window rings alarms for as long as it is open. What sound needs is loaded soon
        // after the window is on the screen: the first alarm then does not wait for it, and a
        // module that an upgrade puts in place while the window is open is never mixed with
        // this program.
        QTimer::singleShot(kPrepareSoundMs, &dialog, [&device] { device.prepareSound(); });
        dialog.DoModal();
    });
    return 0;
}

} // namespace

int QuellorMain(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0].rfind("--", 0) == 0) {
        QCoreApplication core(argc, argv);
        return RunCommandLine(args, CreateDevice, std::cout, std::cerr);
    }

    // The platform hands over one command line. It is read here once, and what it asks for is
    // what the rest of the start is given.
    std::string commandLine;
    for (const std::string& a : args)
        commandLine += (commandLine.empty() ? "" : " ") + a;
    const StartCommand command = ClassifyCommandLine(commandLine);

    std::unique_ptr<IDevice> device = CreateDevice();
    // A clock that gives no time (a simulated one set to nonsense) is not guessed at.
    if (const std::string problem = device->clock().problem(); !problem.empty()) {
        std::cerr << "quellor: " << problem << '\n';
        return 1;
    }
    const std::string runtime = device->runtimeFolder();
    std::unique_ptr<SingleInstance> instance;
    if (runtime.empty()) {
        qCWarning(lcEntry,
                  "no private runtime folder could be made; starting without the single-instance "
                  "check");
    } else {
        instance = std::make_unique<SingleInstance>(runtime, device->shell().executablePath());
        if (!instance->tryLock()) {
            ForwardResult result;
            {
                QCoreApplication core(argc, argv);
                device->systemPower().requestFullOn();
                result = ForwardToRunningInstance(*instance, FormatWakeUp(RequestFor(command)));
            }
            // Handed over is done: the scheduler that ran this start must not count it failed.
            if (result == ForwardResult::Sent)
                return 0;
            if (result == ForwardResult::GaveUp)
                qCWarning(lcEntry, "the running instance does not answer; starting anyway");
        }
    }
    return RunFirstInstance(argc, argv, *device, command, instance.get());
}

} // namespace quellor
