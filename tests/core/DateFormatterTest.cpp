/*
 * Tests OleDate, a count of days from 30 December 1899 with the time of day as its fraction, and
 * CDateFormatter, which writes a held date through a picture string using names from a SimLocale.
 * The OleDate tests check known counts in both directions. They also check that fields or counts
 * outside years 100 to 9999, or that do not round-trip, are invalid, and that whole-second counts
 * survive the trip through fields. The fixture builds a fresh formatter per call over its
 * m_locale, so locale edits made inside a test reach the next Format call.
 */
#include "core/DateFormatter.h"
#include "core/OleDate.h"
#include "platform/sim/SimLocale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace quellor;

TEST(OleDateTest, DayCountsOfKnownDates)
{
    struct Case {
        int y, mo, d, h, mi, s;
        double days;
    };
    // Worked number: 1 January 2000 at noon is 36526 whole days plus half a day, so 36526.5. The
    // last row is the largest valid instant: 2958465 days plus 86399/86400 of a day for 23:59:59.
    const Case cases[] = {
        {1899, 12, 30, 0, 0, 0, 0.0},
        {1899, 12, 30, 18, 0, 0, 0.75},
        {1900, 1, 1, 0, 0, 0, 2.0},
        {2000, 1, 1, 12, 0, 0, 36526.5},
        {1899, 12, 29, 6, 0, 0, -1.25}, // before day 0 the fraction still counts forward
        {1800, 1, 1, 0, 0, 0, -36522.0},
        {100, 1, 1, 0, 0, 0, -657434.0},
        {9999, 12, 31, 23, 59, 59, 2958465.0 + 86399.0 / 86400.0},
    };
    for (const Case& c : cases) {
        // Each row is checked both ways: fields to count within 1e-9, then the count back to all
        // six fields, compared as tuples so one failure prints them together.
        const OleDate date = OleDate::fromFields(c.y, c.mo, c.d, c.h, c.mi, c.s);
        ASSERT_TRUE(date.isValid()) << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_NEAR(date.dayCount(), c.days, 1e-9) << c.y << "-" << c.mo << "-" << c.d;
        const OleDate::Fields f = OleDate::fromDayCount(c.days).fields();
        EXPECT_EQ(std::tie(f.year, f.month, f.day, f.hour, f.minute, f.second),
                  std::tie(c.y, c.mo, c.d, c.h, c.mi, c.s))
            << c.days;
    }
    // 6 December 2026 is day 340 of its year: 334 days in January to November of a non-leap year,
    // plus 6. dayOfWeek counts Sunday as 0, which is why Saturday is 6 below.
    const OleDate::Fields f = OleDate::fromFields(2026, 12, 6, 0, 0, 0).fields();
    EXPECT_EQ(f.dayOfWeek, 0); // a Sunday
    EXPECT_EQ(f.dayOfYear, 340);
    EXPECT_EQ(OleDate().fields().dayOfWeek, 6); // 30 December 1899 was a Saturday
    EXPECT_TRUE(OleDate().isValid());
}

TEST(OleDateTest, FieldsThatDoNotSurviveTheRoundTripAreInvalid)
{
    struct Case {
        int y, mo, d, h, mi, s;
    };
    // 2026 and 1900 are not leap years, since 1900 is divisible by 100 but not by 400. Hours,
    // minutes and seconds must stay below 24, 60 and 60. Years 99 and 10000 lie outside the range,
    // and the largest int year must be rejected rather than wrap.
    const Case cases[] = {
        {2026, 2, 29, 0, 0, 0},
        {2026, 4, 31, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0},
        {2026, 1, 1, 24, 0, 0},
        {2026, 1, 1, 0, 60, 0},
        {2026, 1, 1, 0, 0, 60},
        {2026, 0, 1, 0, 0, 0},
        {2026, 13, 1, 0, 0, 0},
        {2026, 1, 0, 0, 0, 0},
        {99, 12, 31, 0, 0, 0},
        {10000, 1, 1, 0, 0, 0},
        {2026, 1, 1, -1, 0, 0},
        {std::numeric_limits<int>::max(), 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(OleDate::fromFields(c.y, c.mo, c.d, c.h, c.mi, c.s).isValid())
            << c.y << "-" << c.mo << "-" << c.d << " " << c.h << ":" << c.mi << ":" << c.s;
    // 2024 is a leap year, so its 29 February at 23:59:59 is accepted, the counterpart to the 2026
    // and 1900 rows.
    EXPECT_TRUE(OleDate::fromFields(2024, 2, 29, 23, 59, 59).isValid());

    // -657435 is one day before 1 January 100 (-657434), and 2958466 is one day past 31 December
    // 9999.
    for (const double days :
         {-657435.0, 2958466.0, std::nan(""), std::numeric_limits<double>::infinity(), -1e300})
        EXPECT_FALSE(OleDate::fromDayCount(days).isValid()) << days;
}

TEST(OleDateTest, DayCountsSurviveTheRoundTripOnBothSidesOfDayZero)
{
    for (double days = -800.0; days < 800.0; days += 0.123456) {
        // Fields hold only whole seconds, so each value is first rounded to a whole second;
        // otherwise a value between two seconds could not come back equal.
        const double seconds = std::round(days * 86400.0);
        const double value = seconds / 86400.0;
        const OleDate::Fields f = OleDate::fromDayCount(value).fields();
        const OleDate back =
            OleDate::fromFields(f.year, f.month, f.day, f.hour, f.minute, f.second);
        ASSERT_TRUE(back.isValid()) << value;
        // The same instant: days before day 0 have their fraction the other way round.
        const auto instant = [](double v) {
            // Worked number: -1.25 gives -86400 + 0.25 * 86400 = -64800 seconds.
            const double whole = std::trunc(v);
            return whole * 86400.0 + std::fabs(v - whole) * 86400.0;
        };
        // Half a second of tolerance, so a round trip that gained or lost one whole second fails.
        EXPECT_NEAR(instant(back.dayCount()), instant(value), 0.5) << value;
    }
}

class DateFormatterTest : public ::testing::Test {
protected:
    // The date comes from fields; invalid fields leave the formatter at its default day 0, as
    // InvalidDateLeavesTheHeldOne shows.
    std::string Format(std::string_view picture, int y, int mo, int d, int h = 0, int mi = 0,
                       int s = 0)
    {
        // Made per call, so edits to m_locale.data() between calls, as in
        // HourTokensAndDesignators, are seen by the next Format.
        CDateFormatter formatter(m_locale);
        formatter.SetDate(OleDate::fromFields(y, mo, d, h, mi, s));
        return formatter.Format(picture);
    }
    SimLocale m_locale;
};

TEST_F(DateFormatterTest, TokensAndLiterals)
{
    const std::pair<const char*, const char*> cases[] = {
        {"dd.MM.yyyy", "06.12.2026"},
        {"M/d/yy", "12/6/26"},
        {"yyyy. MM. dd.", "2026. 12. 06."}, // literal text at the end is kept
        {"dddd, MMMM d", "Sunday, December 6"},
        {"ddd MMM", "Sun Dec"},
        {"y q w ww", "2026 4 49 49"},
        {"'d'd", "d6"},
        {"dd''MM''''", "0612"}, // two quotes in a row write nothing
        {"dd 'de' MMMM", "06 de December"},
        {"dd 'de", "06 de"}, // an unbalanced quote keeps its text
        {"D Y x", "D Y x"},  // letters not listed are literal text
        {"yyyy年M月d日", "2026年12月6日"},
        {"g gg ggggg", "  "},
        {"yyy|yyyyy|ddddd|MMMMM|qq|www|hhh|HHH|mmm|sss|ttt",
         "???|???|???|???|???|???|???|???|???|???|???"},
        {"", ""},
    };
    for (const auto& [picture, expected] : cases)
        EXPECT_EQ(Format(picture, 2026, 12, 6, 13, 5, 9), expected) << picture;
}

TEST_F(DateFormatterTest, HourTokensAndDesignators)
{
    // Hour 0 on the 12-hour clock is written as 12, and t writes only the first character of the
    // designator.
    EXPECT_EQ(Format("h:mm t", 2026, 12, 6, 0, 30), "12:30 A");
    EXPECT_EQ(Format("hh:mm", 2026, 12, 6, 13, 5), "01:05");
    EXPECT_EQ(Format("h:mm:ss tt", 2026, 12, 6, 12, 0, 7), "12:00:07 PM");
    EXPECT_EQ(Format("H:m:s|HH:mm:ss", 2026, 12, 6, 7, 3, 4), "7:3:4|07:03:04");
    m_locale.data().am = "午前";
    EXPECT_EQ(Format("t|tt", 2026, 12, 6, 9), "午|午前"); // the first character, not byte
    // An empty designator makes t write nothing, so the brackets end up adjacent.
    m_locale.data().am = "";
    EXPECT_EQ(Format("[t]", 2026, 12, 6, 9), "[]");
}

TEST_F(DateFormatterTest, NamesComeFromTheLocale)
{
    // A separate formatter over its own locale; the fixture's m_locale plays no part here.
    SimLocale german(SimLocale::german());
    CDateFormatter formatter(german);
    formatter.SetDate(OleDate::fromFields(2026, 12, 6, 0, 0, 0));
    EXPECT_EQ(formatter.Format("d. MMMM yyyy"), "6. Dezember 2026");
    EXPECT_EQ(formatter.Format("dddd, ddd"), "Sonntag, So"); // Sunday is the seventh name
    formatter.SetDate(OleDate::fromFields(2026, 3, 2, 0, 0, 0));
    // 2 March 2026 is a Monday; MMM writes the abbreviated month name.
    EXPECT_EQ(formatter.Format("dddd, d. MMM"), "Montag, 2. Mär"); // Monday the first

    // A default LocaleData with only December's long name set; dd and the quoted "de" need no
    // other name.
    LocaleData spanish;
    spanish.monthNames[11] = "diciembre";
    SimLocale locale(spanish);
    CDateFormatter es(locale);
    es.SetDate(OleDate::fromFields(2026, 12, 6, 0, 0, 0));
    EXPECT_EQ(es.Format("dd 'de' MMMM"), "06 de diciembre");
}

TEST_F(DateFormatterTest, WeekOfYearStartsWithTheWeekOfFirstJanuary)
{
    // 1 January 2026 is a Thursday; weeks begin on Monday.
    EXPECT_EQ(Format("ww", 2026, 1, 1), "01");
    // Sunday 4 January still belongs to week 1, which began on Thursday; Monday 5 January starts
    // week 2.
    EXPECT_EQ(Format("w", 2026, 1, 4), "1");
    EXPECT_EQ(Format("w", 2026, 1, 5), "2");
    // 31 December 2026 is a Thursday; week 2 starts on 5 January, and 51 more Mondays bring Monday
    // 28 December to week 53.
    EXPECT_EQ(Format("w", 2026, 12, 31), "53");
    // 1 January 2024 is a Monday.
    EXPECT_EQ(Format("w", 2024, 1, 7), "1");
    EXPECT_EQ(Format("w", 2024, 1, 8), "2");
}

TEST_F(DateFormatterTest, InvalidDateLeavesTheHeldOne)
{
    CDateFormatter formatter(m_locale);
    // A new formatter holds day 0, so it writes 30 December 1899 at midnight.
    EXPECT_EQ(formatter.Format("yyyy-MM-dd HH:mm:ss"), "1899-12-30 00:00:00");
    formatter.SetDate(OleDate::fromFields(2026, 12, 6, 8, 0, 0));
    // Both the impossible 30 February and the day count far past 9999 are invalid, and SetDate
    // ignores each, keeping 6 December 08:00.
    formatter.SetDate(OleDate::fromFields(2026, 2, 30, 8, 0, 0));
    formatter.SetDate(OleDate::fromDayCount(1e12));
    EXPECT_EQ(formatter.Format("yyyy-MM-dd HH:mm"), "2026-12-06 08:00");
    // For years below 1000, y writes the year unpadded, yy its last two digits, and yyyy pads it
    // to four.
    EXPECT_EQ(Format("y|yy|yyyy", 105, 3, 1), "105|05|0105");
}

// Pictures that a careless reader would run past its buffers with. The output grows: nothing
// is cut, nothing overflows.
TEST_F(DateFormatterTest, AnyPictureIsReadSafely)
{
    CDateFormatter formatter(m_locale);
    formatter.SetDate(OleDate::fromFields(2026, 12, 6, 13, 5, 9));

    EXPECT_EQ(formatter.Format(std::string(100000, 'd')), "???");
    // 9999 quotes make 4999 empty pairs and one lone quote with nothing after it, so the output is
    // empty.
    EXPECT_EQ(formatter.Format(std::string(9999, '\'')), "");
    EXPECT_EQ(formatter.Format("'" + std::string(5000, 'x')), std::string(5000, 'x'));
    EXPECT_EQ(formatter.Format(std::string(5000, '-') + "d"), std::string(5000, '-') + "6");

    std::string repeated;
    for (int i = 0; i < 1000; ++i)
        repeated += "dd.MM.yyyy ";
    // Each repetition writes "06.12.2026 ", 11 characters, and 1000 of them make 11000.
    EXPECT_EQ(formatter.Format(repeated).size(), 11000u);

    std::string everyLetter;
    for (char c = 'A'; c <= 'Z'; ++c)
        everyLetter += std::string{c, ' ', static_cast<char>(c + 32), ' '};
    EXPECT_EQ(formatter.Format(everyLetter),
              "A a B b C c D 6 E e F f G  13 1 I i J j K k L l 12 5 N n O o P p Q 4 R r S 9 "
              "T P U u V v W 49 X x Y 2026 Z z ");

    // A NUL is literal text; after the quote (byte 39) every byte is written as it stands.
    std::string everyByte("\0d", 2);
    std::string high;
    for (int b = 1; b < 256; ++b) {
        everyByte += static_cast<char>(b);
        if (b >= 128)
            high += static_cast<char>(b);
    }
    const std::string out = formatter.Format(everyByte);
    EXPECT_EQ(out.substr(0, 2), std::string("\0"
                                            "6",
                                            2));
    // Guards the subtraction below, so it cannot wrap when the output is shorter than high.
    ASSERT_GE(out.size(), high.size());
    EXPECT_EQ(out.substr(out.size() - high.size()), high);
}
