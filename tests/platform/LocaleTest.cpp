/*
 * Checks how the program learns its language and its date and time pictures on Linux, and how a
 * simulated device reads the same settings from a file. Language numbers come from environment
 * variables read through a callback. Time and date formats in Qt's notation are turned into the
 * platform's pictures by two static LinuxLocale functions. Real locale data then feeds
 * CDateFormatter and FormatLocaleTime to show what users would see.
 */
#include "core/DateFormatter.h"
#include "core/Localization.h"
#include "platform/common/LanguageId.h"
#include "platform/linux/LinuxLocale.h"
#include "platform/sim/SimDevice.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

using namespace quellor;

// The cases fix the precedence: LC_ALL over LC_MESSAGES over LANG, and a non-empty LANGUAGE list
// over all three unless the chosen locale is C, C.UTF-8 or POSIX. In LANGUAGE the first usable
// entry wins, so ':es_ES:de' skips the empty entry and matches es_ES.UTF-8 in LANG. Codeset and
// @modifier are dropped, letter case is ignored, and a language without a number gives 0.
TEST(LocaleTest, LanguageOfMessagesFromTheEnvironment)
{
    using Env = std::map<std::string, std::string>;
    const std::pair<Env, std::uint16_t> cases[] = {
        {{}, 0x0409},
        {{{"LANG", "de_DE.UTF-8"}}, 0x0407},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, 0x040C},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "it_IT"}}, 0x0410},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "tr:en"}}, 0x041F},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", ":es_ES:de"}}, 0x040A},
        {{{"LANG", "C"}, {"LANGUAGE", "tr"}}, 0x0409}, // LANGUAGE does not count in C
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "tr"}}, 0x0409},
        {{{"LC_ALL", ""}, {"LANG", "es_ES.UTF-8"}}, 0x040A}, // empty means unset
        {{{"LANG", "ja_JP.UTF-8"}}, 0x0411},
        {{{"LANG", "pt_BR.UTF-8@x"}}, 0x0416},
        {{{"LANG", "TR_tr"}}, 0x041F},
        {{{"LANG", "eo"}}, 0x0000}, // no number for Esperanto
        {{{"LANG", "POSIX"}}, 0x0409},
    };
    for (const auto& [env, expected] : cases) {
        // LanguageIdFromEnvironment sees variables only through this callback; a name absent from
        // the map returns nullptr, which the code treats like an unset variable.
        const auto id = LanguageIdFromEnvironment([&env](const char* name) -> const char* {
            const auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(id, expected) << (env.count("LANG") ? env.at("LANG") : "(no LANG)");
    }
}

// Uses the process environment itself: LC_ALL and LC_MESSAGES are cleared so LANG and LANGUAGE
// decide, and both name Italian, so the expected offset does not depend on which of them wins.
TEST(LocaleTest, LinuxDefaultLanguageFollowsTheEnvironment)
{
    test::Environment env;
    env.set("LC_ALL", std::nullopt);
    env.set("LC_MESSAGES", std::nullopt);
    env.set("LANG", "it_IT.UTF-8");
    env.set("LANGUAGE", "it");
    LinuxLocale locale;
    EXPECT_EQ(GetDefaultLanguageOffset(locale), 4000);
}

TEST(LocaleTest, TimePicturesFromQtFormats)
{
    struct Case {
        const char* shortFormat;
        const char* longFormat;
        const char* expected;
    };
    // When the short format has a plain separator, seconds follow minutes with that separator
    // ('H.mm' gives 'H.mm.ss'), AP or ap becomes tt, and h without am/pm becomes H. Otherwise the
    // long format is taken without its zone t and its milliseconds, and quoted literals are
    // rewritten so the spaces beside them sit inside the quotes. With both formats empty the
    // result is HH:mm:ss.
    const Case cases[] = {
        {"HH:mm", "HH:mm:ss t", "HH:mm:ss"},
        {"h:mm AP", "h:mm:ss AP t", "h:mm:ss tt"},
        {"h:mm\xE2\x80\xAF"
         "ap",
         "",
         "h:mm:ss\xE2\x80\xAF"
         "tt"},
        {"AP h:mm", "", "tt h:mm:ss"},
        {"H.mm", "", "H.mm.ss"},
        {"h:mm", "", "H:mm:ss"}, // without am/pm Qt's h is the hour of the day
        {"HH:mm:ss", "", "HH:mm:ss"},
        {"H:mm 'ч'.", "", "H:mm:ss ч."},
        // No plain separator: the long format without its time zone.
        {"HH 'h' mm", "HH 'h' mm 'min' ss 's' t", "HH' h 'mm' min 'ss' s'"},
        {"HHmm", "H:mm:ss (t)", "H:mm:ss"},
        {"HHmm", "t HH:mm:ss", "HH:mm:ss"},
        {"HHmm", "H\xE6\x99\x82mm\xE5\x88\x86ss\xE7\xA7\x92 t",
         "H\xE6\x99\x82mm\xE5\x88\x86ss\xE7\xA7\x92"},
        {"HHmm", "h:mm:ss.zzz AP t", "h:mm:ss tt"},
        {"", "", "HH:mm:ss"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinuxLocale::timePictureFromQt(c.shortFormat, c.longFormat), c.expected)
            << c.shortFormat << " / " << c.longFormat;
}

TEST(LocaleTest, DatePicturesFromQtFormats)
{
    // Quoted Qt text either keeps its quotes, widened to take in the spaces beside it, or loses
    // them, as with г. at the end. A doubled quote is dropped, and a lone y, which Qt treats as
    // plain text, comes out quoted.
    const std::pair<const char*, const char*> cases[] = {
        {"dd.MM.yy", "dd.MM.yy"},
        {"dddd, d 'de' MMMM 'de' yyyy", "dddd, d' de 'MMMM' de 'yyyy"},
        {"d.MM.yy 'г'.", "d.MM.yy г."},
        {"yyyy年M月d日", "yyyy年M月d日"},
        {"dd''MM", "ddMM"}, // a literal quote has no place in the platform's pictures
        {"y-M", "'y-'M"},   // a single y is literal text for Qt
    };
    for (const auto& [qt, expected] : cases)
        EXPECT_EQ(LinuxLocale::datePictureFromQt(qt), expected) << qt;
}

// What the file picker's Date column and the clocks show with the data of real locales.
TEST(LocaleTest, RealLocalesGiveSensibleDatesAndTimes)
{
    struct Case {
        const char* locale;
        const char* date;      // 6 December 2026 with the short date picture
        const char* afternoon; // 13:05:09 with the time format
        const char* morning;   // 07:30:00
    };
    // Every locale formats the same two times, so the rows differ only by locale data: en_US puts
    // the am/pm marker after the time, ko_KR before it, and fr_CA spells out its units.
    const Case cases[] = {
        {"de_DE", "06.12.26", "13:05:09", "07:30:00"},
        {"en_US", "12/6/26", "1:05:09 PM", "7:30:00 AM"},
        {"fr_FR", "06/12/2026", "13:05:09", "07:30:00"},
        {"es_ES", "6/12/26", "13:05:09", "7:30:00"},
        {"it_IT", "06/12/26", "13:05:09", "07:30:00"},
        {"tr_TR", "6.12.2026", "13:05:09", "07:30:00"},
        {"ja_JP", "2026/12/06", "13:05:09", "7:30:00"},
        {"ko_KR", "26. 12. 6.", "오후 1:05:09", "오전 7:30:00"},
        {"fr_CA", "2026-12-06", "13 h 05 min 09 s", "07 h 30 min 00 s"},
    };
    for (const Case& c : cases) {
        // Built from the locale name with 0 as the second argument. The day and month names below
        // use locales given an explicit language number.
        LinuxLocale locale(c.locale, 0);
        CDateFormatter formatter(locale);
        formatter.SetDate(OleDate::fromFields(2026, 12, 6, 13, 5, 9));
        EXPECT_EQ(formatter.Format(locale.shortDateFormat()), c.date) << c.locale;
        const std::string format = GetLocaleTimeFormat(locale);
        LocalTime t;
        t.hour = 13;
        t.minute = 5;
        t.second = 9;
        EXPECT_EQ(FormatLocaleTime(format, t, locale, 60), c.afternoon)
            << c.locale << " " << format;
        t.hour = 7;
        t.minute = 30;
        t.second = 0;
        EXPECT_EQ(FormatLocaleTime(format, t, locale, 60), c.morning) << c.locale << " " << format;
    }

    // Named days and months come from the locale's data, and the Turkish names need letters
    // outside ASCII.
    LinuxLocale german("de_DE", 0x0407);
    CDateFormatter formatter(german);
    formatter.SetDate(OleDate::fromFields(2026, 12, 6, 0, 0, 0));
    EXPECT_EQ(formatter.Format("dddd, d. MMMM yyyy"), "Sonntag, 6. Dezember 2026");
    LinuxLocale turkish("tr_TR", 0x041F);
    CDateFormatter tr(turkish);
    tr.SetDate(OleDate::fromFields(2026, 12, 7, 0, 0, 0));
    EXPECT_EQ(tr.Format("d MMMM yyyy dddd"), "7 Aralık 2026 Pazartesi");
}

// A folder-rooted device reads key=value lines from its file named locale. A CRLF ending is
// stripped from the value, a line without '=' is skipped, and a later 'language=x' that is no
// number leaves 0x0410 in place. dayName counts Sunday as 7 and gives an empty string past it, and
// a device without a folder reports 0x0409.
TEST(LocaleTest, SimulatedDeviceInAFolderReadsItsLocaleFile)
{
    test::TempDir dir;
    std::ofstream(dir.file("locale")) << "language=0x0410\ntimeFormat=HH:mm:ss\r\n"
                                         "shortDateFormat=dd/MM/yyyy\nnonsense\nlanguage=x\n";
    SimDevice device(dir.path());
    EXPECT_EQ(device.locale().defaultLanguageId(), 0x0410);
    EXPECT_EQ(device.locale().timeFormat(), "HH:mm:ss");
    EXPECT_EQ(device.locale().shortDateFormat(), "dd/MM/yyyy");
    EXPECT_EQ(device.locale().dayName(7, false), "Sunday");
    EXPECT_EQ(device.locale().dayName(8, false), "");

    SimDevice bare;
    EXPECT_EQ(bare.locale().defaultLanguageId(), 0x0409);
}
