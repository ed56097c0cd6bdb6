#pragma once
// The calling protocol every pull-down follows: save the area under it, run it
// until Esc, an arrow out or Exit, restore the area, and answer the main loop's
// result word.
#include <cstdint>

#include "screen/Menu.h"
#include "screen/Primitives.h"
#include "shell/Machine.h"

namespace koro {

struct Rect {
    int x1, y1, x2, y2;
};

// perform(item) runs the entry chosen with Enter (every entry but the last, Exit).
// Returns 0 for Esc or Exit, leftResult for Left and +1 for Right.
template <typename Perform>
std::int16_t runPullDownMenu(Machine& m, MenuTable& table, const MenuHelp& help, Rect frame,
                             Rect saved, std::int16_t leftResult, Perform&& perform) {
    ScreenSaveBuffer under{};
    saveArea(m, saved.x1, saved.y1, saved.x2, saved.y2, under);
    std::int16_t selection = 1;
    std::uint8_t key = 0;
    do {
        runPullDown(m, selection, key, frame.x1, frame.y1, frame.x2, frame.y2, table, help);
        if (key == 13) {
            if (selection == table.count) {
                key = 27;
            } else {
                perform(selection);
            }
        }
        m.console.window(2, 5, 79, 24);
    } while (key != 27 && key != 'K' && key != 'M');
    restoreArea(m, saved.x1, saved.y1, saved.x2, saved.y2, under);
    if (key == 'K') return leftResult;
    if (key == 'M') return 1;
    return 0;
}

}  // namespace koro
