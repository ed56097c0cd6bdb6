#pragma once
#include <array>
#include <cstdint>

namespace koro {

struct ScreenCell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
};

// Cells under a pull-down or dialog, row by row from the top left corner.
using ScreenSaveBuffer = std::array<ScreenCell, 601>;
using WholeScreenBuffer = std::array<ScreenCell, 2000>;

struct ScreenState {
    std::uint16_t videoSegment = 0xB800;
    bool snowCheck = false;
    std::uint8_t cursorStart = 6;
    std::uint8_t cursorEnd = 7;
};

}  // namespace koro
