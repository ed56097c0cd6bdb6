#pragma once
// A CRT-like text console on the video memory: a text window, a cursor inside it,
// the current text attribute, wrapping and scrolling inside the window, line ends
// and the bell. Positions given to and returned by the console are 1-based and
// relative to the current window.
#include <cstdint>
#include <string_view>

#include "platform/VideoMemory.h"

namespace koro {

class Console {
public:
    explicit Console(VideoMemory& video) : video_(video) {}

    VideoMemory& video() { return video_; }

    // Window in screen columns and rows; ignored when it does not fit the screen.
    // Puts the cursor at the window's top left corner.
    void window(int x1, int y1, int x2, int y2);
    int windowLeft() const { return left_; }
    int windowTop() const { return top_; }
    int windowRight() const { return right_; }
    int windowBottom() const { return bottom_; }

    // Cursor inside the window; a position outside the window is ignored.
    void gotoXY(int x, int y);
    int whereX() const { return video_.cursorColumn - left_ + 1; }
    int whereY() const { return video_.cursorRow - top_ + 1; }

    std::uint8_t textAttr() const { return attr_; }
    void setTextAttr(std::uint8_t attr) { attr_ = attr; }
    // Foreground 0-15, plus 128 for blink; the background stays.
    void textColor(int colour) { attr_ = std::uint8_t((attr_ & 0x70) | (colour & 0x8F)); }
    // Background 0-7; foreground and blink stay.
    void textBackground(int colour) { attr_ = std::uint8_t((attr_ & 0x8F) | ((colour & 7) << 4)); }
    // The attribute found when the program started.
    std::uint8_t normalAttr() const { return normalAttr_; }
    void setNormalAttr(std::uint8_t attr) { normalAttr_ = attr; }

    void write(std::string_view text);
    void writeChar(std::uint8_t ch);
    void writeLn(std::string_view text = {});
    void bell();

    void clrScr();
    void clrEol();
    void delLine();
    void insLine();

private:
    void lineFeed();
    void scrollUp(int fromRow);

    VideoMemory& video_;
    int left_ = 1, top_ = 1, right_ = screenColumns, bottom_ = screenRows;
    std::uint8_t attr_ = 0x07;
    std::uint8_t normalAttr_ = 0x07;
};

}  // namespace koro
