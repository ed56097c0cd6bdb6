// The routines that change the chip: byte and range programming, erase, lock bits.
#include <array>
#include <optional>

#include "adapter/Bus.h"
#include "family40/Pins40.h"
#include "family40/Progress40.h"
#include "family40/Routines40.h"
#include "screen/Primitives.h"
#include "shell/Machine.h"

namespace koro::family40 {
namespace {

constexpr std::uint8_t maxPulseMs = 70;
// Reads of the programmed byte, 1 ms apart, until it reads back as written: while
// the chip's write cycle runs it answers with bit 7 inverted.
constexpr int verifyReads = 20;

void pulseProg(Machine& m, unsigned widthMs) {
    setProg(m, false);
    m.clock.delayMs(widthMs);
    setProg(m, true);
}

}  // namespace

bool programByte(Machine& m, std::uint8_t data, std::uint8_t pulseMs) {
    setChipMode(m, chipMode::writeCode);
    writeLatch(m, 5, data);
    enableDataDrive(m);
    pulseProg(m, pulseMs);
    switchVpp(m, 0);
    disableDataDrive(m);
    bool ok = false;
    for (int read = 0; read < verifyReads && !ok; ++read) {
        m.clock.delayMs(1);
        ok = readCodeByte(m) == data;
    }
    return ok;
}

std::int32_t programRange(Machine& m, std::int32_t first, std::int32_t last,
                          std::int32_t bufferIndex) {
    const RangeRequest r = trimRange(m, first, last, bufferIndex);
    if (r.refused) return first;
    const std::uint8_t volts = readSignature(m);
    m.clock.delayMs(100);
    ProgressBar bar(m, 16, r.barCount, false, ProgressBar::Order::countThenDraw);
    Console& c = m.console;
    c.textBackground(7);
    c.gotoXY(15, c.whereY());
    c.textColor(14);
    hideCursor(m);
    switchVpp(m, 0);
    enableTarget(m);
    setAccessSelect(m, true);
    setProg(m, true);
    setChipMode(m, chipMode::writeCode);

    // The width only grows within a run: the next byte starts where the last one ended.
    std::uint8_t width = 1;
    std::optional<std::int32_t> failed;
    std::int32_t index = r.bufferIndex;
    for (std::int32_t a = r.first; a <= r.last && !failed; ++a) {
        switchVpp(m, volts == 5 ? 0 : 1);
        setAddress(m, std::uint16_t(a));
        const std::uint8_t byte = m.buffer.get(index);
        if (byte != 0xFF) {
            bool ok = programByte(m, byte, width);
            while (!ok && width < maxPulseMs) {
                ++width;
                switchVpp(m, 1);
                setAddress(m, std::uint16_t(a));
                ok = programByte(m, byte, width);
            }
            if (!ok) failed = a;
            raiseAddressLine12(m);
        }
        ++index;
        bar.step();
    }
    bar.finish();
    raiseAddressLine12(m);
    switchVpp(m, 0);
    setAccessSelect(m, false);
    disableTarget(m);
    return failed ? *failed : m.noResult();
}

void eraseChip(Machine& m) {
    setAccessSelect(m, true);
    enableTarget(m);
    setProg(m, true);
    setChipMode(m, chipMode::chipErase);
    switchVpp(m, 1);
    pulseProg(m, 10);
    switchVpp(m, 0);
    setAccessSelect(m, false);
    disableTarget(m);
}

void lockChip(Machine& m, std::uint8_t level) {
    setAccessSelect(m, true);
    enableTarget(m);
    setProg(m, true);
    switchVpp(m, 1);
    // Level 3 programs lock bit 1, level 4 bits 1 and 2, level 5 bits 1, 2 and 3.
    constexpr std::array<std::uint8_t, 3> lockModes{chipMode::writeLock1, chipMode::writeLock2,
                                                    chipMode::writeLock3};
    const int bits = level >= 3 && level <= 5 ? level - 2 : 0;
    for (int i = 0; i < bits; ++i) {
        setChipMode(m, lockModes[std::size_t(i)]);
        pulseProg(m, 5);
    }
    switchVpp(m, 0);
    setAccessSelect(m, false);
    disableTarget(m);
}

}  // namespace koro::family40
