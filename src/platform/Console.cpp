#include "platform/Console.h"

namespace koro {

void Console::window(int x1, int y1, int x2, int y2) {
    if (x1 < 1 || y1 < 1 || x2 > screenColumns || y2 > screenRows || x1 > x2 || y1 > y2) return;
    left_ = x1;
    top_ = y1;
    right_ = x2;
    bottom_ = y2;
    gotoXY(1, 1);
}

void Console::gotoXY(int x, int y) {
    int column = left_ + x - 1;
    int row = top_ + y - 1;
    if (x < 1 || y < 1 || column > right_ || row > bottom_) return;
    video_.cursorColumn = column;
    video_.cursorRow = row;
    video_.changed = true;
}

void Console::bell() {
    ++video_.bells;
    video_.changed = true;
}

void Console::scrollUp(int fromRow) {
    for (int row = fromRow; row < bottom_; ++row) {
        for (int c = left_; c <= right_; ++c) {
            video_.put(c, row, video_.charAt(c, row + 1), video_.attrAt(c, row + 1));
        }
    }
    for (int c = left_; c <= right_; ++c) video_.put(c, bottom_, ' ', attr_);
}

void Console::lineFeed() {
    if (video_.cursorRow < bottom_) {
        ++video_.cursorRow;
    } else {
        scrollUp(top_);
    }
    video_.changed = true;
}

void Console::writeChar(std::uint8_t ch) {
    switch (ch) {
        case 7:
            bell();
            return;
        case 8:
            if (video_.cursorColumn > left_) --video_.cursorColumn;
            video_.changed = true;
            return;
        case 10:
            lineFeed();
            return;
        case 13:
            video_.cursorColumn = left_;
            video_.changed = true;
            return;
        default:
            break;
    }
    video_.put(video_.cursorColumn, video_.cursorRow, ch, attr_);
    if (++video_.cursorColumn > right_) {
        video_.cursorColumn = left_;
        lineFeed();
    }
}

void Console::write(std::string_view text) {
    for (char c : text) writeChar(std::uint8_t(c));
}

void Console::writeLn(std::string_view text) {
    write(text);
    writeChar(13);
    writeChar(10);
}

void Console::clrScr() {
    for (int row = top_; row <= bottom_; ++row) {
        for (int c = left_; c <= right_; ++c) video_.put(c, row, ' ', attr_);
    }
    video_.cursorColumn = left_;
    video_.cursorRow = top_;
}

void Console::clrEol() {
    for (int c = video_.cursorColumn; c <= right_; ++c) video_.put(c, video_.cursorRow, ' ', attr_);
}

void Console::delLine() { scrollUp(video_.cursorRow); }

void Console::insLine() {
    for (int row = bottom_; row > video_.cursorRow; --row) {
        for (int c = left_; c <= right_; ++c) {
            video_.put(c, row, video_.charAt(c, row - 1), video_.attrAt(c, row - 1));
        }
    }
    for (int c = left_; c <= right_; ++c) video_.put(c, video_.cursorRow, ' ', attr_);
}

}  // namespace koro
