#pragma once
// The 80x25 text screen: character and attribute bytes, row after row, as the
// screen primitives write them; plus the cursor and the bell, which the terminal
// shows.
#include <array>
#include <cstdint>
#include <string>

namespace koro {

constexpr int screenColumns = 80;
constexpr int screenRows = 25;

struct VideoMemory {
    VideoMemory() {
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            bytes[i] = ' ';
            bytes[i + 1] = 0x07;
        }
    }
    std::array<std::uint8_t, screenColumns * screenRows * 2> bytes{};
    // Cursor cell, 1-based screen column and row.
    int cursorColumn = 1;
    int cursorRow = 1;
    // Cursor shape as the BIOS keeps it: first and last scan line. A first line
    // above the last hides the cursor.
    std::uint8_t cursorStart = 6;
    std::uint8_t cursorEnd = 7;
    // Bells sounded so far.
    std::uint64_t bells = 0;
    // Raised by every write; the terminal clears it once drawn.
    bool changed = true;
    // Raised when row 25 ever shows something other than blanks on black: while it
    // stays clear an 80x24 terminal can show the whole picture.
    bool bottomRowUsed = false;

    static constexpr int offsetOf(int column, int row) {
        return (row - 1) * screenColumns * 2 + (column - 1) * 2;
    }
    std::uint8_t charAt(int column, int row) const { return bytes[offsetOf(column, row)]; }
    std::uint8_t attrAt(int column, int row) const { return bytes[offsetOf(column, row) + 1]; }
    void put(int column, int row, std::uint8_t ch, std::uint8_t attr) {
        bytes[offsetOf(column, row)] = ch;
        bytes[offsetOf(column, row) + 1] = attr;
        changed = true;
        if (row == screenRows && (ch != ' ' || (attr & 0x70) != 0)) bottomRowUsed = true;
    }
    // Row text, characters as bytes (code page 437), 80 characters.
    std::string rowText(int row) const {
        std::string s(screenColumns, ' ');
        for (int c = 1; c <= screenColumns; ++c) s[c - 1] = char(charAt(c, row));
        return s;
    }
};

}  // namespace koro
