#include "buffer/FileMenu.h"

#include "buffer/FileDialogs.h"
#include "buffer/Fill.h"
#include "buffer/Shell.h"
#include "screen/PullDown.h"

namespace koro {
namespace {

void performFileItem(Machine& m, std::int16_t item) {
    switch (item) {
        case 1:
            loadFileDialog(m);
            break;
        case 2:
            saveFileDialog(m);
            break;
        case 3:
            fillDialog(m);
            break;
        case 4:
            runShell(m);
            break;
        default:
            break;
    }
}

}  // namespace

void fileMenu(Machine& m, std::int16_t& barMove) {
    barMove = runPullDownMenu(m, m.menus.file, m.menus.fileHelp, {16, 1, 27, 7}, {16, 5, 32, 12},
                              -1, [&m](std::int16_t item) { performFileItem(m, item); });
    m.console.textBackground(1);
}

}  // namespace koro
