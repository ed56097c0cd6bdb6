#include "platform/Clock.h"

#include <ctime>

namespace koro {
namespace {

std::uint64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1'000'000'000u + std::uint64_t(ts.tv_nsec);
}

// A sleep on a normal kernel wakes some tens of microseconds late. The sleep is
// therefore aimed a margin before the deadline and the rest waited out on the clock;
// the margin follows the lateness seen (a wait is never shorter than asked, and the
// spin stays as short as the kernel allows).
constexpr std::uint64_t startMarginNs = 100'000;
constexpr std::uint64_t minMarginNs = 20'000;
constexpr std::uint64_t maxMarginNs = 2'000'000;
constexpr std::uint64_t marginSlackNs = 15'000;

}  // namespace

RealClock::RealClock() : origin_(monotonicNs()), marginNs_(startMarginNs) {}

std::uint64_t RealClock::nowNs() const { return monotonicNs() - origin_; }

void RealClock::waitUntil(std::uint64_t deadlineNs) {
    const std::uint64_t absolute = deadlineNs + origin_;
    const std::uint64_t now = monotonicNs();
    if (absolute > now + marginNs_) {
        const std::uint64_t wake = absolute - marginNs_;
        timespec ts{};
        ts.tv_sec = time_t(wake / 1'000'000'000u);
        ts.tv_nsec = long(wake % 1'000'000'000u);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
        }
        // Lateness of this wake-up: grow the margin at once, shrink it slowly.
        const std::uint64_t late = monotonicNs() - wake;
        const std::uint64_t wanted = late + marginSlackNs;
        if (wanted > marginNs_) {
            marginNs_ = wanted < maxMarginNs ? wanted : maxMarginNs;
        } else {
            marginNs_ -= (marginNs_ - wanted) / 8;
        }
        if (marginNs_ < minMarginNs) marginNs_ = minMarginNs;
    }
    while (monotonicNs() < absolute) {
    }
}

void RealClock::delayMs(unsigned ms) {
    if (ms == 0) return;
    waitUntil(nowNs() + std::uint64_t{ms} * 1'000'000);
}

void RealClock::delayUs(unsigned us) {
    if (us == 0) return;
    waitUntil(nowNs() + std::uint64_t{us} * 1'000);
}

}  // namespace koro
