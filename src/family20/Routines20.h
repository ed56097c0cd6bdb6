#pragma once
// The chip routines of the 20-pin family: each opens the chip with beginChipAccess,
// which counts the address counter up to the first address, and moves to each next
// address with one XTAL1 pulse.
//
// Buffer indices never leave DeviceBuffer: a range that starts outside the buffer
// is refused without touching the chip, and every range ends where the buffer ends.
#include <cstdint>

namespace koro {
struct Machine;
}

namespace koro::family20 {

// Reads chip addresses first..last into the buffer from bufferIndex on.
void readRange(Machine& m, std::int32_t first, std::int32_t last, std::int32_t bufferIndex);
// First device address whose byte differs from the buffer, or deviceLimit + 1.
// A refused range answers first.
std::int32_t compareRange(Machine& m, std::int32_t first, std::int32_t last,
                          std::int32_t bufferIndex);
// One byte with the write-code pattern set: one programming pulse, then read back
// until it matches or 200 reads are made.
bool programByte(Machine& m, std::uint8_t data);
// Device address of the byte that did not program, or deviceLimit + 1. The range
// ends after a failing byte. A refused range answers first.
std::int32_t programRange(Machine& m, std::int32_t first, std::int32_t last,
                          std::int32_t bufferIndex);
// Checks addresses 0..deviceLimit; address ends one past the first non-blank byte,
// or at deviceLimit + 1.
bool blankCheck(Machine& m, std::int32_t& address);
void eraseChip(Machine& m);
// lockBit1Pattern or lockBit2Pattern.
void writeLockBit(Machine& m, std::uint8_t pattern);

}  // namespace koro::family20
