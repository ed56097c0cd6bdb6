#include "platform/Keyboard.h"

namespace koro {

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view text) {
    for (char c : text) keys_.push_back(std::uint8_t(c));
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::press(std::uint8_t code) {
    keys_.push_back(code);
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::extended(std::uint8_t scanCode) {
    keys_.push_back(0);
    keys_.push_back(scanCode);
    return *this;
}

std::uint8_t ScriptedKeyboard::readKey() {
    if (keys_.empty()) throw InputClosed{true};
    std::uint8_t k = keys_.front();
    keys_.pop_front();
    ++read_;
    return k;
}

}  // namespace koro
