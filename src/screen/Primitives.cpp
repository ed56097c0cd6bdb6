#include "screen/Primitives.h"

#include "shell/Machine.h"

namespace koro {
namespace {

// Direct video writes never land outside the 80x25 cells, whatever the caller asks.
bool onScreen(int column, int row) {
    return column >= 1 && column <= screenColumns && row >= 1 && row <= screenRows;
}

// Walks the rectangle of the direct video operations: screen columns x1+1..x2+1,
// rows y1..y2.
template <typename F>
void forEachCell(int x1, int y1, int x2, int y2, F&& f) {
    for (int row = y1; row <= y2; ++row) {
        for (int x = x1; x <= x2; ++x) f(x + 1, row);
    }
}

}  // namespace

void drawFrame(Machine& m, int x1, int y1, int x2, int y2) {
    Console& c = m.console;
    auto run = [&] {
        for (int x = x1 + 1; x <= x2 - 1; ++x) c.writeChar(196);
    };
    c.gotoXY(x1, y1);
    c.writeChar(218);
    run();
    c.gotoXY(x1, y2);
    c.writeChar(192);
    run();
    for (int y = y1 + 1; y <= y2 - 1; ++y) {
        c.gotoXY(x1, y);
        c.writeChar(179);
    }
    c.gotoXY(x2, y1);
    c.writeChar(191);
    for (int y = y1 + 1; y <= y2 - 1; ++y) {
        c.gotoXY(x2, y);
        c.writeChar(179);
    }
    c.gotoXY(x2, y2);
    c.writeChar(217);
}

void fillArea(Machine& m, int x1, int y1, int x2, int y2, int colour) {
    auto attr = std::uint8_t((colour * 16 + (m.console.textAttr() & 0x0F)) & 0xFF);
    forEachCell(x1, y1, x2, y2, [&](int column, int row) {
        if (onScreen(column, row)) m.video.put(column, row, ' ', attr);
    });
}

void shadeArea(Machine& m, int x1, int y1, int x2, int y2, int colour) {
    forEachCell(x1, y1, x2, y2, [&](int column, int row) {
        if (!onScreen(column, row)) return;
        auto attr = std::uint8_t((m.video.attrAt(column, row) & 0x0F) | ((colour * 16) & 0x70));
        m.video.put(column, row, m.video.charAt(column, row), attr);
    });
}

void saveArea(Machine& m, int x1, int y1, int x2, int y2, ScreenSaveBuffer& buffer) {
    std::size_t i = 0;
    forEachCell(x1, y1, x2, y2, [&](int column, int row) {
        if (i >= buffer.size()) return;
        if (onScreen(column, row))
            buffer[i] = {m.video.charAt(column, row), m.video.attrAt(column, row)};
        ++i;
    });
}

void restoreArea(Machine& m, int x1, int y1, int x2, int y2, const ScreenSaveBuffer& buffer) {
    std::size_t i = 0;
    forEachCell(x1, y1, x2, y2, [&](int column, int row) {
        if (i >= buffer.size()) return;
        if (onScreen(column, row)) m.video.put(column, row, buffer[i].ch, buffer[i].attr);
        ++i;
    });
}

void saveWholeScreen(Machine& m, WholeScreenBuffer& buffer) {
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            buffer[std::size_t((row - 1) * screenColumns + column - 1)] = {
                m.video.charAt(column, row), m.video.attrAt(column, row)};
        }
    }
}

void restoreWholeScreen(Machine& m, const WholeScreenBuffer& buffer) {
    for (int row = 1; row <= screenRows; ++row) {
        for (int column = 1; column <= screenColumns; ++column) {
            const auto& cell = buffer[std::size_t((row - 1) * screenColumns + column - 1)];
            m.video.put(column, row, cell.ch, cell.attr);
        }
    }
}

void drawBox(Machine& m, char horizontalStyle, char verticalStyle, int column, int row, int width,
             int height, std::uint8_t attr) {
    const bool dh = horizontalStyle == 'D' || horizontalStyle == 'd';
    const bool dv = verticalStyle == 'D' || verticalStyle == 'd';
    const std::uint8_t horizontal = dh ? 205 : 196;
    const std::uint8_t vertical = dv ? 186 : 179;
    std::uint8_t tl, tr, bl, br;
    if (!dh && !dv) {
        tl = 218;
        tr = 191;
        bl = 192;
        br = 217;
    } else if (dh && !dv) {
        tl = 213;
        tr = 184;
        bl = 212;
        br = 190;
    } else if (!dh && dv) {
        tl = 214;
        tr = 183;
        bl = 211;
        br = 189;
    } else {
        tl = 201;
        tr = 187;
        bl = 200;
        br = 188;
    }

    if (row < 1 || row > 25 || column < 1 || column > 80 || width < 2 || width > 80) return;
    auto put = [&](int c, int r, std::uint8_t ch) {
        if (onScreen(c, r)) m.video.put(c, r, ch, attr);
    };
    const int right = column + width - 1;
    put(column, row, tl);
    put(right, row, tr);
    if (height < 2 || height > 25) return;
    const int bottom = row + height - 1;
    for (int r = row + 1; r < bottom; ++r) {
        put(column, r, vertical);
        put(right, r, vertical);
    }
    put(column, bottom, bl);
    put(right, bottom, br);
    for (int c = column + 1; c < right; ++c) {
        put(c, row, horizontal);
        put(c, bottom, horizontal);
    }
}

void setCursorShape(Machine& m, std::uint8_t start, std::uint8_t end) {
    m.video.cursorStart = start;
    m.video.cursorEnd = end;
    m.video.changed = true;
}

void hideCursor(Machine& m) { setCursorShape(m, 1, 0); }
void showCursor(Machine& m) { setCursorShape(m, 6, 7); }

void saveCursorShape(Machine& m) {
    m.screen.cursorStart = m.video.cursorStart;
    m.screen.cursorEnd = m.video.cursorEnd;
}

void restoreCursorShape(Machine& m) { setCursorShape(m, m.screen.cursorStart, m.screen.cursorEnd); }

void detectVideoSegment(Machine& m) {
    if (m.bios.videoMode == 3) m.screen.videoSegment = 0xB800;
    if (m.bios.videoMode == 7) m.screen.videoSegment = 0xB000;
    m.screen.snowCheck = false;
}

}  // namespace koro
