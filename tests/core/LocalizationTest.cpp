#include "core/Localization.h"
#include "core/Storage.h"
#include "core/TimeFormat.h"
#include "platform/sim/SimDevice.h"

#include <gtest/gtest.h>

#include <random>

using namespace quellor;

namespace {

LocalTime At(int hour, int minute, int second)
{
    LocalTime t;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    return t;
}

} // namespace

TEST(LocalizationTest, DefaultLanguageFromThePrimaryLanguage)
{
    const std::pair<std::uint16_t, int> cases[] = {
        {0x0407, 1000},
        {0x0807, 1000}, // German, also Swiss German: only the low 10 bits
                        // count
        {0x040C, 2000},
        {0x0C0C, 2000},
        {0x0C0A, 3000},
        {0x0410, 4000},
        {0x041F, 5000},
        {0xFC1F, 5000},
        {0x0409, 0},
        {0x0411, 0},
        {0x0000, 0},
        {0x0413, 0},
        {0x0807 | 0x0400, 1000},
    };
    for (const auto& [id, offset] : cases) {
        SimLocale locale;
        locale.data().languageId = id;
        EXPECT_EQ(GetDefaultLanguageOffset(locale), offset) << std::hex << id;
    }
}

TEST(LocalizationTest, StoredLanguageWinsAndIsWrittenBack)
{
    struct Case {
        std::uint16_t device;
        std::optional<int> stored;
        int expected;
    };
    const Case cases[] = {
        {0x0410, std::nullopt, 4000}, // an Italian device starts in Italian
        {0x0411, std::nullopt, 0},    // a Japanese one in English
        {0x0407, 2000, 2000},         // a stored choice wins over the device
        {0x0407, 0, 0},
        {0x0407, 1234, 1000}, // a value that names no language would leave every text empty
        {0x0409, -1, 0},
    };
    for (const Case& c : cases) {
        SimDevice device;
        device.simLocale().data().languageId = c.device;
        CStorage storage(device.registry(), device.clock());
        if (c.stored)
            storage.WriteSetting(kSettingLanguage, *c.stored);
        EXPECT_EQ(LoadLanguageOffset(storage, device.locale()), c.expected);
        EXPECT_EQ(storage.ReadSetting(kSettingLanguage, -99), c.expected);
    }
}

TEST(LocalizationTest, TimePictureConversion)
{
    const std::pair<const char*, const char*> cases[] = {
        {"h:mm:ss tt", "%#I:%M:%S %p"},
        {"HH:mm", "%H:%M"},
        {"H:mm:ss", "%#H:%M:%S"},
        {"HH:mm:ss", "%H:%M:%S"},
        {"hh:mm:ss t", "%I:%M:%S %p"},
        {"tt h:mm:ss", "%p %#I:%M:%S"},
        {"H.mm.ss", "%#H.%M.%S"},
        {"m:s", "%#M:%#S"},
        // Longer runs are read as pairs from the left, as replacing "hh" before "h" does.
        {"hhh HHH mmm sss ttt", "%I%#I %H%#H %M%#M %S%#S %p%p"},
        {"HHHH", "%H%H"},
        // Quoted text stays as it stands, and a percent sign never starts a conversion.
        {"HH' h 'mm", "%H h %M"},
        {"HH 'h' mm 'min' ss 's'", "%H h %M min %S s"},
        {"HH 'h", "%H h"},
        {"H''mm", "%#H%M"},
        {"100% H", "100%% %#H"},
        {"%x H", "%%x %#H"},
        {"H時mm分ss秒", "%#H時%M分%S秒"},
        {"", ""},
    };
    for (const auto& [picture, expected] : cases)
        EXPECT_EQ(ConvertTimePicture(picture), expected) << picture;

    SimLocale locale;
    EXPECT_EQ(GetLocaleTimeFormat(locale), "%#I:%M:%S %p");
}

TEST(LocalizationTest, RuntimeTimeFormatting)
{
    struct Case {
        const char* format;
        LocalTime time;
        const char* expected;
    };
    const Case cases[] = {
        {"%#I:%M:%S %p", At(0, 30, 5), "12:30:05 AM"},
        {"%#I:%M:%S %p", At(12, 0, 0), "12:00:00 PM"},
        {"%#I:%M:%S %p", At(13, 5, 9), "1:05:09 PM"},
        {"%I:%M %p", At(23, 59, 59), "11:59 PM"},
        {"%I", At(11, 0, 0), "11"},
        {"%H:%M:%S", At(7, 3, 0), "07:03:00"},
        {"%#H:%#M:%#S", At(7, 3, 0), "7:3:0"},
        {"%#H", At(0, 0, 0), "0"},
        {"%H", At(0, 0, 0), "00"},
        {"%#p|%p", At(11, 59, 59), "AM|AM"},
        {"100%%", At(1, 2, 3), "100%"},
        {"%#H時%M分", At(9, 7, 0), "9時07分"},
        {"", At(1, 2, 3), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatRuntimeTime(c.format, c.time, "AM", "PM", 128), c.expected) << c.format;

    // The runtime library refuses what it does not know and fields out of range.
    for (const char* bad : {"%d", "%Y", "%", "%#", "H %", "%#x", "%E"})
        EXPECT_FALSE(FormatRuntimeTime(bad, At(1, 2, 3), "AM", "PM", 128)) << bad;
    for (const LocalTime& t : {At(24, 0, 0), At(-1, 0, 0), At(1, 60, 0), At(1, 0, 60)})
        EXPECT_FALSE(FormatRuntimeTime("%H", t, "AM", "PM", 128));
}

TEST(LocalizationTest, RuntimeTimeFormattingFailsWhenTheBufferIsTooSmall)
{
    // Eight characters and the terminating NUL.
    EXPECT_EQ(FormatRuntimeTime("%H:%M:%S", At(1, 2, 3), "", "", 9), "01:02:03");
    EXPECT_FALSE(FormatRuntimeTime("%H:%M:%S", At(1, 2, 3), "", "", 8));
    EXPECT_FALSE(FormatRuntimeTime("", At(1, 2, 3), "", "", 0));
    // Counted in UTF-16 code units: the clef needs two, the e with accent one.
    EXPECT_TRUE(FormatRuntimeTime("\xF0\x9D\x84\x9E\xC3\xA9", At(1, 2, 3), "", "", 4));
    EXPECT_FALSE(FormatRuntimeTime("\xF0\x9D\x84\x9E\xC3\xA9", At(1, 2, 3), "", "", 3));
}

// Whatever the device's time picture holds, the format made from it never asks the runtime
// formatting for something it cannot do.
TEST(LocalizationTest, EveryConvertedPictureCanBeFormatted)
{
    const std::string alphabet = "hHmstx' %:.#";
    std::mt19937 random(20261206);
    for (int n = 0; n < 3000; ++n) {
        std::string picture;
        const int length = static_cast<int>(random() % 16);
        for (int i = 0; i < length; ++i)
            picture += alphabet[random() % alphabet.size()];
        const std::string format = ConvertTimePicture(picture);
        EXPECT_TRUE(FormatRuntimeTime(format, At(13, 5, 9), "AM", "PM", 1024))
            << "picture \"" << picture << "\" gave \"" << format << "\"";
    }
}

TEST(LocalizationTest, LocaleTimeWithTheLocalesDesignators)
{
    SimLocale english;
    EXPECT_EQ(FormatLocaleTime(GetLocaleTimeFormat(english), At(13, 5, 9), english, 60),
              "1:05:09 PM");
    SimLocale german(SimLocale::german());
    EXPECT_EQ(FormatLocaleTime(GetLocaleTimeFormat(german), At(7, 30, 0), german, 60), "07:30:00");
    // German has no designators; a picture that asks for one still shows AM or PM.
    EXPECT_EQ(FormatLocaleTime("%#I %p", At(19, 0, 0), german, 60), "7 PM");
    SimLocale korean;
    korean.data().am = "오전";
    korean.data().pm = "오후";
    korean.data().timeFormat = "tt h:mm:ss";
    EXPECT_EQ(FormatLocaleTime(GetLocaleTimeFormat(korean), At(13, 5, 9), korean, 60),
              "오후 1:05:09");
    // A failed formatting is the empty text.
    EXPECT_EQ(FormatLocaleTime("%H:%M:%S", At(13, 5, 9), english, 5), "");
}
