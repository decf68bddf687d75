#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace quellor::bench {

inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The figures of a benchmark that times a subject and its anchor in the same rounds: both
// medians in milliseconds and the ratio of the subject's to the anchor's.
inline void ReportPaired(benchmark::State& state, const std::vector<double>& subjects,
                         const std::vector<double>& anchors)
{
    const double subject = Median(subjects), anchor = Median(anchors);
    state.counters["median_ms"] = subject * 1e3;
    state.counters["anchor_ms"] = anchor * 1e3;
    state.counters["ratio"] = anchor > 0 ? subject / anchor : 0;
}

} // namespace quellor::bench
