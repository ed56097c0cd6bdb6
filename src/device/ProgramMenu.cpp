/*
 * Runs the Program pull-down and opens the modal dialog that belongs to the picked item. The
 * callback handles each pick while the menu runs, and the menu's closing result goes back through
 * barMove.
 */
#include "device/ProgramMenu.h"

#include "device/Dialogs.h"
#include "screen/PullDown.h"

namespace koro {

void programMenu(Machine& m, std::int16_t& barMove) {
    barMove = runPullDownMenu(m, m.menus.program, m.menus.programHelp, {1, 1, 12, 9},
                              {1, 5, 17, 15}, 4, [&m](std::int16_t item) {
                                  // The case numbers follow the item order of m.menus.program, so
                                  // reordering that table means changing them too; other numbers
                                  // open nothing.
                                  switch (item) {
                                      case 1:
                                          blankDialog(m);
                                          break;
                                      case 2:
                                          eraseDialog(m);
                                          break;
                                      case 3:
                                          compareDialog(m);
                                          break;
                                      case 4:
                                          readDialog(m);
                                          break;
                                      case 5:
                                          programDialog(m);
                                          break;
                                      case 6:
                                          lockDialog(m);
                                          break;
                                      default:
                                          break;
                                  }
                              });
    // The dialogs select background 7, so 1 is set again for the caller.
    m.console.textBackground(1);
}

}  // namespace koro
