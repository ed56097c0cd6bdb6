#pragma once
// The box that the Load and Save dialogs share: a double frame with a shadow over
// the work area, its title on the top line, and a three-line text window inside.
#include <cstdint>
#include <string_view>

#include "screen/ScreenState.h"

namespace koro {

struct Machine;

// Reads one key; an extended key's scan code is read with it. Returns the first code.
std::uint8_t waitForKey(Machine& m);

class FileBox {
public:
    // Saves the screen area and the console window, draws the box and makes its
    // text window current. Call with the work area's window current.
    FileBox(Machine& m, std::string_view title);
    FileBox(const FileBox&) = delete;
    FileBox& operator=(const FileBox&) = delete;
    // Gives the caller its window back.
    ~FileBox();

    // Puts the saved screen area back.
    void restore();

private:
    Machine& m_;
    ScreenSaveBuffer under_{};
    int left_, top_, right_, bottom_;
};

}  // namespace koro
