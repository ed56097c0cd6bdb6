/*
 * Checks the drawing routines by reading characters and attributes back from the rig's video
 * memory. The area routines count columns from 0 and rows from 1, while drawBox, drawFrame and the
 * read-back calls count both from 1, so x 10 of an area is screen column 11. Edges get the most
 * attention: the last cell of an area, rectangles reaching past the screen, and boxes too small to
 * draw.
 */
#include <gtest/gtest.h>

#include "screen/Primitives.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

class Primitives : public ::testing::Test {
protected:
    // Must stay declared before m, which is bound to this rig's machine; members are initialised
    // in order of declaration.
    Rig rig{vokConfig()};
    Machine& m = rig.machine();
};

TEST_F(Primitives, ShadeKeepsForegroundAndClearsBlink) {
    rig.video.put(11, 3, 'A', 0x0F);
    rig.video.put(12, 3, 'B', 0x8F);
    // Colour 9 gives background 9 & 7 = 1, so 0x0F becomes 0x1F; 0x8F ends up the same because bit
    // 7 is dropped.
    shadeArea(m, 10, 3, 11, 3, 9);
    EXPECT_EQ(rig.attr(11, 3), 0x1F);
    EXPECT_EQ(rig.attr(12, 3), 0x1F);
    EXPECT_EQ(rig.video.charAt(11, 3), 'A');
}

TEST_F(Primitives, FillUsesColourAndCurrentForeground) {
    rig.console.setTextAttr(0x0F);
    fillArea(m, 0, 1, 1, 2, 7);
    EXPECT_EQ(rig.video.charAt(1, 1), ' ');
    EXPECT_EQ(rig.attr(1, 1), 0x7F);
    EXPECT_EQ(rig.attr(2, 2), 0x7F);
    EXPECT_EQ(rig.attr(3, 2), 0x07);  // screen column x2 + 1 = 2 is the last one
    fillArea(m, 0, 5, 1, 5, 9);
    EXPECT_EQ(rig.attr(1, 5), 0x9F);  // colours 8 to 15 set the blink bit
}

TEST_F(Primitives, SaveAndRestoreGiveTheAreaBackExactly) {
    // The attribute equals the column, 1 to 80, so a cell restored to the wrong column differs
    // even though the letters repeat every 26.
    for (int c = 1; c <= 80; ++c) rig.video.put(c, 10, std::uint8_t('a' + c % 26), std::uint8_t(c));
    ScreenSaveBuffer saved{};
    saveArea(m, 0, 10, 79, 10, saved);
    fillArea(m, 0, 10, 79, 10, 4);
    restoreArea(m, 0, 10, 79, 10, saved);
    for (int c = 1; c <= 80; ++c) {
        EXPECT_EQ(rig.video.charAt(c, 10), 'a' + c % 26);
        EXPECT_EQ(rig.attr(c, 10), c);
    }
}

TEST_F(Primitives, DirectWritesStayOnTheScreen) {
    // A rectangle reaching screen column 81 and row 26 writes only what is on screen.
    const auto before = rig.video.bytes;
    // Of columns 80 to 82 and rows 25 to 27 only cell 80, 25 is on screen; the fill after it lies
    // wholly outside.
    shadeArea(m, 79, 25, 81, 27, 1);
    fillArea(m, 80, 26, 82, 26, 1);
    EXPECT_EQ(rig.attr(80, 25), 0x17);
    auto after = rig.video.bytes;
    // Puts back the one attribute byte that was meant to change, so comparing the whole memory
    // shows a stray write anywhere else.
    after[std::size_t(VideoMemory::offsetOf(80, 25) + 1)] =
        before[std::size_t(VideoMemory::offsetOf(80, 25) + 1)];
    EXPECT_EQ(after, before);
    rig.video.bottomRowUsed = false;  // this test draws on row 25 on purpose
}

struct BoxCase {
    char h, v;
    std::uint8_t tl, tr, bl, br, horizontal, vertical;
};

TEST_F(Primitives, BoxLineStylesAndCorners) {
    // The first letter picks the horizontal lines and the second the vertical ones: s for single,
    // d or D for double. Width 5 and height 4 from 10, 5 put the far corner at 10 + 5 - 1 = 14 and
    // 5 + 4 - 1 = 8.
    for (auto c : {BoxCase{'s', 's', 218, 191, 192, 217, 196, 179},
                   BoxCase{'D', 's', 213, 184, 212, 190, 205, 179},
                   BoxCase{'s', 'd', 214, 183, 211, 189, 196, 186},
                   BoxCase{'d', 'D', 201, 187, 200, 188, 205, 186}}) {
        drawBox(m, c.h, c.v, 10, 5, 5, 4, 0x1E);
        EXPECT_EQ(rig.video.charAt(10, 5), c.tl);
        EXPECT_EQ(rig.video.charAt(14, 5), c.tr);
        EXPECT_EQ(rig.video.charAt(10, 8), c.bl);
        EXPECT_EQ(rig.video.charAt(14, 8), c.br);
        EXPECT_EQ(rig.video.charAt(12, 5), c.horizontal);
        EXPECT_EQ(rig.video.charAt(12, 8), c.horizontal);
        EXPECT_EQ(rig.video.charAt(10, 6), c.vertical);
        EXPECT_EQ(rig.video.charAt(14, 7), c.vertical);
        EXPECT_EQ(rig.attr(10, 5), 0x1E);
    }
}

TEST_F(Primitives, BoxRefusesBadSizes) {
    const auto before = rig.video.bytes;
    drawBox(m, 'd', 'd', 10, 5, 1, 4, 0x0F);  // width 1: nothing
    EXPECT_EQ(rig.video.bytes, before);
    drawBox(m, 'd', 'd', 10, 5, 4, 1, 0x0F);  // height 1: just the two top corners
    EXPECT_EQ(rig.video.charAt(10, 5), 201);
    EXPECT_EQ(rig.video.charAt(13, 5), 187);
    EXPECT_EQ(rig.video.charAt(11, 5), ' ');
}

TEST_F(Primitives, FrameThroughTheConsoleOnFullWidthWraps) {
    rig.console.window(1, 1, 80, 25);
    drawFrame(m, 1, 4, 80, 24);
    EXPECT_EQ(rig.video.charAt(1, 4), 218);
    EXPECT_EQ(rig.video.charAt(2, 4), 196);
    EXPECT_EQ(rig.video.charAt(1, 10), 179);
    EXPECT_EQ(rig.video.charAt(80, 24), 217);
    EXPECT_EQ(rig.video.cursorRow, 25);  // the last corner wrapped the cursor
    EXPECT_EQ(rig.video.cursorColumn, 1);
}

}  // namespace
}  // namespace koro::test
