#pragma once
// A clock that passes every wait to another clock and adds up what was asked: the
// fixed waits of a run, from which its protocol minimum follows.
#include <cstdint>

#include "platform/Clock.h"

namespace koro {

class TallyClock final : public Clock {
public:
    explicit TallyClock(Clock& inner) : inner_(inner) {}
    void delayMs(unsigned ms) override {
        requestedNs_ += std::uint64_t{ms} * 1'000'000;
        inner_.delayMs(ms);
    }
    void delayUs(unsigned us) override {
        requestedNs_ += std::uint64_t{us} * 1'000;
        inner_.delayUs(us);
    }
    std::uint64_t nowNs() const override { return inner_.nowNs(); }
    void onBusAccess() override {
        ++accesses_;
        inner_.onBusAccess();
    }
    std::uint64_t requestedWaitNs() const { return requestedNs_; }
    std::uint64_t busAccesses() const { return accesses_; }
    void reset() {
        requestedNs_ = 0;
        accesses_ = 0;
    }

private:
    Clock& inner_;
    std::uint64_t requestedNs_ = 0;
    std::uint64_t accesses_ = 0;
};

}  // namespace koro
