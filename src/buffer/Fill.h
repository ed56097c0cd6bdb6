#pragma once
#include <cstdint>
#include <string_view>

namespace koro {
struct Machine;
// The Fill dialog: start, end and byte, filled into the buffer pass after pass
// until Esc.
void fillDialog(Machine& m);
// Stores value from start to end (inside the buffer); a spinner character at
// (markX, markY) of the text window turns every 128 bytes.
void fillBufferRange(Machine& m, std::uint32_t start, std::uint32_t end, std::uint8_t value,
                     int markX, int markY);
// Hex digits of a typed address in 32 bits, other characters skipped: a five-digit
// field keeps its fifth digit instead of wrapping into the buffer.
std::uint32_t fillAddress(std::string_view text);
}  // namespace koro
