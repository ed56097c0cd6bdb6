// Accuracy of the real clock's waits: requested against measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "platform/Clock.h"

namespace {

// Brackets each delayMs call with two readings of the monotonic clock and keeps the difference
// from the requested time in microseconds. The sorted list then gives the counters, so the figures
// include the small cost of the second time reading.
std::uint64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1'000'000'000u + std::uint64_t(ts.tv_nsec);
}

void RealClockDelay(benchmark::State& state) {
    koro::RealClock clock;
    const auto ms = unsigned(state.range(0));
    std::vector<double> overshootUs;
    for (auto _ : state) {
        std::uint64_t t0 = monotonicNs();
        clock.delayMs(ms);
        overshootUs.push_back(double(monotonicNs() - t0) / 1000.0 - ms * 1000.0);
    }
    std::sort(overshootUs.begin(), overshootUs.end());
    state.counters["overshoot_median_us"] = overshootUs[overshootUs.size() / 2];
    state.counters["overshoot_worst_us"] = overshootUs.back();
    // The smallest sample is negative only if a wait ended early: -3.5 is reported as 3.5, any
    // other case as 0.
    state.counters["undershoot_us"] = overshootUs.front() < 0 ? -overshootUs.front() : 0;
    state.counters["margin_us"] = double(clock.sleepMarginNs()) / 1000.0;
}
BENCHMARK(RealClockDelay)->Arg(1)->Arg(5)->Iterations(500)->Unit(benchmark::kMillisecond);

}  // namespace
