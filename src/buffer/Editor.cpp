#include "buffer/Editor.h"

#include <string>

#include "screen/Hex.h"
#include "screen/Menu.h"
#include "screen/Primitives.h"
#include "screen/Prompts.h"
#include "shell/Machine.h"

namespace koro {
namespace {

constexpr std::uint8_t greyOnBlue = 0x17;
constexpr std::uint8_t cyanOnBlue = 0x13;
constexpr std::uint8_t yellowOnBlue = 0x1E;
constexpr std::uint8_t yellowOnGrey = 0x7E;
constexpr std::uint8_t cyanOnBlack = 0x03;

// Cursor columns in the data window (screen columns 2-79, rows 7-23).
constexpr int firstByteColumn = 8;
constexpr int lastLowColumn = 29;    // byte 7
constexpr int firstHighColumn = 34;  // byte 8, after the "- " divider
constexpr int lastByteColumn = 55;
constexpr int asciiColumn = 61;
constexpr int pageRows = 16;
constexpr int pageBytes = pageRows * 16;

// The state of one editor call.
struct EditorView {
    int pageStart = 0;  // first address drawn
    int pageEnd = 0;    // address after the last byte drawn
    int column = firstByteColumn;
    int row = 1;

    int rowsDrawn() const { return (pageEnd - pageStart) / 16; }
};

int columnIndex(int column) { return (column - firstByteColumn) / 3; }
int cursorColumnOf(int index) { return firstByteColumn + 3 * index + (index >= 8 ? 2 : 0); }

std::uint8_t upper(std::uint8_t c) { return (c >= 'a' && c <= 'z') ? std::uint8_t(c - 32) : c; }
bool isHexDigit(std::uint8_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }
std::uint8_t shownAsAscii(std::uint8_t b) { return b >= 0x20 && b <= 0x7F ? b : std::uint8_t('.'); }

// Whole last page of the buffer: 0x1F00 in vok, 0x700 in mur.
int lastPageStart(const Machine& m) { return int(m.buffer.size) - pageBytes; }

void writeDataRow(Machine& m, int address) {
    Console& c = m.console;
    const int last = m.bufferLast();
    c.setTextAttr(greyOnBlue);
    c.write("  " + wordToHex(std::uint16_t(address)) + " ");
    c.setTextAttr(cyanOnBlue);
    for (int i = 0; i < 16; ++i) {
        if (i == 8) c.write("- ");
        const int a = address + i;
        c.write(a <= last ? byteToHex(m.buffer.get(a)) + " " : std::string("-- "));
    }
    c.setTextAttr(yellowOnBlue);
    c.write("   ");
    for (int i = 0; i < 16; ++i) {
        const int a = address + i;
        c.writeChar(a <= last ? shownAsAscii(m.buffer.get(a)) : std::uint8_t('-'));
    }
}

// Draws rows from the window's top left corner until 16 are drawn or a row reaches
// the buffer's last byte; rows below a short page keep what the screen showed.
// Returns the address after the last byte drawn.
int drawEditorPage(Machine& m, int pageStart) {
    m.console.textBackground(1);
    // Screen columns 2-80: the work area ends at the screen's last column.
    shadeArea(m, 1, 4, screenColumns - 1, 23, 1);
    int address = pageStart;
    for (int row = 1; row <= pageRows; ++row) {
        writeDataRow(m, address);
        const int last = address + 15;
        address += 16;
        if (last >= m.bufferLast()) break;
        m.console.writeLn();
    }
    return address;
}

void redraw(Machine& m, EditorView& v) {
    m.state.editAddress = std::int32_t(std::int16_t(v.pageStart));
    m.console.gotoXY(1, 1);
    v.pageEnd = drawEditorPage(m, v.pageStart);
}

// The two-digit entry at the cursor; first is the key that started it. Returns the
// key the key loop tests next: Esc typed inside the entry ends the editor.
std::uint8_t enterEditorByte(Machine& m, EditorView& v, std::uint8_t first) {
    Console& c = m.console;
    const std::uint8_t k = upper(first);
    if (!isHexDigit(k)) return k;
    const int index = columnIndex(v.column);
    const int address = v.pageStart + 16 * (v.row - 1) + index;
    // A cell showing "--" or a row the page did not draw is not a byte the user sees:
    // nothing may be stored there.
    if (v.row > v.rowsDrawn() || !m.buffer.contains(address)) {
        c.bell();
        return k;
    }
    c.setTextAttr(yellowOnBlue);
    c.writeChar(k);
    c.writeChar(' ');
    c.writeChar(8);
    std::string digits(1, char(k));
    while (digits.size() < 2) {
        std::uint8_t ch = 0;
        readKeyExtended(m, ch);
        ch = upper(ch);
        if (ch == key::esc) return ch;
        if (ch == key::backspace) {
            if (digits.size() == 1) {
                c.writeChar(8);
                digits.clear();
            }
            continue;
        }
        if (isHexDigit(ch)) {
            c.writeChar(ch);
            digits.push_back(char(ch));
        } else {
            c.bell();
        }
    }
    const auto value = std::uint8_t(hexToWord(digits) & 0xFF);
    c.gotoXY(asciiColumn + index, v.row);
    c.writeChar(shownAsAscii(value));
    if (v.column == lastByteColumn) {
        if (v.row < pageRows) {
            v.column = firstByteColumn;
            ++v.row;
        }
    } else if (v.column == lastLowColumn) {
        v.column = firstHighColumn;
    } else {
        v.column += 3;
    }
    m.buffer.set(address, value);
    return k;
}

// Alt-A: returns true when an address was taken (the cursor becomes a block).
bool goToAddress(Machine& m, EditorView& v) {
    Console& c = m.console;
    ScreenSaveBuffer under{};
    saveArea(m, 23, 11, 47, 14, under);
    shadeArea(m, 24, 12, 47, 14, 0);
    fillArea(m, 23, 11, 45, 13, 7);
    c.textColor(15);
    c.textBackground(7);
    drawFrame(m, 24, 5, 44, 7);
    c.textColor(14);
    c.gotoXY(26, 6);
    c.write("ADDRESS : ");
    const std::string field = inputText(m, 5);
    if (isCancel(field)) {
        restoreArea(m, 23, 11, 47, 14, under);
        return false;
    }
    const int a = hexToWord(field);
    // The box goes before any new page: a short page at the buffer's end would not
    // cover it.
    restoreArea(m, 23, 11, 47, 14, under);
    if (a < v.pageStart || a > v.pageEnd - 1) {
        // The jump is bounded by the selected chip.
        v.pageStart = a & (m.bufferLast() & ~0xF);
        if (v.pageStart + 0xFF > m.state.deviceLimit) v.pageStart = m.state.deviceLimit - 0xFF;
        redraw(m, v);
    }
    // Row and column of the typed address on the page, kept on the rows drawn when
    // the address lies beyond them.
    const int offset = a - v.pageStart;
    v.row = 1 + offset / 16;
    if (v.row > v.rowsDrawn()) v.row = v.rowsDrawn();
    v.column = cursorColumnOf(offset % 16);
    return true;
}

void drawEditorFrame(Machine& m) {
    Console& c = m.console;
    c.window(1, 1, 80, 25);
    shadeArea(m, 1, 5, screenColumns - 1, 22, 1);
    c.setTextAttr(c.normalAttr());
    c.textColor(14);
    c.window(2, 5, 80, 24);
    c.writeLn("       0  1  2  3  4  5  6  7  - 8  9  A  B  C  D  E  F         ASCII ");
    c.writeLn(std::string(78, '-'));
    c.gotoXY(2, 20);
    c.setTextAttr(yellowOnGrey);
    c.write(" Alt-A : Go to address  PgUp  PgDn  Home  End  ^Home  ^End   Esc   ");
    for (int arrow : {27, 24, 25, 26}) c.writeChar(std::uint8_t(arrow));
    c.write("     ");
    c.setTextAttr(cyanOnBlack);
    c.window(2, 7, 79, 23);
}

// The page the editor opens on: the first page for the low addresses, the last
// whole page for an address beyond the buffer.
int firstPage(Machine& m) {
    std::int32_t& e = m.state.editAddress;
    if (e >= 0 && e <= 0xFF) e = 0;
    if (e < 0 || e > m.bufferLast()) return lastPageStart(m);
    return int(e & 0xFFFF);
}

}  // namespace

void bufferEditor(Machine& m) {
    Console& c = m.console;
    drawEditorFrame(m);
    EditorView v;
    v.pageStart = firstPage(m);
    v.pageEnd = drawEditorPage(m, v.pageStart);
    std::uint8_t ch = 0;
    do {
        c.gotoXY(v.column, v.row);
        c.setTextAttr(cyanOnBlack);
        const std::uint8_t scan = readKeyExtended(m, ch);
        bool block = false;
        if (ch != 0) {
            setCursorShape(m, m.state.savedCursorStart, m.state.savedCursorEnd);
            ch = enterEditorByte(m, v, ch);
        } else {
            switch (scan) {
                case key::up:
                    if (v.row == 1)
                        c.bell();
                    else
                        --v.row;
                    break;
                case key::down:
                    if (v.row == pageRows)
                        c.bell();
                    else
                        ++v.row;
                    break;
                case key::left:
                    if (v.column == firstHighColumn)
                        v.column = lastLowColumn;
                    else if (v.column == firstByteColumn)
                        c.bell();
                    else
                        v.column -= 3;
                    break;
                case key::right:
                    if (v.column == lastLowColumn)
                        v.column = firstHighColumn;
                    else if (v.column == lastByteColumn)
                        c.bell();
                    else
                        v.column += 3;
                    break;
                case key::home:
                    v.column = firstByteColumn;
                    break;
                case key::end:
                    v.column = lastByteColumn;
                    break;
                case key::ctrlHome:
                    v.column = firstByteColumn;
                    v.row = 1;
                    break;
                case key::ctrlEnd:
                    v.column = lastByteColumn;
                    v.row = pageRows;
                    break;
                case key::pgUp:
                    if (std::int16_t(v.pageEnd - 0x200) >= 0) {
                        v.pageStart = v.pageEnd - 0x200;
                        redraw(m, v);
                    } else if (m.state.editAddress != 0) {
                        v.pageStart = 0;
                        redraw(m, v);
                    }
                    break;
                case key::pgDn:
                    if (v.pageEnd < int(m.buffer.size)) {
                        v.pageStart =
                            v.pageEnd + 0xFF >= m.bufferLast() ? lastPageStart(m) : v.pageEnd;
                        redraw(m, v);
                    }
                    break;
                case key::altA:
                    block = goToAddress(m, v);
                    break;
                default:
                    break;
            }
        }
        c.gotoXY(v.column, v.row);
        if (block)
            setCursorShape(m, 1, 12);
        else
            setCursorShape(m, m.state.savedCursorStart, m.state.savedCursorEnd);
    } while (ch != key::esc);
    c.textBackground(1);
    c.window(2, 5, 79, 23);
    c.clrScr();
}

}  // namespace koro
