#include "platform/linux/MediaModule.h"
#include "testing/TestSupport.h"
#include "testing/qt/QtTestApp.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>

using namespace quellor;

// The module is looked for where the environment says, then beside the executable, then in the
// installation's library folder.
TEST(MediaModule, IsLookedForInOrder)
{
    test::Environment env;
    env.set("QUELLOR_MEDIA_MODULE", std::nullopt);
    const auto plain = MediaModuleCandidates("/opt/q/bin");
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_EQ(plain[0], "/opt/q/bin/quellor-media.so");
    EXPECT_EQ(plain[1].rfind("/opt/q/bin/../", 0), 0u) << plain[1];
    EXPECT_NE(plain[1].find("/quellor/quellor-media.so"), std::string::npos) << plain[1];

    env.set("QUELLOR_MEDIA_MODULE", "/elsewhere/m.so");
    const auto chosen = MediaModuleCandidates("/opt/q/bin");
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(chosen[0], "/elsewhere/m.so");
}

// The built module gives real services; a missing or broken one gives services that do nothing
// and say so, instead of stopping the program.
TEST(MediaModule, LoadsTheModuleOrFallsSilent)
{
    test::EnsureQtApplication();
    test::TempDir dir;
    std::ofstream(dir.file("broken.so")) << "not a shared object";
    struct Case {
        std::string module;
        std::string problem; // a part of the reason, empty when the module loads
    } cases[] = {
        {QUELLOR_MEDIA_MODULE_FILE, ""},
        {dir.file("broken.so"), "broken.so"},
        {dir.file("missing.so"), "does not exist"},
    };
    for (const Case& c : cases) {
        test::Environment env;
        env.set("QUELLOR_MEDIA_MODULE", c.module);
        std::string problem = "untouched";
        std::unique_ptr<IMediaServices> media = LoadMediaServices(&problem);
        ASSERT_TRUE(media) << c.module;
        if (c.problem.empty()) {
            EXPECT_EQ(problem, "") << c.module;
            continue;
        }
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_FALSE(media->createMediaPlayer());
        EXPECT_FALSE(media->sounds().playSound(kEndSoundId));
        EXPECT_FALSE(media->volume().waveOutVolume());
        EXPECT_FALSE(media->volume().setWaveOutVolume(0x8000));
    }
}

// The module makes its services only for the build it belongs to, so that a program never uses
// a module an upgrade put in its place while it ran.
TEST(MediaModule, RefusesAnotherBuild)
{
    test::EnsureQtApplication();
    void* module = dlopen(QUELLOR_MEDIA_MODULE_FILE, RTLD_LAZY | RTLD_LOCAL);
    ASSERT_TRUE(module) << dlerror();
    auto entry = reinterpret_cast<MediaServicesEntry>(dlsym(module, kMediaServicesEntry));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry("0.0.0-another"), nullptr);
    EXPECT_EQ(entry(nullptr), nullptr);
    std::unique_ptr<IMediaServices> same(entry(QUELLOR_MEDIA_BUILD));
    EXPECT_TRUE(same);
}
