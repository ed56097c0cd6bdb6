/*
 * Drives the lines of the 20-pin socket through the adapter latches. Several lines share a latch,
 * so a change keeps the other bits through masks or the shadow copy. beginChipAccess sets the
 * supplies, resets the chip's address counter and steps it to the start address; endChipAccess
 * takes the lines back down. identifyAdapter needs neither.
 */
#include "family20/Pins20.h"

#include <string>

#include "adapter/Bus.h"
#include "shell/Machine.h"

namespace koro::family20 {
namespace {

void storeLatch(Machine& m, std::uint8_t latch, std::uint8_t value) {
    m.state.latchShadow[latch] = value;
    writeLatch(m, latch, value);
}

}  // namespace

// Access select is active low: bit 1 of latch 1 is cleared to switch it on.
void setAccessSelect(Machine& m, bool on) {
    if (on) {
        updateLatch(m, 1, 0xFD, 0x00);
    } else {
        updateLatch(m, 1, 0xFF, 0x02);
    }
}

void setRstVpp(Machine& m, std::uint8_t volts) {
    switch (volts) {
        case 0:
            // The 12 V switch goes off first, before the logic level drops.
            updateLatch(m, 4, 0xFF, 0x01);
            updateLatch(m, 1, 0xF7, 0x00);
            break;
        case 5:
            updateLatch(m, 4, 0xFF, 0x01);
            updateLatch(m, 1, 0xFF, 0x08);
            break;
        case 12:
            // The 12 V switch first, then the logic level that lets it through.
            updateLatch(m, 4, 0xFE, 0x00);
            updateLatch(m, 1, 0xFF, 0x08);
            break;
        default:
            break;
    }
}

void setProg(Machine& m, bool high) {
    if (high) {
        updateLatch(m, 2, 0xFF, 0x08);
    } else {
        updateLatch(m, 2, 0xF7, 0x00);
    }
}

void setP34(Machine& m, bool high) {
    if (high) {
        updateLatch(m, 2, 0xFF, 0x20);
    } else {
        updateLatch(m, 2, 0xDF, 0x00);
    }
}

// The high nibble comes from the pattern; low bits survive only where the pattern has ones. Shadow
// 2B with pattern 5F gives FB & 5F = 5B. Bit 5 is the P34 line, so an earlier setP34 is
// overridden.
void setModePins(Machine& m, std::uint8_t pattern) {
    storeLatch(m, 2, std::uint8_t((m.state.latchShadow[2] | 0xF0) & pattern));
}

// Each pulse ends low; a zero or negative count gives none.
void pulseXtal1(Machine& m, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        updateLatch(m, 1, 0xFF, 0x01);
        updateLatch(m, 1, 0xFE, 0x00);
    }
}

void setXtal1Low(Machine& m) { updateLatch(m, 1, 0xFE, 0x00); }

void beginChipAccess(Machine& m, std::int32_t startAddress, std::uint8_t pattern) {
    selectVccLevel(m, 5);
    selectVppLevel(m, 12);
    disableDataDrive(m);
    disableTarget(m);
    setRstVpp(m, 0);
    setXtal1Low(m);
    setAccessSelect(m, true);
    m.clock.delayMs(30);
    // RST rises to 5 V: the chip's address counter starts at 0.
    setRstVpp(m, 5);
    enableTarget(m);
    setProg(m, true);
    setModePins(m, pattern);
    // Each pulse moves the counter on by one address, so a start of 0010 hex takes 16 pulses.
    if (startAddress > 0) pulseXtal1(m, startAddress);
    m.clock.delayMs(5);
}

void endChipAccess(Machine& m) {
    setProg(m, true);
    setRstVpp(m, 0);
    setXtal1Low(m);
    disableTarget(m);
    disableDataDrive(m);
    setAccessSelect(m, false);
}

bool identifyAdapter(Machine& m) {
    static constexpr char digits[] = "0123456789ABCDEF";
    selectVccLevel(m, 5);
    setAccessSelect(m, false);
    updateLatch(m, 3, 0x9F, 0x00);
    setXtal1Low(m);
    enableTarget(m);
    disableDataDrive(m);
    std::string text;
    for (std::uint8_t k = 0; k < 8; ++k) {
        // Bits 5-7 of latch 2 select nibble k; bits 0-4 keep their values.
        storeLatch(m, 2, std::uint8_t((m.state.latchShadow[2] | 0xE0) & ((k << 5) | 0x1F)));
        updateLatch(m, 3, 0x9F, 0x00);
        // Nibble 0 becomes the leftmost of the eight digits.
        text += digits[readAdapterByte(m) & 0x0F];
    }
    updateLatch(m, 3, 0xFF, 0x60);
    disableTarget(m);
    // Stored even when it does not match the expected identity.
    m.state.adapterId = text;
    return text == expectedAdapterId;
}

}  // namespace koro::family20
