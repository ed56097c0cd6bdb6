#pragma once
// Numbers as upper-case hexadecimal text and back.
#include <cstdint>
#include <string>
#include <string_view>

namespace koro {

std::string byteToHex(std::uint8_t b);
std::string wordToHex(std::uint16_t w);
// Hex digits in either case count, other characters are skipped; 16-bit, so only
// the last four digits count. Empty text gives 0.
std::uint16_t hexToWord(std::string_view text);
// The same scan in 32 bits: hex digits count, other characters are skipped.
std::uint32_t hexDigitsValue(std::string_view text);

}  // namespace koro
