// The routines that only read the chip: signature, range read, compare, blank check.
#include <algorithm>
#include <array>

#include "adapter/Bus.h"
#include "family40/Pins40.h"
#include "family40/Progress40.h"
#include "family40/Routines40.h"
#include "shell/Machine.h"

namespace koro::family40 {

// A deviceLimit of 4FFFh gives 1FFFh here, while a limit of 0FFFh stays as it is.
std::int32_t chipTop(const Machine& m) {
    return std::min<std::int32_t>(m.state.deviceLimit, adapterAddressTop);
}

// A last below first is not refused: the callers' loops then run no pass. When the request is
// refused, last stays untrimmed and barCount 0, so callers must test refused first.
RangeRequest trimRange(const Machine& m, std::int32_t first, std::int32_t last,
                       std::int32_t bufferIndex) {
    RangeRequest r{first, last, bufferIndex, false, 0};
    const std::int32_t top = chipTop(m);
    if (first < 0 || first > top || !m.buffer.contains(bufferIndex)) {
        r.refused = true;
        return r;
    }
    const std::int32_t bufferRoom = m.buffer.last() - bufferIndex;
    // With 15 bytes of room after bufferIndex and first at 100h, last becomes at most 10Fh: 16
    // bytes, the final one in the buffer's last place.
    r.last = std::min({last, top, first + bufferRoom});
    r.barCount = std::min(last, top) - first + 1;
    return r;
}

std::array<std::uint8_t, 3> readSignatureBytes(Machine& m) {
    setAccessSelect(m, true);
    enableTarget(m);
    disableDataDrive(m);
    setChipMode(m, chipMode::readSignature);
    setProg(m, true);
    switchVpp(m, 0);
    std::array<std::uint8_t, 3> bytes{};
    // These addresses have bit 12 clear, so setAddress never lowers the inverted A12 line and no
    // raiseAddressLine12 is needed. The signature mode already holds P2.7 low, so the bytes are
    // read without readCodeByte.
    for (std::uint16_t address = 0x30; address <= 0x32; ++address) {
        setAddress(m, address);
        bytes[address - 0x30] = readAdapterByte(m);
    }
    setAccessSelect(m, false);
    disableTarget(m);
    return bytes;
}

// Any value but 05h counts as a 12 V part, including the FFh of a blank byte.
std::uint8_t readSignature(Machine& m) { return readSignatureBytes(m)[2] == 0x05 ? 5 : 12; }

void readRange(Machine& m, std::int32_t first, std::int32_t last, std::int32_t bufferIndex) {
    const RangeRequest r = trimRange(m, first, last, bufferIndex);
    if (r.refused) return;
    selectVccLevel(m, 5);
    setAccessSelect(m, true);
    selectVppLevel(m, 12);
    ProgressBar bar(m, 15, r.barCount, true, ProgressBar::Order::countThenDraw);
    // The 12 V level is selected above but stays off EA/VPP during the whole read.
    switchVpp(m, 0);
    setChipMode(m, chipMode::readCode);
    setProg(m, true);
    disableDataDrive(m);
    enableTarget(m);
    m.clock.delayMs(5);
    std::int32_t index = r.bufferIndex;
    for (std::int32_t a = r.first; a <= r.last; ++a) {
        setAddress(m, std::uint16_t(a));
        m.buffer.set(index, readCodeByte(m));
        ++index;
        bar.step();
    }
    bar.finish();
    // setAddress lowers the inverted A12 line from 1000h up and never raises it. Going upwards
    // that does no harm, but without this step a later access to address 0 would land on 1000h.
    raiseAddressLine12(m);
    setAccessSelect(m, false);
    disableTarget(m);
}

std::int32_t compareRange(Machine& m, std::int32_t first, std::int32_t last,
                          std::int32_t bufferIndex) {
    const RangeRequest r = trimRange(m, first, last, bufferIndex);
    if (r.refused) return first;
    ProgressBar bar(m, 15, r.barCount, true, ProgressBar::Order::drawThenCount);
    setAccessSelect(m, true);
    enableTarget(m);
    setChipMode(m, chipMode::readCode);
    setProg(m, true);
    std::int32_t result = m.noResult();
    std::int32_t index = r.bufferIndex;
    for (std::int32_t a = r.first; a <= r.last; ++a) {
        setAddress(m, std::uint16_t(a));
        const bool differs = readCodeByte(m) != m.buffer.get(index);
        // Comes before the break, so the differing byte is counted in the bar as well.
        bar.step();
        if (differs) {
            result = a;
            break;
        }
        ++index;
    }
    setProg(m, true);
    setAccessSelect(m, false);
    disableTarget(m);
    raiseAddressLine12(m);
    // Runs after the chip is released; on an early mismatch it draws all the blocks still missing
    // at once.
    bar.finish();
    return result;
}

bool blankCheck(Machine& m, std::int32_t& address, std::int32_t) {
    // The whole chip is checked whatever range the caller holds, so the bar is
    // sized from the chip.
    const std::int32_t top = chipTop(m);
    // 8192 addresses give a step of 512; the loop draws 15 blocks and finish the 16th.
    ProgressBar bar(m, 16, top + 1, true, ProgressBar::Order::drawThenCount);
    std::int32_t a = 0;
    bool blank = true;
    enableTarget(m);
    setAccessSelect(m, true);
    setChipMode(m, chipMode::readCode);
    setProg(m, true);
    while (a <= top && blank) {
        setAddress(m, std::uint16_t(a));
        if (readCodeByte(m) != 0xFF) {
            blank = false;
        } else {
            bar.step();
        }
        // Also runs for the byte that stops the loop, so a first non-blank byte at 5 leaves a at
        // 6.
        ++a;
    }
    bar.finish();
    setAccessSelect(m, false);
    disableTarget(m);
    raiseAddressLine12(m);
    // A blank chip reports noResult and not a, since the two differ when deviceLimit lies above
    // the adapter's top: the loop then ends with a at 2000h.
    address = blank ? m.noResult() : a;
    return blank;
}

}  // namespace koro::family40
