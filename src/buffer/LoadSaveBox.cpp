#include "buffer/LoadSaveBox.h"

#include "screen/Primitives.h"
#include "shell/Machine.h"

namespace koro {

std::uint8_t waitForKey(Machine& m) {
    std::uint8_t k = m.keyboard.readKey();
    if (k == 0) m.keyboard.readKey();
    return k;
}

FileBox::FileBox(Machine& m, std::string_view title)
    : m_(m),
      left_(m.console.windowLeft()),
      top_(m.console.windowTop()),
      right_(m.console.windowRight()),
      bottom_(m.console.windowBottom()) {
    Console& c = m.console;
    saveArea(m, 27, 9, 77, 14, under_);
    fillArea(m, 27, 9, 76, 13, 0);
    drawBox(m, 'd', 'd', 28, 9, 50, 5, 15);
    shadeArea(m, 28, 10, 77, 14, 0);
    shadeArea(m, 27, 9, 76, 13, 7);
    c.textColor(14);
    c.textBackground(3);
    c.gotoXY(45, 5);
    c.write(title);
    c.window(29, 10, 76, 12);
}

FileBox::~FileBox() { m_.console.window(left_, top_, right_, bottom_); }

void FileBox::restore() { restoreArea(m_, 27, 9, 77, 14, under_); }

}  // namespace koro
