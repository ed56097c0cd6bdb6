#pragma once
// Blocking key reads. An extended key (arrow, PgUp, F1, Alt-letter) arrives as a 0
// followed by its PC scan code in the next read; Enter is 13, Esc 27, Backspace 8.
#include <cstdint>
#include <deque>
#include <string_view>

namespace koro {

// Thrown by a keyboard that can give no more keys: the script ran out (a test
// fault), or the terminal's input ended or hung up.
struct InputClosed {
    bool scriptExhausted;
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual std::uint8_t readKey() = 0;
};

namespace key {
constexpr std::uint8_t enter = 13, esc = 27, backspace = 8, tab = 9;
// Scan codes of extended keys.
constexpr std::uint8_t up = 72, down = 80, left = 75, right = 77, home = 71, end = 79, pgUp = 73,
                       pgDn = 81, ctrlHome = 119, ctrlEnd = 117, ins = 82, del = 83, altA = 30,
                       f1 = 59, f10 = 68;
}  // namespace key

// Keys given in advance by a test. Running out throws instead of blocking.
class ScriptedKeyboard final : public Keyboard {
public:
    ScriptedKeyboard& type(std::string_view text);
    ScriptedKeyboard& press(std::uint8_t code);
    ScriptedKeyboard& extended(std::uint8_t scanCode);
    std::uint8_t readKey() override;
    std::size_t pending() const { return keys_.size(); }
    std::uint64_t keysRead() const { return read_; }

private:
    std::deque<std::uint8_t> keys_;
    std::uint64_t read_ = 0;
};

}  // namespace koro
