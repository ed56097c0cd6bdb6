#pragma once
// The chip routines of the 40-pin family: each is a fixed sequence of pin
// operations, latch-4 operations and millisecond waits, bracketed by the access
// select and the target enable. Every routine leaves ALE/PROG high, the
// programming voltage off, the access select off and the target disabled.
#include <array>
#include <cstdint>

namespace koro {
struct Machine;
}

namespace koro::family40 {

// The adapter drives the address lines A0-A12 only: from 2000h up an AT89C55
// address lands on a lower one in the socket.
constexpr std::int32_t adapterAddressTop = 0x1FFF;
// Highest chip address a routine visits: the chip's end or the adapter's, the lower.
std::int32_t chipTop(const Machine& m);

// A range routine's arguments, trimmed to the chip, the adapter and the buffer.
// Refused when the first address is outside the chip or the buffer index is
// outside DeviceBuffer (a start buffer of 8000h and up arrives negative).
struct RangeRequest {
    std::int32_t first;
    std::int32_t last;
    std::int32_t bufferIndex;
    bool refused;
    // The count the progress bar is sized from: the range asked for, kept to the chip
    // and the adapter but not to the buffer, so a range the buffer's end cuts short
    // draws the blocks it has reached and the rest at once.
    std::int32_t barCount;
};
RangeRequest trimRange(const Machine& m, std::int32_t first, std::int32_t last,
                       std::int32_t bufferIndex);

// The signature bytes at 30h, 31h and 32h, in the bracket of readSignature.
std::array<std::uint8_t, 3> readSignatureBytes(Machine& m);
// 5 when signature byte 32h reads 05h (a 5 V part), else 12.
std::uint8_t readSignature(Machine& m);
void readRange(Machine& m, std::int32_t first, std::int32_t last, std::int32_t bufferIndex);
// The first address whose byte differs from the buffer, or deviceLimit + 1. A refused
// request reports its first address.
std::int32_t compareRange(Machine& m, std::int32_t first, std::int32_t last,
                          std::int32_t bufferIndex);
// Checks the whole chip from 0 up; address is left one past the first byte that is
// not FFh, or at deviceLimit + 1 when the chip is blank.
bool blankCheck(Machine& m, std::int32_t& address, std::int32_t last);
// The address and the programming voltage are already set; leaves the voltage off.
bool programByte(Machine& m, std::uint8_t data, std::uint8_t pulseMs);
// The address of the byte that failed, or deviceLimit + 1. A refused request
// programs nothing and reports its first address.
std::int32_t programRange(Machine& m, std::int32_t first, std::int32_t last,
                          std::int32_t bufferIndex);
void eraseChip(Machine& m);
// Level 3: lock bit 1; 4: lock bits 1 and 2; 5: lock bits 1, 2 and 3.
void lockChip(Machine& m, std::uint8_t level);

}  // namespace koro::family40
