#include "platform/Clock.h"

#include <ctime>

namespace koro {
namespace {

std::uint64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1'000'000'000u + std::uint64_t(ts.tv_nsec);
}

// A sleep on a normal kernel overshoots by some tens of microseconds; the last
// stretch before the deadline is therefore waited out on the clock itself.
constexpr std::uint64_t spinMarginNs = 80'000;

}  // namespace

RealClock::RealClock() : origin_(monotonicNs()) {}

std::uint64_t RealClock::nowNs() const { return monotonicNs() - origin_; }

void RealClock::waitUntil(std::uint64_t deadlineNs) const {
    std::uint64_t absolute = deadlineNs + origin_;
    std::uint64_t now = monotonicNs();
    if (absolute > now + spinMarginNs) {
        std::uint64_t wake = absolute - spinMarginNs;
        timespec ts{};
        ts.tv_sec = time_t(wake / 1'000'000'000u);
        ts.tv_nsec = long(wake % 1'000'000'000u);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) != 0) {
        }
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
