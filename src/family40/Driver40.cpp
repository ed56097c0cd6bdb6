/*
 * Adapts the 40-pin chip routines to the ChipDriver interface. The driver holds no state of its
 * own: the chip operations pass the caller's Machine on to free functions in family40, and the
 * lock levels are translated on the way. Callers own the driver that the factory returns.
 */
#include "family40/Driver40.h"

#include "family40/Pins40.h"
#include "family40/Routines40.h"
#include "shell/Machine.h"

namespace koro {
namespace {

class Family40Driver final : public ChipDriver {
public:
    void setAccessSelectOff(Machine& m) override { family40::setAccessSelect(m, false); }
    // The VOK adapter cannot be identified; the program takes it as present.
    bool identifyAdapter(Machine&) override { return true; }
    void readRange(Machine& m, std::int32_t first, std::int32_t last,
                   std::int32_t bufferIndex) override {
        family40::readRange(m, first, last, bufferIndex);
    }
    std::int32_t compareRange(Machine& m, std::int32_t first, std::int32_t last,
                              std::int32_t bufferIndex) override {
        return family40::compareRange(m, first, last, bufferIndex);
    }
    // last is passed on, but the routine ignores it and checks from 0 to the top it works out
    // itself.
    bool blankCheck(Machine& m, std::int32_t& address, std::int32_t last) override {
        return family40::blankCheck(m, address, last);
    }
    std::int32_t programRange(Machine& m, std::int32_t first, std::int32_t last,
                              std::int32_t bufferIndex) override {
        return family40::programRange(m, first, last, bufferIndex);
    }
    void eraseChip(Machine& m) override { family40::eraseChip(m); }
    // Dialog levels 1..3 are lockChip levels 3..5: lock bit 1, bits 1-2, bits 1-3.
    void lock(Machine& m, int level) override {
        // The check comes before the narrowing to 8 bits: a level of 257 would otherwise wrap to 3
        // and program lock bit 1.
        if (level >= 1 && level <= 3) family40::lockChip(m, std::uint8_t(level + 2));
    }
    int lockLevels() const override { return 3; }
    bool readSignatureBytes(Machine& m, std::array<std::uint8_t, 3>& bytes) override {
        bytes = family40::readSignatureBytes(m);
        return true;
    }
    // Each level repeats the lower bits, so bit 1 gets three pulses, bit 2 two and bit 3 one.
    void autoProgramLock(Machine& m) override {
        for (std::uint8_t level = 3; level <= 5; ++level) family40::lockChip(m, level);
    }
};

}  // namespace

std::unique_ptr<ChipDriver> makeFamily40Driver() { return std::make_unique<Family40Driver>(); }

}  // namespace koro
