#pragma once
// The MUR adapter: a 20-pin socket on latches 1, 2, 3 and 5 of the board.
//
//   latch 1  bit 0  XTAL1 (pin 5)
//            bit 1  access select, 0 on: the socket's pins follow the latches;
//                   off, the chip sees its inputs low
//            bit 3  RST/VPP (pin 1): 1 high, 0 at 0 V
//   latch 2  bit 3  P3.2/PROG (pin 6)   bit 4  P3.3 (pin 7)   bit 5  P3.4 (pin 8)
//            bit 6  P3.5 (pin 9)        bit 7  P3.7 (pin 11)
//            bits 5-7 also select the identification nibble 0..7
//   latch 3  bits 5 and 6 both 0: the read path's low nibble is the selected
//            identification nibble (high nibble floats high)
//   latch 4  bit 0 0: RST/VPP at 12 V while latch 1 bit 3 is 1
//            bit 3 0: latch 5 drives P1    bits 4, 5: VPP level (both 1: 12 V)
//            bit 6 0: target power         bit 7 0: VCC at 5 V
//   latch 5  the byte driven onto P1.0-P1.7 (pins 12-19)
//   read     P1.0-P1.7 as bits 0-7, only while the target is powered; a pin that
//            nothing drives reads 1
//
// Recorded as violations: 12 V on RST/VPP while the target is off, a VPP level
// other than 12 V on RST/VPP, VCC other than 5 V on a powered target, the data
// drive on while the chip drives P1; and the chip model's own (Chip20.h).
#include <array>
#include <cstdint>
#include <string_view>

#include "sim/Board.h"
#include "sim/Chip20.h"
#include "sim/Violations.h"

namespace koro::sim {

class MurAdapter final : public Adapter {
public:
    // identification: 8 hex digits; chip: null for an empty socket.
    MurAdapter(std::string_view identification, Chip20* chip, Violations& violations);

    void latchWritten(const BoardPins& pins, int latch, std::uint64_t nowNs) override;
    std::uint8_t readPath(const BoardPins& pins, std::uint64_t nowNs) override;

    // The levels the socket presents to the chip for these latches.
    static Chip20Pins socketPins(const BoardPins& pins);

private:
    void check(bool& active, bool condition, std::uint64_t nowNs, const char* what);

    std::array<std::uint8_t, 8> nibbles_{};
    Chip20* chip_;
    Violations& violations_;
    bool vppWithoutTarget_ = false;
    bool vppLevelWrong_ = false;
    bool vccWrong_ = false;
    bool contention_ = false;
};

}  // namespace koro::sim
