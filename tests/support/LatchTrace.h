#pragma once
// The latch writes a register log shows: a rising edge of control bit 2 while bits 0,
// 1 and 3 address a latch takes the data register into that latch.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/RegisterLog.h"

namespace koro::test {

// Latch 1..5 addressed by control bits 3, 1 and 0; 0 for the read path or no latch.
inline int latchAddressed(std::uint8_t control) {
    switch (control & 0x0B) {
        case 0x01:
            return 1;
        case 0x09:
            return 2;
        case 0x0B:
            return 3;
        case 0x02:
            return 4;
        case 0x0A:
            return 5;
        default:
            return 0;
    }
}

// Every strobe into a latch on the port at base, in order: latch number and value.
inline std::vector<std::pair<int, std::uint8_t>> latchStrobes(const RegisterLog& log,
                                                              std::uint16_t base = 0x378) {
    std::vector<std::pair<int, std::uint8_t>> out;
    std::uint8_t control = 0, data = 0;
    for (const auto& a : log.accesses()) {
        if (!a.isWrite) continue;
        if (a.port == base) data = a.value;
        if (a.port != base + 2) continue;
        const int latch = latchAddressed(a.value);
        if ((control & 4) == 0 && (a.value & 4) != 0 && latch != 0) out.emplace_back(latch, data);
        control = a.value;
    }
    return out;
}

}  // namespace koro::test
