#pragma once
// Turns terminal input (characters and named function keys) into the PC's key
// codes: 0 followed by a scan code for extended keys, 13 Enter, 8 Backspace, 27 Esc.
// A lone Esc is told from Alt-letter (Esc followed by the letter) by a timeout.
#include <cstdint>
#include <deque>
#include <optional>

namespace koro {

enum class NamedKey : int {
    up = 1,
    down,
    left,
    right,
    home,
    end,
    pageUp,
    pageDown,
    insert,
    del,
    enter,
    backspace,
    ctrlHome,
    ctrlEnd,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    other
};

class KeyDecoder {
public:
    static constexpr int functionKeyFlag = 0x40000000;

    // A character (below functionKeyFlag) or functionKeyFlag | int(NamedKey).
    void feed(int input);
    // The escape wait ran out: a held Esc is a lone Esc.
    void escapeTimeout();
    std::optional<std::uint8_t> pending();

private:
    void character(std::uint32_t ch);
    void named(NamedKey k);
    void extended(std::uint8_t scan) {
        out_.push_back(0);
        out_.push_back(scan);
    }

    std::deque<std::uint8_t> out_;
    bool escHeld_ = false;
};

}  // namespace koro
