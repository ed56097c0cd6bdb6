/*
 * Shows the video memory with curses and reads keys from the same terminal. readKey is the loop
 * that ties it together: it hands out decoded keys, checks the stop flag, renders, waits briefly
 * for input and feeds it to the decoder. render draws just the cells that differ from front_, its
 * copy of what was last drawn, so code that clears the curses screen has to call invalidate as
 * well.
 */
#include "terminal/Terminal.h"

// Has to come before curses.h, which uses it to declare the wide-character calls such as wget_wch
// and setcchar.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>

#include "platform/PortIo.h"
#include "terminal/Cp437.h"
#include "terminal/KeyDecoder.h"

namespace koro {
namespace {

// PC colour number to curses colour.
constexpr std::array<short, 8> cursesColour{COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                            COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Declared early because CursesKeyboard refers to it while CursesTerminal holds a CursesKeyboard
// by value; the keyboard methods that call the terminal are defined after both classes.
class CursesTerminal;

NamedKey nameOf(int code) {
    switch (code) {
        case KEY_UP:
            return NamedKey::up;
        case KEY_DOWN:
            return NamedKey::down;
        case KEY_LEFT:
            return NamedKey::left;
        case KEY_RIGHT:
            return NamedKey::right;
        case KEY_HOME:
            return NamedKey::home;
        case KEY_END:
            return NamedKey::end;
        case KEY_PPAGE:
            return NamedKey::pageUp;
        case KEY_NPAGE:
            return NamedKey::pageDown;
        case KEY_IC:
            return NamedKey::insert;
        case KEY_DC:
            return NamedKey::del;
        case KEY_ENTER:
            return NamedKey::enter;
        case KEY_BACKSPACE:
            return NamedKey::backspace;
        default:
            break;
    }
    // Both number ranges run in step: KEY_F(3) gives f1 + 2, which is f3.
    if (code >= KEY_F(1) && code <= KEY_F(10)) return NamedKey(int(NamedKey::f1) + code - KEY_F(1));
    // xterm's Ctrl-Home and Ctrl-End have no fixed curses code; they are named in terminfo.
    const char* name = keyname(code);
    if (name != nullptr && std::strcmp(name, "kHOM5") == 0) return NamedKey::ctrlHome;
    if (name != nullptr && std::strcmp(name, "kEND5") == 0) return NamedKey::ctrlEnd;
    return NamedKey::other;
}

class CursesKeyboard final : public Keyboard {
public:
    CursesKeyboard(CursesTerminal& terminal, const std::atomic<int>& stop)
        : terminal_(terminal), stop_(stop) {}
    std::uint8_t readKey() override;

private:
    int nextInput();  // one curses key, -1 on nothing within the poll interval

    CursesTerminal& terminal_;
    const std::atomic<int>& stop_;
    KeyDecoder decoder_;
    // Turns since the last key on which input was readable but curses gave none.
    int emptyReads_ = 0;
};

class CursesTerminal final : public Terminal {
public:
    CursesTerminal(VideoMemory& video, const std::atomic<int>& stop)
        : video_(video), keyboard_(*this, stop) {}
    // screen_ is null if start failed or never ran, and then there is no curses screen to close.
    ~CursesTerminal() override {
        if (screen_ != nullptr) {
            endwin();
            delscreen(screen_);
        }
    }

    bool start(std::string& error) {
        // Curses takes the character encoding from the locale, so this must run before newterm.
        std::setlocale(LC_ALL, "");
        // Where initscr would end the program on failure, newterm returns null, so the reason can
        // be passed back.
        screen_ = newterm(nullptr, stdout, stdin);
        if (screen_ == nullptr) {
            error = "cannot use this terminal (TERM=" +
                    std::string(std::getenv("TERM") ? std::getenv("TERM") : "") + ")";
            return false;
        }
        // In raw mode Ctrl-C and its like arrive as characters and raise no signal from the
        // keyboard.
        raw();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        set_escdelay(25);
        // Makes wget_wch return at once; the waiting is done by poll in nextInput.
        nodelay(stdscr, TRUE);
        if (has_colors()) {
            start_color();
            // Sixteen foregrounds on eight backgrounds take 128 pairs, and pair 0 is kept by
            // curses for the default colours, hence 129.
            wideColours_ = COLORS >= 16 && COLOR_PAIRS >= 129;
            const int fgCount = wideColours_ ? 16 : 8;
            for (int bg = 0; bg < 8; ++bg) {
                for (int fg = 0; fg < fgCount; ++fg) {
                    short f = short(cursesColour[std::size_t(fg & 7)] + (fg >= 8 ? 8 : 0));
                    init_pair(short(1 + bg * fgCount + fg), f, cursesColour[std::size_t(bg)]);
                }
            }
        }
        invalidate();
        return true;
    }

    // Makes the next render compare against FFFFh instead of the cells drawn earlier. Bells rung
    // so far count as shown, so a redraw does not sound them.
    void invalidate() {
        front_.fill(0xFFFF);
        lastCursor_ = -1;
        bellsShown_ = video_.bells;
    }

    void render() override {
        int rows = LINES, cols = COLS;
        if (cols < screenColumns || rows < screenRows - 1) {
            if (!tooSmall_) {
                erase();
                mvaddstr(0, 0, "The terminal is too small: 80 columns and 24 rows are needed.");
                mvaddstr(1, 0, "Make the window larger to go on.");
                refresh();
                tooSmall_ = true;
            }
            return;
        }
        if (tooSmall_) {
            tooSmall_ = false;
            clear();
            invalidate();
        }
        // An 80x24 terminal shows rows 1-24: the programs never draw on row 25 (the
        // test rig checks that for every screen it runs).
        const int shownRows = rows >= screenRows ? screenRows : screenRows - 1;
        for (int r = 1; r <= shownRows; ++r) {
            for (int c = 1; c <= screenColumns; ++c) {
                const int off = VideoMemory::offsetOf(c, r);
                // The character is the low byte and the attribute the high byte: 'A' with
                // attribute 1Fh is 1F41h.
                const std::uint16_t cell = std::uint16_t(video_.bytes[std::size_t(off)] |
                                                         (video_.bytes[std::size_t(off + 1)] << 8));
                // Rows and columns count from 1, front_ from 0: column 1 of row 2 is index 80.
                const std::size_t i = std::size_t((r - 1) * screenColumns + c - 1);
                if (front_[i] == cell) continue;
                front_[i] = cell;
                drawCell(c, r, std::uint8_t(cell & 0xFF), std::uint8_t(cell >> 8));
            }
        }
        const bool hidden =
            video_.cursorStart > video_.cursorEnd || (video_.cursorStart & 0x20) != 0;
        const int visibility = hidden ? 0 : (video_.cursorEnd - video_.cursorStart >= 4 ? 2 : 1);
        curs_set(visibility);
        // Drawing cells moves the curses cursor, so this comes after them; refresh then leaves the
        // terminal's cursor here.
        if (video_.cursorRow <= shownRows) move(video_.cursorRow - 1, video_.cursorColumn - 1);
        while (bellsShown_ < video_.bells) {
            beep();
            ++bellsShown_;
        }
        refresh();
        video_.changed = false;
    }

    Keyboard& keyboard() override { return keyboard_; }

    // def_prog_mode saves the curses modes that reset_prog_mode brings back in resume, so it must
    // run before endwin changes them.
    void suspend() override {
        def_prog_mode();
        endwin();
        showTextAboveCursor();
    }

    void resume() override {
        reset_prog_mode();
        clear();
        invalidate();
        render();
    }

    void resized() {
        clear();
        invalidate();
        render();
    }

private:
    // After endwin the terminal shows its own screen again. A child program starts
    // on it cleared, with the rows above the cursor as plain text (the shell's
    // banner line) and the cursor where the program left it.
    void showTextAboveCursor() {
        const char* clearText = tigetstr("clear");
        // tigetstr gives null for an absent capability and -1 for a name that is not a string
        // capability; in both cases the ANSI home and clear sequence is used.
        const bool known = clearText != nullptr && clearText != reinterpret_cast<char*>(-1);
        std::string out = known ? clearText : "\033[H\033[2J";
        for (int r = 1; r < video_.cursorRow && r <= screenRows; ++r) {
            std::string line;
            std::mbstate_t state{};
            for (int c = 1; c <= screenColumns; ++c) {
                char bytes[MB_LEN_MAX];
                std::size_t n = std::wcrtomb(bytes, wchar_t(cp437[video_.charAt(c, r)]), &state);
                // A character the locale cannot encode becomes '?'. The conversion state is
                // unspecified after such an error, so it is reset for the next character.
                if (n == std::size_t(-1)) {
                    bytes[0] = '?';
                    n = 1;
                    state = {};
                }
                line.append(bytes, n);
            }
            // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
            // line is removed.
            line.erase(line.find_last_not_of(' ') + 1);
            out += line + "\r\n";
        }
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fflush(stdout);
    }

    // The pair number must match the numbering in start. Attribute 1Eh is foreground 14 on
    // background 1: with sixteen foregrounds 1 + 16 + 14 = 31, with eight 1 + 8 + 6 = 15 and bold
    // for the brightness.
    void drawCell(int column, int row, std::uint8_t ch, std::uint8_t attr) {
        const int fg = attr & 0x0F;
        const int bg = (attr >> 4) & 0x07;
        attr_t a = A_NORMAL;
        short pair = 0;
        if (has_colors()) {
            const int fgCount = wideColours_ ? 16 : 8;
            pair = short(1 + bg * fgCount + (wideColours_ ? fg : (fg & 7)));
            if (!wideColours_ && fg >= 8) a |= A_BOLD;
        } else if (bg != 0) {
            // Without colours, a background other than black is shown as reverse video.
            a |= A_REVERSE;
        }
        if ((attr & 0x80) != 0) a |= A_BLINK;
        wchar_t text[2] = {wchar_t(cp437[ch]), L'\0'};
        cchar_t cc;
        setcchar(&cc, text, a, pair, nullptr);
        mvadd_wch(row - 1, column - 1, &cc);
    }

    VideoMemory& video_;
    CursesKeyboard keyboard_;
    SCREEN* screen_ = nullptr;
    bool wideColours_ = false;
    bool tooSmall_ = false;
    std::array<std::uint16_t, screenColumns * screenRows> front_{};
    int lastCursor_ = -1;
    std::uint64_t bellsShown_ = 0;

    friend class CursesKeyboard;
};

int CursesKeyboard::nextInput() {
    wint_t ch = 0;
    int rc = wget_wch(stdscr, &ch);
    if (rc != ERR) {
        emptyReads_ = 0;
        // Curses reports a resize as a key; it causes a redraw and counts as no input.
        if (rc == KEY_CODE_YES && ch == KEY_RESIZE) {
            terminal_.resized();
            return -1;
        }
        if (rc == KEY_CODE_YES) return KeyDecoder::functionKeyFlag | int(nameOf(int(ch)));
        return int(ch);
    }
    pollfd pfd{STDIN_FILENO, POLLIN, 0};
    // The 50 ms limit lets readKey settle a held Esc and look at the stop flag even when no key
    // comes. If a signal interrupts poll, n is negative and the turn ends as one without input.
    int n = poll(&pfd, 1, 50);
    // A hang-up ends the input only once there is no data left to read.
    if (n > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
        (pfd.revents & POLLIN) == 0) {
        throw InputClosed{false};
    }
    if (n > 0 && (pfd.revents & POLLIN) != 0) {
        // Readable, yet curses found nothing: after a few such turns the input has ended.
        if (++emptyReads_ > 20) throw InputClosed{false};
    }
    return -1;
}

std::uint8_t CursesKeyboard::readKey() {
    while (true) {
        // Queued codes go out before the stop flag is checked, so a stop does not split the two
        // bytes of an extended key.
        if (auto k = decoder_.pending()) return *k;
        if (int sig = stop_.load(); sig != 0) throw StopRequested{sig};
        terminal_.render();
        int input = nextInput();
        if (input < 0) {
            decoder_.escapeTimeout();
            continue;
        }
        decoder_.feed(input);
    }
}

}  // namespace

std::unique_ptr<Terminal> Terminal::open(VideoMemory& video, const std::atomic<int>& stopFlag,
                                         std::string& error) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "standard input and output must be a terminal";
        return nullptr;
    }
    auto t = std::make_unique<CursesTerminal>(video, stopFlag);
    // If start fails, t is destroyed on return and the caller gets null with the reason from
    // start.
    if (!t->start(error)) return nullptr;
    return t;
}

}  // namespace koro
