#include "platform/linux/LinuxDevice.h"
#include "platform/common/RuntimeFolder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

using namespace quellor;

// The settings and the startup entry go where the XDG rules say, and a relative folder in a
// variable is ignored as those rules ask.
TEST(LinuxDevice, FoldersFollowTheXdgRules)
{
    const passwd* pw = getpwuid(getuid());
    ASSERT_TRUE(pw && pw->pw_dir);
    const std::string passwdHome = pw->pw_dir;
    struct Case {
        std::optional<std::string> home, dataHome, configHome;
        std::string data, autostart;
    } cases[] = {
        {"/h", std::nullopt, std::nullopt, "/h/.local/share/quellor", "/h/.config/autostart"},
        {"/h", "/data", "/config", "/data/quellor", "/config/autostart"},
        {"/h", "", "", "/h/.local/share/quellor", "/h/.config/autostart"},
        {"/h", "data", "./config", "/h/.local/share/quellor", "/h/.config/autostart"},
        {std::nullopt, std::nullopt, std::nullopt, passwdHome + "/.local/share/quellor",
         passwdHome + "/.config/autostart"},
        {"home", "/data", std::nullopt, "/data/quellor", passwdHome + "/.config/autostart"},
    };
    for (const Case& c : cases) {
        test::Environment env;
        env.set("HOME", c.home);
        env.set("XDG_DATA_HOME", c.dataHome);
        env.set("XDG_CONFIG_HOME", c.configHome);
        const std::string what = c.home.value_or("no home") + " " + c.dataHome.value_or("-") + " " +
                                 c.configHome.value_or("-");
        EXPECT_EQ(LinuxDevice::dataFolder(), c.data) << what;
        EXPECT_EQ(LinuxDevice::autostartFolder(), c.autostart) << what;
    }
}

// A runtime folder that cannot be used is as good as none: the program's files go to the
// fallback, so that the single-instance check stays on. The device asks with $XDG_RUNTIME_DIR.
TEST(LinuxDevice, UnusableRuntimeFolderFallsBack)
{
    quellor::test::TempDir dir;
    std::filesystem::create_directory(dir.file("xdg"));
    std::ofstream(dir.file("file")) << "x";
    const std::string fallback = dir.file("quellor-" + std::to_string(getuid()));
    const struct {
        std::optional<std::string> xdg;
        std::string folder;
    } cases[] = {
        {std::nullopt, fallback},     {"", fallback},
        {"relative/run", fallback},   {"/nonexistent/quellor-runtime", fallback},
        {dir.file("file"), fallback}, {dir.file("xdg"), dir.file("xdg/quellor")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseRuntimeFolder(c.xdg ? c.xdg->c_str() : nullptr, dir.path()), c.folder)
            << c.xdg.value_or("unset");
}
