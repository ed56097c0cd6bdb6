#pragma once
// Pin control of the 40-pin socket on the VOK adapter. Every operation changes bits
// of a latch shadow and writes the whole shadow; only the low address byte
// (latch 2) is written directly.
//
//   latch 1  bit 0 P3.7   bit 1 A12 (inverted)   bit 2 P3.6   bit 3 always 0
//            bit 4 always 1   bit 5 always 1   bit 6 EA/VPP (0: 12 V applied)
//            bit 7 ALE/PROG (a programming pulse is a time at 0)
//   latch 2  A0-A7
//   latch 3  bits 0-3 A8-A11   bit 4 P2.6   bit 5 access select (0 on)
//            bit 6 P2.7 (low while a byte is read)   bit 7 stays 0
//   latch 5  the byte to program, on the chip's data port while data drive is on
#include <cstdint>

namespace koro {
struct Machine;
}

namespace koro::family40 {

// Mode numbers of setChipMode: the patterns of P2.6, P2.7, P3.6, P3.7 that select
// the chip's programming modes.
namespace chipMode {
constexpr std::uint8_t writeCode = 0, readCode = 1, none = 2, writeLock1 = 3, writeLock2 = 4,
                       writeLock3 = 5, chipErase = 6, readSignature = 7;
}

void setAccessSelect(Machine& m, bool on);
// Mode 0..7; any other number changes nothing and writes nothing.
void setChipMode(Machine& m, std::uint8_t mode);
void setProg(Machine& m, bool high);
// The programming voltage goes on only for exactly 1.
void switchVpp(Machine& m, std::uint8_t on);
void setP27(Machine& m, bool high);
// Latch 2, then latch 3, then latch 1 when address bit 12 is set.
void setAddress(Machine& m, std::uint16_t address);
// Sets latch 1 bit 1 again (the inverted A12 line), which setAddress never does.
void raiseAddressLine12(Machine& m);
// A byte read: P2.7 low turns the chip's data port round to output the addressed
// byte, then P2.7 goes high again.
std::uint8_t readCodeByte(Machine& m);

}  // namespace koro::family40
