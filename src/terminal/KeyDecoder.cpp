/*
 * Queues key codes as bytes and hands them out one at a time. An Esc is not queued at once but
 * held in escHeld_ until the next input or escapeTimeout settles what it was, so the caller has to
 * call escapeTimeout when input pauses, or a lone Esc stays held.
 */
#include "terminal/KeyDecoder.h"

namespace koro {

void KeyDecoder::feed(int input) {
    // A function key cannot complete an Alt pair, so a held Esc goes out ahead of it and the typed
    // order is kept.
    if ((input & functionKeyFlag) != 0) {
        if (escHeld_) {
            escHeld_ = false;
            out_.push_back(27);
        }
        named(NamedKey(input & ~functionKeyFlag));
        return;
    }
    character(std::uint32_t(input));
}

void KeyDecoder::escapeTimeout() {
    if (escHeld_) {
        escHeld_ = false;
        out_.push_back(27);
    }
}

// An extended key takes two calls: Up gives 0, then 72.
std::optional<std::uint8_t> KeyDecoder::pending() {
    if (out_.empty()) return std::nullopt;
    std::uint8_t k = out_.front();
    out_.pop_front();
    return k;
}

void KeyDecoder::character(std::uint32_t ch) {
    // Alt-A is the one pair recognised. Esc then b gives 27 and 98; Esc twice queues one 27 and
    // holds the second.
    if (escHeld_) {
        escHeld_ = false;
        if (ch == 'a' || ch == 'A') {
            extended(30);  // Alt-A
            return;
        }
        out_.push_back(27);
    }
    switch (ch) {
        case 27:
            escHeld_ = true;
            return;
        case '\r':
        case '\n':
            out_.push_back(13);
            return;
        case 127:
        case 8:
            out_.push_back(8);
            return;
        case 0:
            return;  // a NUL would read as the first half of an extended key
        default:
            // Codes from 256 up do not fit a key byte and are dropped.
            if (ch < 256) out_.push_back(std::uint8_t(ch));
            return;
    }
}

void KeyDecoder::named(NamedKey k) {
    switch (k) {
        case NamedKey::up:
            extended(72);
            break;
        case NamedKey::down:
            extended(80);
            break;
        case NamedKey::left:
            extended(75);
            break;
        case NamedKey::right:
            extended(77);
            break;
        case NamedKey::home:
            extended(71);
            break;
        case NamedKey::end:
            extended(79);
            break;
        case NamedKey::pageUp:
            extended(73);
            break;
        case NamedKey::pageDown:
            extended(81);
            break;
        case NamedKey::insert:
            extended(82);
            break;
        case NamedKey::del:
            extended(83);
            break;
        case NamedKey::ctrlHome:
            extended(119);
            break;
        case NamedKey::ctrlEnd:
            extended(117);
            break;
        case NamedKey::enter:
            out_.push_back(13);
            break;
        case NamedKey::backspace:
            out_.push_back(8);
            break;
        default:
            // F1 to F10 have consecutive scan codes: F3 gives 59 + 2 = 61. NamedKey::other queues
            // nothing.
            if (k >= NamedKey::f1 && k <= NamedKey::f10) {
                extended(std::uint8_t(59 + int(k) - int(NamedKey::f1)));
            }
            break;
    }
}

}  // namespace koro
