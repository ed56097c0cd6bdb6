#include "device/Range.h"

#include <algorithm>

#include "shell/Machine.h"

namespace koro {

namespace {
// The VOK adapter drives chip address bits 0 to 12 only (latch 2, latch 3 bits 0-3
// and latch 1 bit 1); bits 13 to 15 can only clear latch-3 bits, never raise a
// line, so an AT89C55 is reachable up to 0x1FFF.
constexpr std::int32_t fortyPinAddressLast = 0x1FFF;
}  // namespace

std::int32_t reachableLimit(const Machine& m) {
    const std::int32_t limit = m.state.deviceLimit;
    if (m.config.family == Family::forty) return std::min(limit, fortyPinAddressLast);
    return limit;
}

bool rangeAccepted(const Machine& m) {
    const std::int32_t start = m.state.startDevice;
    const std::int32_t end = m.state.endDevice;
    const std::int32_t buffer = m.state.startBuffer;
    return start >= 0 && start <= end && end <= reachableLimit(m) && buffer >= 0 &&
           buffer + (end - start) <= m.bufferLast();
}

void showRangeError(Machine& m) {
    m.console.textColor(4);
    m.console.write(" Range error \a\a");
}

void computeChecksum(Machine& m, std::int32_t first, std::int32_t last) {
    std::uint32_t sum = 0;
    const std::int32_t from = std::max<std::int32_t>(first, 0);
    const std::int32_t to = std::min(last, m.bufferLast());
    for (std::int32_t i = from; i <= to; ++i) sum += m.buffer.get(i);
    m.state.checkSum = std::uint16_t(sum & 0xFFFF);
}

}  // namespace koro
