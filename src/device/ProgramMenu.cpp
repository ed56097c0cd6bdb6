#include "device/ProgramMenu.h"

#include "screen/PullDown.h"

namespace koro {

void programMenu(Machine& m, std::int16_t& barMove) {
    barMove = runPullDownMenu(m, m.menus.program, m.menus.programHelp, {1, 1, 12, 9}, {1, 5, 17, 15}, 4,
                              [](std::int16_t) {});
    m.console.textBackground(1);
}

}  // namespace koro
