#pragma once

#include "platform/sim/SimDevice.h"
#include "testing/ManualTimerDriver.h"
#include "testing/qt/ScriptedModalRunner.h"
#include "ui/framework/WindowContext.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace quellor::test {

// The application object of the window tests, on the offscreen platform unless the environment
// names another; an application made by other tests of the process is used as it is. It is
// never destroyed: torn down at exit, Qt's font caches outlive their thread storage and show up
// as leaks.
inline QApplication& EnsureApplication()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "quellor_tests";
        static char* argv[] = {name, nullptr};
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

// Windows on a simulated 240 x 320 device with hand-driven timers and scripted modal runs.
class GuiTest : public ::testing::Test {
protected:
    GuiTest() { EnsureApplication(); }

    SimScreen& screen() { return device.simScreen(); }

    SimDevice device;
    CQuellorApp app{device};
    ManualTimerDriver timers;
    ScriptedModalRunner modal;
    WindowContext context{app, timers, modal};
};

} // namespace quellor::test
