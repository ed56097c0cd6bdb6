#pragma once
// Key scripts for the Program menu and its dialogs, as a user types them from the
// main screen of a freshly started program. The helper keeps track of where the
// highlight stands, so a test names the item it wants, not the arrow keys.
#include <string_view>

#include "platform/Keyboard.h"
#include "support/Rig.h"

namespace koro::test {

// Screen cell of a frame dialog's window position (window at screen column 22, row 9).
constexpr int dialogColumn(int x) { return 21 + x; }
constexpr int dialogRow(int y) { return 8 + y; }

enum class Dlg { compare = 3, read = 4, program = 5 };

class Session {
public:
    explicit Session(ScriptedKeyboard& keys) : k_(keys) {}

    // Opens the Program pull-down (if needed) and enters its item 1..7.
    Session& menu(int item) {
        if (!menuOpen_) {
            k_.press(key::enter);
            menuOpen_ = true;
        }
        move(menuItem_, item);
        k_.press(key::enter);
        return *this;
    }
    Session& open(Dlg d) {
        menu(int(d));
        item_ = d == Dlg::program ? 5 : 4;
        return *this;
    }
    // In an open frame dialog: move to an item.
    Session& to(int item) {
        move(item_, item);
        return *this;
    }
    // Types a field (1 Start Device, 2 End Device, 3 Start Buffer) and Enter.
    Session& field(int f, std::string_view typed) {
        to(f);
        k_.press(key::enter).type(typed).press(key::enter);
        return *this;
    }
    Session& range(std::string_view start, std::string_view end, std::string_view buffer = "0") {
        return field(1, start).field(2, end).field(3, buffer);
    }
    // Enter on an action item (4.. ), then the key that ends its wait.
    Session& run(int item, bool answerWait = true) {
        to(item);
        k_.press(key::enter);
        if (answerWait) k_.press(' ');
        return *this;
    }
    // Esc out of the dialog or box back into the pull-down.
    Session& close() {
        k_.press(key::esc);
        return *this;
    }
    Session& type(std::string_view text) {
        k_.type(text);
        return *this;
    }
    Session& press(std::uint8_t code) {
        k_.press(code);
        return *this;
    }
    // From the pull-down: Esc to the bar, Left to Quit, Enter.
    Session& quit() {
        k_.press(key::esc).extended(key::left).press(key::enter);
        menuOpen_ = false;
        return *this;
    }
    // File > Fill of start..end with value, from the bar on Program or the Program
    // pull-down; ends on the bar on Program, the pull-down closed.
    Session& fill(std::string_view start, std::string_view end, std::string_view value) {
        if (menuOpen_) k_.press(key::esc);
        menuOpen_ = false;
        k_.extended(key::right).press(key::enter);
        move(fileItem_, 3);
        k_.press(key::enter);
        k_.type(start).press(key::enter).type(end).press(key::enter).type(value).press(key::enter);
        k_.press(key::esc).press(key::esc).extended(key::left);
        return *this;
    }
    // From the main screen (bar on Program): Setup > Device Type, `steps` times, then
    // back to the bar on Program.
    Session& cycleDeviceType(int steps) {
        k_.extended(key::left).extended(key::left).press(key::enter);
        k_.extended(key::down).extended(key::down).extended(key::down);
        for (int i = 0; i < steps; ++i) k_.press(key::enter);
        k_.press(key::esc).extended(key::right).extended(key::right);
        return *this;
    }

private:
    void move(int& current, int target) {
        while (current > target) {
            k_.extended(key::up);
            --current;
        }
        while (current < target) {
            k_.extended(key::down);
            ++current;
        }
    }

    ScriptedKeyboard& k_;
    bool menuOpen_ = false;
    int menuItem_ = 1;
    int fileItem_ = 1;
    int item_ = 1;
};

}  // namespace koro::test
