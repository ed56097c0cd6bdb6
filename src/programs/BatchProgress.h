#pragma once
// Progress of a batch operation. The chip routines draw their progress bar as blocks
// on the console of a screen that nobody shows; the batch mode counts those blocks
// while the routine runs and draws a bar with percent and time left on stderr. The
// routine is looked at between register accesses, through the clock the port uses.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/Clock.h"

namespace koro {

struct Machine;

// Forwards to the clock it wraps; every so many bus accesses and at every wait it
// calls the watcher, when one is set.
class WatchedClock final : public Clock {
public:
    class Watcher {
    public:
        virtual ~Watcher() = default;
        virtual void tick() = 0;
    };

    explicit WatchedClock(Clock& inner) : inner_(inner) {}
    void delayMs(unsigned ms) override {
        inner_.delayMs(ms);
        notify();
    }
    void delayUs(unsigned us) override { inner_.delayUs(us); }
    std::uint64_t nowNs() const override { return inner_.nowNs(); }
    void onBusAccess() override {
        inner_.onBusAccess();
        if (++accesses_ % 2048 == 0) notify();
    }
    void setWatcher(Watcher* watcher) { watcher_ = watcher; }

private:
    void notify() {
        if (watcher_) watcher_->tick();
    }
    Clock& inner_;
    Watcher* watcher_ = nullptr;
    std::uint64_t accesses_ = 0;
};

// One bar for one chip routine. Construct it before the routine (it clears the row
// the routine draws on), destroy it after.
class ProgressBar final : public WatchedClock::Watcher {
public:
    // clock may be null (no progress anywhere); out null draws nothing.
    ProgressBar(Machine& m, WatchedClock* clock, std::FILE* out, std::string_view label,
                int totalBlocks);
    ~ProgressBar() override;
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void tick() override;
    // Blocks the routine has drawn so far.
    int blocksDrawn() const;

private:
    void draw(bool final);

    Machine& m_;
    WatchedClock* clock_;
    std::FILE* out_;
    std::string label_;
    int total_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastDrawn_;
};

// The bar text: label, 30 cells, percent and time left, e.g.
// "program [#############.................]  43%  0:07 left".
std::string progressLine(std::string_view label, int permille, double secondsLeft, bool known);

}  // namespace koro
