/*
 * Reads, compares, programs, blank-checks, erases and locks a chip that is addressed only by its
 * own counter. The range routines open the access, handle one byte per counter step and close the
 * access, so loop address, buffer index and chip counter must move together. Pulses only move the
 * counter on; going back takes a new beginChipAccess. A programmed byte is checked through the
 * same read as in the other routines, at the address where the counter stands.
 */
#include "family20/Routines20.h"

#include "adapter/Bus.h"
#include "family20/Pins20.h"
#include "screen/Primitives.h"
#include "shell/Machine.h"

namespace koro::family20 {
namespace {

constexpr std::uint8_t progressBlock = 178;
// Counts the first read too: with 2 ms before each repeat, a byte that never matches is given up
// after about 400 ms.
constexpr int programReadsMax = 200;

// Blocks of the shaded character at the cursor, never more than the bar holds.
class ProgressBar {
public:
    ProgressBar(Machine& m, int blocks) : m_(m), left_(blocks) {}
    void draw() {
        if (left_ <= 0) return;
        m_.console.writeChar(progressBlock);
        --left_;
    }
    void finish() {
        while (left_ > 0) draw();
    }

private:
    Machine& m_;
    int left_;
};

// Bytes between two blocks of the read and compare bars.
std::int32_t readProgressStep(std::int32_t first, std::int32_t last) {
    // For 2048 bytes the step is 2050 >> 4 = 128; readRange draws when its count passes that, at
    // every 129th byte, which gives 15 blocks. Up to 16 bytes the count never passes the step and
    // finish draws the whole bar.
    std::int32_t n = last - first + 1;
    return n > 16 ? (n + 2) >> 4 : n;
}

// Leaves P3.4 high, so the write-code pattern is set afterwards and programByte can pulse the next
// byte without setting the mode again.
std::uint8_t readChipByte(Machine& m) {
    // P3.4 low turns the write-code pattern into read code and keeps read code as it is.
    setP34(m, false);
    const std::uint8_t b = readAdapterByte(m);
    setP34(m, true);
    return b;
}

void stepToNextAddress(Machine& m) { pulseXtal1(m, 1); }

}  // namespace

void readRange(Machine& m, std::int32_t first, std::int32_t last, std::int32_t bufferIndex) {
    if (!m.buffer.contains(bufferIndex)) return;
    const std::int32_t n = readProgressStep(first, last);
    ProgressBar bar(m, 15);
    std::int32_t count = 0;
    beginChipAccess(m, first, readCodePattern);
    setProg(m, true);
    setRstVpp(m, 5);
    for (std::int32_t a = first; a <= last; ++a) {
        m.buffer.set(bufferIndex, readChipByte(m));
        ++bufferIndex;
        // Tested before the step but acted on after it: the last byte that fits is still counted
        // in the bar, and no index past the buffer is written.
        const bool bufferFull = !m.buffer.contains(bufferIndex);
        stepToNextAddress(m);
        if (++count > n) {
            bar.draw();
            count = 0;
        }
        if (bufferFull) break;
    }
    endChipAccess(m);
    bar.finish();
}

std::int32_t compareRange(Machine& m, std::int32_t first, std::int32_t last,
                          std::int32_t bufferIndex) {
    if (!m.buffer.contains(bufferIndex)) return first;
    const std::int32_t n = readProgressStep(first, last);
    ProgressBar bar(m, 15);
    std::int32_t count = 0;
    std::int32_t mismatch = m.noResult();
    bool same = true;
    beginChipAccess(m, first, readCodePattern);
    while (first <= last && same && m.buffer.contains(bufferIndex)) {
        if (readChipByte(m) != m.buffer.get(bufferIndex)) {
            same = false;
            // Saved before first moves on below: a difference at 5 returns 5 though first ends at
            // 6.
            mismatch = first;
        } else {
            ++bufferIndex;
        }
        if (count > n) {
            bar.draw();
            count = 0;
        }
        ++count;
        ++first;
        stepToNextAddress(m);
    }
    endChipAccess(m);
    bar.finish();
    return mismatch;
}

bool programByte(Machine& m, std::uint8_t data) {
    setRstVpp(m, 12);
    writeLatch(m, 5, data);
    enableDataDrive(m);
    setProg(m, false);
    m.clock.delayMs(2);
    setProg(m, true);
    // P1 must be released before the read-back, because the chip answers on the same pins.
    disableDataDrive(m);
    setRstVpp(m, 5);
    m.clock.delayMs(1);
    // Until the chip's write cycle ends, a read of the byte gives bit 7 complemented.
    std::uint8_t b = readChipByte(m);
    // With 55h written, reads give D5h while the write cycle runs, so a mismatch means wait and
    // read again, not yet failure.
    for (int reads = 1; b != data && reads < programReadsMax; ++reads) {
        m.clock.delayMs(2);
        b = readChipByte(m);
    }
    return b == data;
}

std::int32_t programRange(Machine& m, std::int32_t first, std::int32_t last,
                          std::int32_t bufferIndex) {
    if (!m.buffer.contains(bufferIndex)) return first;
    std::int32_t n = last - first + 1;
    // 2048 bytes give a step of 128 and so 15 blocks in the loop; finish adds the 16th.
    if (n > 16) n >>= 4;
    ProgressBar bar(m, 16);
    std::int32_t count = 0;
    Console& c = m.console;
    c.textBackground(7);
    c.gotoXY(15, c.whereY());
    c.textColor(14);
    hideCursor(m);
    beginChipAccess(m, first, writeCodePattern);
    setProg(m, true);
    setP34(m, true);
    bool failed = false;
    std::int32_t failAddress = m.noResult();
    while (first <= last && bufferIndex <= m.bufferLast()) {
        const std::uint8_t d = m.buffer.get(bufferIndex);
        // An erased byte already reads FFh: it gets no pulse.
        if (d != 0xFF && !programByte(m, d)) {
            // The loop still steps and counts this byte before it breaks, so the address is saved
            // here.
            failed = true;
            failAddress = first;
        }
        stepToNextAddress(m);
        ++bufferIndex;
        ++first;
        if (++count > n) {
            bar.draw();
            count = 0;
        }
        if (failed) break;
    }
    endChipAccess(m);
    bar.finish();
    return failAddress;
}

bool blankCheck(Machine& m, std::int32_t& address) {
    std::int32_t count = 0;
    bool blank = true;
    address = 0;
    beginChipAccess(m, 0, readCodePattern);
    while (address <= m.state.deviceLimit && blank) {
        if (readChipByte(m) != 0xFF) {
            blank = false;
        } else if (count >= 127) {
            // The first block comes at the 128th byte and later ones 127 bytes apart, because the
            // cleared count is raised again just below; 2048 blank bytes draw 16.
            m.console.writeChar(progressBlock);
            count = 0;
        }
        ++count;
        // Moves on for a failing byte too. When the byte at deviceLimit fails, address is the same
        // as for a blank chip and only the result tells them apart.
        ++address;
        stepToNextAddress(m);
    }
    endChipAccess(m);
    return blank;
}

void eraseChip(Machine& m) {
    beginChipAccess(m, 0, chipErasePattern);
    setRstVpp(m, 12);
    // The erase needs PROG held low for 10 ms at 12 V.
    setProg(m, false);
    m.clock.delayMs(10);
    setProg(m, true);
    endChipAccess(m);
}

// Each call gives one 1 ms pulse for the lock bit its pattern selects, so locking both bits takes
// two calls.
void writeLockBit(Machine& m, std::uint8_t pattern) {
    beginChipAccess(m, 0, pattern);
    setRstVpp(m, 12);
    setProg(m, false);
    m.clock.delayMs(1);
    setProg(m, true);
    // endChipAccess without its PROG step: PROG is already high.
    setRstVpp(m, 0);
    setXtal1Low(m);
    disableTarget(m);
    disableDataDrive(m);
    setAccessSelect(m, false);
}

}  // namespace koro::family20
