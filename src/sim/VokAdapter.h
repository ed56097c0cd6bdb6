#pragma once
// The VOK adapter: a 40-pin socket wired to latches 1, 2, 3 and 5 of the board,
// powered and switched by the board's latch 4.
//
//   latch 1  bit 0 P3.7   bit 1 A12, inverted   bit 2 P3.6   bits 3-5 not wired
//            bit 6 EA/VPP: 0 puts the board's VPP on the pin, 1 holds it high
//            bit 7 ALE/PROG
//   latch 2  A0-A7
//   latch 3  bits 0-3 A8-A11   bit 4 P2.6   bit 6 P2.7   bit 7 not wired
//            bit 5 access select, 0 on: switches the data port through to the
//            board, both ways (data latch in, read path out)
//   latch 4  bit 3 0: latch 5 drives the data port   bits 4-5 VPP level (both 1: 12 V)
//            bit 6 0: socket powered (RST high, PSEN low)   bit 7 0: VCC 5 V
//   latch 5  the byte for the data port
//   read     the data port while the chip drives it and the access select is on;
//            FFh (pulled up) otherwise
//
// A13 and A14 of the AT89C55 are not wired and sit low: its addresses from 2000h up
// cannot be reached, and an address with A13 set lands on the one below 2000h.
//
// Recorded as violations, each when it begins: VPP on EA while the socket is not
// powered, VPP at another level than 12 V, the socket powered at another VCC than
// 5 V, the data latch driving the data port while the chip outputs on it, the chip
// read with VPP on EA; the chip model adds its own (PROG pulses in a wrong state).
#include <memory>

#include "sim/Board.h"
#include "sim/Chip40.h"
#include "sim/Violations.h"

namespace koro::sim {

Chip40Pins vokSocketPins(const BoardPins& pins);

class VokAdapter final : public Adapter {
public:
    // chip may be null: an empty socket.
    VokAdapter(Violations& violations, Chip40* chip) : violations_(violations), chip_(chip) {}

    void latchWritten(const BoardPins& pins, int latch, std::uint64_t nowNs) override;
    std::uint8_t readPath(const BoardPins& pins, std::uint64_t nowNs) override;

private:
    struct Rule {
        bool active = false;
    };
    void check(Rule& rule, bool broken, std::uint64_t nowNs, const char* what);

    Violations& violations_;
    Chip40* chip_;
    Rule vppUnpowered_, vppLevel_, vccLevel_, contention_, readUnderVpp_;
};

}  // namespace koro::sim
