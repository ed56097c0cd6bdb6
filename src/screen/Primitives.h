#pragma once
// Frames, filled areas, shadows, saved screen areas and boxes. fillArea, shadeArea,
// saveArea and restoreArea take a column x that addresses screen column x + 1 and a
// screen row y; drawFrame works in the console's window; drawBox in screen cells.
#include <cstdint>

#include "screen/ScreenState.h"

namespace koro {

struct Machine;

void drawFrame(Machine& m, int x1, int y1, int x2, int y2);
void fillArea(Machine& m, int x1, int y1, int x2, int y2, int colour);
void shadeArea(Machine& m, int x1, int y1, int x2, int y2, int colour);
void saveArea(Machine& m, int x1, int y1, int x2, int y2, ScreenSaveBuffer& buffer);
void restoreArea(Machine& m, int x1, int y1, int x2, int y2, const ScreenSaveBuffer& buffer);
void saveWholeScreen(Machine& m, WholeScreenBuffer& buffer);
void restoreWholeScreen(Machine& m, const WholeScreenBuffer& buffer);
void drawBox(Machine& m, char horizontalStyle, char verticalStyle, int column, int row, int width,
             int height, std::uint8_t attr);

void hideCursor(Machine& m);
void showCursor(Machine& m);
void saveCursorShape(Machine& m);
void restoreCursorShape(Machine& m);
void setCursorShape(Machine& m, std::uint8_t start, std::uint8_t end);

// Video segment and snow check from the BIOS video mode.
void detectVideoSegment(Machine& m);

}  // namespace koro
