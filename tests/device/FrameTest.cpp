// The frame of the Compare, Read and Program dialogs: layout, moving between items,
// the address fields, the Check Sum line and the range check, on a chip driver
// double so every call the frame lets through is seen.
#include <gtest/gtest.h>

#include "FakeDriver.h"
#include "Session.h"
#include "device/Range.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

struct Fixture {
    explicit Fixture(const ProgramConfig& config = vokConfig()) : rig(config, options()) {}
    RigOptions options() {
        RigOptions o;
        o.driver = &driver;
        return o;
    }
    FakeChipDriver driver;
    Rig rig;
    Session s{rig.keys};
};

std::string dialogText(const Rig& rig, int x, int y, int length) {
    return rig.text(dialogColumn(x), dialogRow(y), length);
}

TEST(Frame, ReadDialogAsDrawn) {
    Fixture f;
    f.s.open(Dlg::read);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    const Rig& r = f.rig;
    EXPECT_EQ(r.text(31, 8, 13), " READ DEVICE ");
    EXPECT_EQ(r.attr(31, 8), 0x3E);  // yellow on cyan, on the top edge
    EXPECT_EQ(r.video.charAt(21, 8), 201);
    EXPECT_EQ(r.video.charAt(53, 8), 187);
    EXPECT_EQ(r.video.charAt(21, 18), 200);
    EXPECT_EQ(r.video.charAt(53, 18), 188);
    EXPECT_EQ(r.attr(21, 8), 0x7F);          // white frame on light grey
    EXPECT_EQ(r.attr(54, 9) & 0x70, 0x00);   // shadow column
    EXPECT_EQ(r.attr(30, 19) & 0x70, 0x00);  // shadow row
    EXPECT_EQ(dialogText(r, 1, 1, 31), " Start Device             0000 ");
    EXPECT_EQ(dialogText(r, 1, 2, 31), " End Device               0FFF ");
    EXPECT_EQ(dialogText(r, 1, 3, 31), " Start Buffer             0000 ");
    EXPECT_EQ(dialogText(r, 1, 4, 30), " Check Sum                F000");  // 4096 x FFh
    EXPECT_EQ(dialogText(r, 1, 5, 31), "===============================");
    EXPECT_EQ(dialogText(r, 1, 6, 31), " Start reading                 ");
    EXPECT_EQ(dialogText(r, 1, 7, 31), " Exit                          ");
    EXPECT_EQ(r.attr(dialogColumn(1), dialogRow(6)), 0x1F);  // highlighted: white on blue
    EXPECT_EQ(r.attr(dialogColumn(1), dialogRow(7)), 0x70);  // black on light grey
    EXPECT_EQ(r.video.cursorStart, 1);                       // cursor hidden
    // An AT89C51 is reachable in full: no note on the bottom edge.
    EXPECT_EQ(r.video.charAt(37, 18), 205);
}

TEST(Frame, ClosingRestoresTheScreenAndKeepsThePullDownItem) {
    // The pull-down open on Read, as it stands before the dialog opens.
    Fixture before;
    before.rig.keys.press(key::enter).extended(key::down).extended(key::down).extended(key::down);
    ASSERT_TRUE(before.rig.runUntilKeysRunOut());
    ASSERT_EQ(before.rig.attr(3, 9), 0x4F);  // Read highlighted
    // Esc, Left and Right all close the dialog only.
    for (std::uint8_t scan : {std::uint8_t(0), key::left, key::right}) {
        Fixture f;
        f.s.menu(4);
        if (scan == 0) {
            f.rig.keys.press(key::esc);
        } else {
            f.rig.keys.extended(scan);
        }
        ASSERT_TRUE(f.rig.runUntilKeysRunOut());
        EXPECT_EQ(f.rig.video.bytes, before.rig.video.bytes) << "scan " << int(scan) << "\n"
                                                             << f.rig.screenDump();
        EXPECT_TRUE(f.driver.calls.empty());
    }
}

TEST(Frame, ProgramDialogOpensOnProgramAndReopensThere) {
    Fixture f;
    f.s.open(Dlg::program).to(6);
    f.rig.keys.press(key::enter);  // Exit
    f.s.menu(5);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    const Rig& r = f.rig;
    EXPECT_EQ(r.text(31, 8, 13), "   PROGRAM   ");
    EXPECT_EQ(r.video.charAt(21, 21), 200);  // box rows 8..21
    EXPECT_EQ(dialogText(r, 1, 6, 31), " Auto Program                  ");
    EXPECT_EQ(dialogText(r, 1, 7, 31), " Program                       ");
    EXPECT_EQ(dialogText(r, 1, 8, 31), " Exit                          ");
    EXPECT_EQ(r.attr(dialogColumn(1), dialogRow(7)), 0x1F);
    EXPECT_EQ(r.attr(dialogColumn(1), dialogRow(8)), 0x70);
}

TEST(Frame, ArrowsWrapAroundTheItems) {
    Fixture f;
    f.s.open(Dlg::compare);
    f.rig.keys.extended(key::down).extended(key::down);  // Exit, then wraps to Start Device
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(f.rig.attr(dialogColumn(1), dialogRow(1)), 0x1F);
    EXPECT_EQ(f.rig.attr(dialogColumn(1), dialogRow(6)), 0x70);
    Fixture g;
    g.s.open(Dlg::compare);
    g.rig.keys.extended(key::up).extended(key::up).extended(key::up).extended(
        key::up);  // 3,2,1, wraps to 5
    ASSERT_TRUE(g.rig.runUntilKeysRunOut());
    EXPECT_EQ(g.rig.attr(dialogColumn(1), dialogRow(7)), 0x1F);
}

struct FieldCase {
    const char* typed;  // keys typed into End Device (0FFF on opening), then Enter
    const char* shown;
    friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.typed; }
};

class FieldEntry : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldEntry, StoresTheHexDigitsTyped) {
    Fixture f;
    f.s.open(Dlg::read).field(2, GetParam().typed);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(dialogText(f.rig, 27, 2, 4), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, FieldEntry,
                         ::testing::Values(FieldCase{"1g", "0001"}, FieldCase{"abcd", "ABCD"},
                                           FieldCase{"", "0FFF"}, FieldCase{"12345", "1234"},
                                           FieldCase{"8000", "8000"}));

TEST(Frame, EscInAFieldKeepsItsValue) {
    Fixture f;
    f.s.open(Dlg::read).field(2, "0100").to(2);
    f.rig.keys.press(key::enter).type("12").press(key::esc);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(dialogText(f.rig, 1, 2, 31), " End Device               0100 ");
    EXPECT_EQ(f.rig.state().endDevice, 0x100);
}

TEST(Frame, FieldsAndCheckSumAreSharedByTheDialogs) {
    Fixture f;
    f.rig.machine().buffer.storage.fill(0x01);
    f.s.open(Dlg::compare).field(1, "10").field(2, "1F").field(3, "100").close();
    f.s.open(Dlg::program);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(dialogText(f.rig, 1, 1, 31), " Start Device             0010 ");
    EXPECT_EQ(dialogText(f.rig, 1, 2, 31), " End Device               001F ");
    EXPECT_EQ(dialogText(f.rig, 1, 3, 31), " Start Buffer             0100 ");
    // The checksum follows the device addresses, not Start Buffer: 16 bytes of 01h.
    EXPECT_EQ(dialogText(f.rig, 1, 4, 30), " Check Sum                0010");
}

TEST(Frame, CheckSumRedrawnAfterEveryFieldEntry) {
    Fixture f;
    f.s.open(Dlg::read).field(2, "7FF");
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(dialogText(f.rig, 1, 4, 30), " Check Sum                F800");
    Fixture g;
    g.s.open(Dlg::read).field(1, "10").field(2, "0");  // start above end: no sum at all
    ASSERT_TRUE(g.rig.runUntilKeysRunOut());
    EXPECT_EQ(dialogText(g.rig, 1, 4, 30), " Check Sum                0000");
}

TEST(ComputeChecksum, SumsOnlyIndicesInsideTheBuffer) {
    Fixture f;  // vok: 8 KB of FFh
    Machine& m = f.rig.machine();
    struct Case {
        std::int32_t first, last;
        std::uint16_t sum;
    };
    for (const Case& c : {Case{0, 0x7FF, 0xF800}, Case{0, 0xFFF, 0xF000}, Case{5, 4, 0},
                          Case{-0x8000, 0x10, 17 * 0xFF}, Case{0x1FF0, 0x7FFF, 16 * 0xFF},
                          Case{-5, 0x2005, 0xE000}, Case{0x2000, 0x7FFF, 0}}) {
        m.state.checkSum = 0x1234;
        computeChecksum(m, c.first, c.last);
        EXPECT_EQ(m.state.checkSum, c.sum) << std::hex << c.first << ".." << c.last;
    }
}

TEST(Frame, CheckSumOfARefusedRangeStaysInsideTheBuffer) {
    // Start Device 8000h counts as negative; the sum covers buffer indices 0..10h only.
    Fixture f;
    f.s.open(Dlg::read).field(1, "8000").field(2, "10");
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(dialogText(f.rig, 1, 4, 30), " Check Sum                10EF");
}

TEST(Frame, MurWithoutAdapterShowsOnlyNoAdapter) {
    FakeChipDriver driver;
    driver.adapterAnswers = false;
    RigOptions o;
    o.driver = &driver;
    for (bool keyAfter : {false, true}) {
        Rig rig(murConfig(), o);
        rig.keys.press(key::enter);  // go on without the adapter
        Session s(rig.keys);
        s.open(Dlg::read);
        if (keyAfter) rig.keys.press('x');
        ASSERT_TRUE(rig.runUntilKeysRunOut());
        if (!keyAfter) {
            EXPECT_EQ(rig.text(dialogColumn(11), dialogRow(5), 10), "No adapter");
            EXPECT_EQ(rig.attr(dialogColumn(11), dialogRow(5)), 0x74);  // red on light grey
            EXPECT_EQ(rig.text(dialogColumn(1), dialogRow(1), 13), "             ");
        } else {
            // Any key closes it: the pull-down is back on Read.
            EXPECT_FALSE(rig.screenHas("No adapter"));
            EXPECT_EQ(rig.attr(3, 9), 0x4F);
        }
    }
    EXPECT_TRUE(driver.calls.empty());
}

}  // namespace
}  // namespace koro::test
