#include "family40/Pins40.h"

#include <array>

#include "adapter/Bus.h"
#include "shell/Machine.h"

namespace koro::family40 {
namespace {

struct ModeChange {
    std::uint8_t and1, or1, and3, or3;
};

// Latch 1 carries P3.7 (bit 0) and P3.6 (bit 2), latch 3 P2.6 (bit 4) and P2.7 (bit 6).
constexpr std::array<ModeChange, 8> modeChanges{{
    {0xFF, 0x05, 0xEF, 0x40},  // write code data: P2.6 L, P2.7 H, P3.6 H, P3.7 H
    {0xFF, 0x05, 0xAF, 0x00},  // read code data:  L L H H
    {0xFB, 0x01, 0xEF, 0x40},  // no chip mode:    L H L H
    {0xFF, 0x05, 0xFF, 0x50},  // write lock bit 1: H H H H
    {0xFA, 0x00, 0xFF, 0x50},  // write lock bit 2: H H L L
    {0xFE, 0x04, 0xBF, 0x10},  // write lock bit 3: H L H L
    {0xFA, 0x00, 0xBF, 0x10},  // chip erase:       H L L L
    {0xFA, 0x00, 0xAF, 0x00},  // read signature:   L L L L
}};

}  // namespace

void setAccessSelect(Machine& m, bool on) {
    if (on) {
        updateLatch(m, 3, 0xDF, 0x00);
    } else {
        updateLatch(m, 3, 0xFF, 0x20);
    }
}

void setChipMode(Machine& m, std::uint8_t mode) {
    if (mode >= modeChanges.size()) return;
    const ModeChange& c = modeChanges[mode];
    updateLatch(m, 1, c.and1, c.or1);
    updateLatch(m, 3, c.and3, c.or3);
}

void setProg(Machine& m, bool high) {
    if (high) {
        updateLatch(m, 1, 0xFF, 0x80);
    } else {
        updateLatch(m, 1, 0x7F, 0x00);
    }
}

void switchVpp(Machine& m, std::uint8_t on) {
    if (on == 1) {
        updateLatch(m, 1, 0xBF, 0x00);
    } else {
        updateLatch(m, 1, 0xFF, 0x50);
    }
}

void setP27(Machine& m, bool high) {
    if (high) {
        updateLatch(m, 3, 0xFF, 0x40);
    } else {
        updateLatch(m, 3, 0xBF, 0x00);
    }
}

void setAddress(Machine& m, std::uint16_t address) {
    writeLatch(m, 2, std::uint8_t(address & 0xFF));
    // Bits 0-3 take A8-A11; bits 4-7 keep their level only where A12-A15 are 1.
    const auto high = std::uint8_t(address >> 8);
    auto& shadow3 = m.state.latchShadow[3];
    shadow3 = std::uint8_t((shadow3 | 0x0F) & high);
    writeLatch(m, 3, shadow3);
    if ((address & 0x1000) != 0) updateLatch(m, 1, 0xFD, 0x00);
}

void raiseAddressLine12(Machine& m) { updateLatch(m, 1, 0xFF, 0x02); }

std::uint8_t readCodeByte(Machine& m) {
    setP27(m, false);
    const std::uint8_t byte = readAdapterByte(m);
    setP27(m, true);
    return byte;
}

}  // namespace koro::family40
