#include "buffer/FileMenu.h"

#include "screen/PullDown.h"

namespace koro {

void fileMenu(Machine& m, std::int16_t& barMove) {
    barMove = runPullDownMenu(m, m.menus.file, m.menus.fileHelp, {16, 1, 27, 7}, {16, 5, 32, 12}, -1,
                              [](std::int16_t) {});
    m.console.textBackground(1);
}

}  // namespace koro
