// Date formatting for the file picker's Date column: one file date per listed file, from its
// last-write time to the text of the short date picture.

#include "core/DateFormatter.h"
#include "core/OleDate.h"
#include "core/TimeArithmetic.h"
#include "platform/linux/LinuxLocale.h"
#include "platform/sim/SimLocale.h"

#include <benchmark/benchmark.h>

using namespace quellor;

namespace {

// The whole way of one file: local calendar fields of its time, the day count, the text.
void FormatFileDate(benchmark::State& state, const ILocale& locale, const std::string& picture)
{
    CDateFormatter formatter(locale);
    TimePoint fileTime = 1781600000; // mid-2026
    std::size_t bytes = 0;
    for (auto _ : state) {
        const LocalTime t = BreakDownLocal(fileTime);
        formatter.SetDate(OleDate::fromFields(t.year, t.month, t.day, t.hour, t.minute, t.second));
        bytes += formatter.Format(picture).size();
        fileTime += 86400 + 17; // another file, another day
    }
    benchmark::DoNotOptimize(bytes);
}

void BM_FileDateShortPicture(benchmark::State& state)
{
    SimLocale locale(SimLocale::german());
    FormatFileDate(state, locale, "dd.MM.yyyy");
}
BENCHMARK(BM_FileDateShortPicture);

void BM_FileDateUsPicture(benchmark::State& state)
{
    SimLocale locale;
    FormatFileDate(state, locale, "M/d/yy");
}
BENCHMARK(BM_FileDateUsPicture);

// With a month name from the real locale data.
void BM_FileDateMonthNamePicture(benchmark::State& state)
{
    LinuxLocale locale("de_DE", 0x0407);
    FormatFileDate(state, locale, "d. MMM yyyy");
}
BENCHMARK(BM_FileDateMonthNamePicture);

// The formatting alone, for a date already set.
void BM_FormatShortPictureOnly(benchmark::State& state)
{
    SimLocale locale(SimLocale::german());
    CDateFormatter formatter(locale);
    formatter.SetDate(OleDate::fromFields(2026, 12, 6, 13, 5, 9));
    for (auto _ : state)
        benchmark::DoNotOptimize(formatter.Format("dd.MM.yyyy").data());
}
BENCHMARK(BM_FormatShortPictureOnly);

} // namespace
