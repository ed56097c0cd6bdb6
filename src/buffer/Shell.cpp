#include "buffer/Shell.h"

#include <string>

#include "screen/Menu.h"
#include "screen/Primitives.h"
#include "shell/Machine.h"

namespace koro {

void runShell(Machine& m) {
    Console& c = m.console;
    WholeScreenBuffer screen{};
    saveWholeScreen(m, screen);
    c.window(1, 1, 80, 25);
    const std::uint8_t attr = c.textAttr();
    c.textBackground(0);
    c.textColor(7);
    c.clrScr();
    c.writeLn(m.config.shellBanner);
    std::string whyNot;
    const bool ran = m.commandShell != nullptr && m.commandShell->run(whyNot);
    if (!ran) {
        // Said on the screen the user is looking at; the program goes on after a key.
        if (m.commandShell == nullptr) {
            c.writeLn("The command shell is not available.");
        } else {
            c.writeLn("The command shell could not be started:");
            if (whyNot.size() > 255) whyNot.resize(255);
            c.writeLn(whyNot);
        }
        c.write("Press any key to return...");
        std::uint8_t k = 0;
        readKeyExtended(m, k);
    }
    restoreWholeScreen(m, screen);
    c.setTextAttr(attr);
}

}  // namespace koro
