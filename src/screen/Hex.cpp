#include "screen/Hex.h"

namespace koro {

namespace {
constexpr char digits[] = "0123456789ABCDEF";
}

std::string byteToHex(std::uint8_t b) { return {digits[b >> 4], digits[b & 0xF]}; }

std::string wordToHex(std::uint16_t w) {
    return byteToHex(std::uint8_t(w >> 8)) + byteToHex(std::uint8_t(w & 0xFF));
}

std::uint32_t hexDigitsValue(std::string_view text) {
    std::uint32_t value = 0;
    for (char c : text) {
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d >= 0) value = value * 16 + std::uint32_t(d);
    }
    return value;
}

std::uint16_t hexToWord(std::string_view text) { return std::uint16_t(hexDigitsValue(text)); }

}  // namespace koro
