#pragma once
// Menu descriptions and the two table-driven drivers: the bar across a screen row
// and the framed pull-down with a shadow, both with a help line on row 24.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace koro {

struct Machine;

struct MenuItem {
    std::int16_t position = 0;  // bar: screen column; pull-down: row in the work window
    std::string label;
};

struct MenuTable {
    std::int16_t count = 0;
    // Pull-down: the digit of the item to highlight on opening. Bar: one mark per
    // item, '*' for an item whose pull-down opens as soon as an arrow lands on it.
    std::string headerText;
    std::array<MenuItem, 7> items{};
};

struct MenuHelp {
    std::array<std::string, 7> texts{};
};

// Reads one key; for an extended key the second read's scan code is returned and
// key is 0. Otherwise returns 0.
std::uint8_t readKeyExtended(Machine& m, std::uint8_t& key);

// Runs the bar; returns with the chosen item in selection.
void runMenuBar(Machine& m, std::int16_t& selection, int column, int row, const MenuTable& table,
                const MenuHelp& help, std::int16_t openAtOnce);

// Runs a pull-down framed (x1,y1)-(x2,y2) in work-window coordinates. key is 13 Enter,
// 27 Esc, 'K' Left or 'M' Right on return.
void runPullDown(Machine& m, std::int16_t& selection, std::uint8_t& key, int x1, int y1, int x2,
                 int y2, MenuTable& table, const MenuHelp& help);

// Help text filled up with blanks to its table's width.
std::string padded(std::string_view text, std::size_t width);

}  // namespace koro
