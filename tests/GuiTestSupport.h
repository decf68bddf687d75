#pragma once

#include "app/ManualTimerDriver.h"
#include "app/ScriptedModalRunner.h"
#include "app/WindowContext.h"
#include "platform/sim/SimDevice.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace quellor::test {

// The application object of the GUI tests, on the offscreen platform unless the environment
// names another. It lives until the test process ends.
inline QApplication& EnsureApplication()
{
    static int argc = 1;
    static char name[] = "quellor_tests";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// Windows on a simulated 240 x 320 device with hand-driven timers and scripted modal runs.
class GuiTest : public ::testing::Test {
protected:
    GuiTest() { EnsureApplication(); }

    SimScreen& screen() { return device.simScreen(); }

    SimDevice device;
    ManualTimerDriver timers;
    ScriptedModalRunner modal;
    WindowContext context{device, timers, modal};
};

} // namespace quellor::test
