/*
 * Adapts the free routines of the 20-pin family to the ChipDriver interface the dialogs call. The
 * class holds no state; the machine is passed through on each call. Only locking adds logic here,
 * built from single lock-bit writes. readSignatureBytes is not overridden, so it reports false.
 */
#include "family20/Driver20.h"

#include "family20/Pins20.h"
#include "family20/Routines20.h"
#include "shell/Machine.h"

namespace koro {
namespace {

class Family20Driver final : public ChipDriver {
public:
    void setAccessSelectOff(Machine& m) override { family20::setAccessSelect(m, false); }
    bool identifyAdapter(Machine& m) override { return family20::identifyAdapter(m); }
    void readRange(Machine& m, std::int32_t first, std::int32_t last,
                   std::int32_t bufferIndex) override {
        family20::readRange(m, first, last, bufferIndex);
    }
    std::int32_t compareRange(Machine& m, std::int32_t first, std::int32_t last,
                              std::int32_t bufferIndex) override {
        return family20::compareRange(m, first, last, bufferIndex);
    }
    // The end address is dropped: it would only size a progress bar, and the check covers the
    // whole chip.
    bool blankCheck(Machine& m, std::int32_t& address, std::int32_t) override {
        return family20::blankCheck(m, address);
    }
    std::int32_t programRange(Machine& m, std::int32_t first, std::int32_t last,
                              std::int32_t bufferIndex) override {
        return family20::programRange(m, first, last, bufferIndex);
    }
    void eraseChip(Machine& m) override { family20::eraseChip(m); }
    // Level 1 sets lock bit 1 (no further programming); level 2 adds lock bit 2
    // (no verify either).
    void lock(Machine& m, int level) override {
        // A level outside 1 and 2 writes nothing. Level 2 writes both bits, bit 1 first.
        if (level < 1 || level > 2) return;
        family20::writeLockBit(m, family20::lockBit1Pattern);
        if (level == 2) family20::writeLockBit(m, family20::lockBit2Pattern);
    }
    int lockLevels() const override { return 2; }
    // Sets both lock bits, so it must follow the verify step.
    void autoProgramLock(Machine& m) override { lock(m, 2); }
};

}  // namespace

std::unique_ptr<ChipDriver> makeFamily20Driver() { return std::make_unique<Family20Driver>(); }

}  // namespace koro
