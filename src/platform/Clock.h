#pragma once
// Time as the programs see it: millisecond delays of the chip routines, the short
// settle pause of the read path, and the time stamp of every register access.
#include <cstdint>

namespace koro {

class Clock {
public:
    virtual ~Clock() = default;
    virtual void delayMs(unsigned ms) = 0;
    virtual void delayUs(unsigned us) = 0;
    // Monotonic time in nanoseconds since the clock was made.
    virtual std::uint64_t nowNs() const = 0;
    // Called once per port register access; a virtual clock advances by the
    // access time of an ISA port so that chip models see time pass.
    virtual void onBusAccess() {}
};

// Advances at once: a 100 ms wait costs nothing, yet the chip models (which read
// the same clock) see the full 100 ms pass.
class VirtualClock final : public Clock {
public:
    static constexpr std::uint64_t busAccessNs = 1000;
    void delayMs(unsigned ms) override { now_ += std::uint64_t{ms} * 1'000'000; }
    void delayUs(unsigned us) override { now_ += std::uint64_t{us} * 1'000; }
    std::uint64_t nowNs() const override { return now_; }
    void onBusAccess() override { now_ += busAccessNs; }
    void advanceNs(std::uint64_t ns) { now_ += ns; }

private:
    std::uint64_t now_ = 0;
};

// The monotonic clock of the host. A wait is never shorter than asked: it sleeps
// until shortly before the deadline and waits out the rest.
class RealClock final : public Clock {
public:
    RealClock();
    void delayMs(unsigned ms) override;
    void delayUs(unsigned us) override;
    std::uint64_t nowNs() const override;

    // How long before a deadline the sleep ends; the rest is waited out on the clock.
    std::uint64_t sleepMarginNs() const { return marginNs_; }

private:
    void waitUntil(std::uint64_t deadlineNs);
    std::uint64_t origin_;
    std::uint64_t marginNs_;
};

}  // namespace koro
