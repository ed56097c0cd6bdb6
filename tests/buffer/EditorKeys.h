#pragma once
// Key scripts for the editor, Fill, Shell and File menu tests, written as a user
// would name the keys: "Right Right Enter 4 1 Esc". A token that is not a key name
// is typed character by character; "_" types nothing (an empty field's Enter
// follows as its own token).
#include <string>
#include <string_view>

#include "platform/Keyboard.h"
#include "platform/VideoMemory.h"
#include "shell/ProgramConfig.h"

namespace koro::test::editkeys {

inline void script(ScriptedKeyboard& k, std::string_view text) {
    while (!text.empty()) {
        const auto space = text.find(' ');
        const std::string_view t = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
        if (t.empty() || t == "_") continue;
        if (t == "Up")
            k.extended(key::up);
        else if (t == "Down")
            k.extended(key::down);
        else if (t == "Left")
            k.extended(key::left);
        else if (t == "Right")
            k.extended(key::right);
        else if (t == "Home")
            k.extended(key::home);
        else if (t == "End")
            k.extended(key::end);
        else if (t == "^Home")
            k.extended(key::ctrlHome);
        else if (t == "^End")
            k.extended(key::ctrlEnd);
        else if (t == "PgUp")
            k.extended(key::pgUp);
        else if (t == "PgDn")
            k.extended(key::pgDn);
        else if (t == "AltA")
            k.extended(key::altA);
        else if (t == "F7")
            k.extended(65);
        else if (t == "Enter")
            k.press(key::enter);
        else if (t == "Esc")
            k.press(key::esc);
        else if (t == "Bs")
            k.press(key::backspace);
        else
            k.type(t);
    }
}

// Keys from the program's start to the main bar: mur first asks for its adapter
// (its tests run without one, so the prompt always comes).
inline std::string toBar(const ProgramConfig& cfg) { return cfg.probesAdapter ? "Enter " : ""; }
// From the bar on Program (the start) into the editor.
inline std::string toEditor(const ProgramConfig& cfg) { return toBar(cfg) + "Right Right Enter "; }
// From the bar on Program into the File pull-down, with the given item highlighted.
inline std::string toFileItem(const ProgramConfig& cfg, int item) {
    std::string s = toBar(cfg) + "Right Enter ";
    for (int i = 1; i < item; ++i) s += "Down ";
    return s;
}
// From the bar on Program: Setup, Type stepped `steps` times, back to the bar on Setup.
inline std::string selectType(int steps) {
    std::string s = "Left Left Enter Down Down Down ";
    for (int i = 0; i < steps; ++i) s += "Enter ";
    return s + "Esc ";
}

// Screen cell of the editor's data window (columns 2-79, rows 7-23).
constexpr int dataColumn(int windowColumn) { return windowColumn + 1; }
constexpr int dataRow(int windowRow) { return windowRow + 6; }

}  // namespace koro::test::editkeys
