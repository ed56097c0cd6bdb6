// The Fill dialog from the File pull-down, inside the whole program.
#include <gtest/gtest.h>

#include <string>

#include "buffer/EditorKeys.h"
#include "buffer/Fill.h"
#include "screen/Hex.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

using editkeys::script;

RigOptions forProgram(bool mur) {
    RigOptions o;
    o.sim.noAdapter = mur;  // mur's tests run without an adapter: its prompt always comes
    return o;
}

// Opens Fill and types `keys` in it; stops when the keys run out.
void runFill(Rig& rig, const std::string& keys) {
    // Item 3 of the pull-down is Fill, and Enter opens it; the keys that lead there are worked out
    // from the configuration of the rig's own machine.
    script(rig.keys, editkeys::toFileItem(rig.machine().config, 3) + "Enter " + keys);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
}

// Opening Fill with no further keys gives the number of bells rung on the way there; the range
// tests subtract it, so that only bells caused by their own input are compared.
std::uint64_t bellsAtFill(bool mur) {
    Rig rig(mur ? murConfig() : vokConfig(), forProgram(mur));
    runFill(rig, "");
    return rig.video.bells;
}

// Every byte in [from, to] holds value, every other byte 0xFF.
void expectFilled(Rig& rig, int from, int to, std::uint8_t value) {
    const auto bytes = rig.machine().buffer.bytes();
    for (std::size_t a = 0; a < bytes.size(); ++a) {
        const bool inside = int(a) >= from && int(a) <= to;
        ASSERT_EQ(bytes[a], inside ? value : 0xFF) << "buffer byte " << std::hex << a;
    }
}

// From 1 to 0 is an empty range: no index is both at least 1 and at most 0, so each byte must
// still be 0xFF.
void expectUnchanged(Rig& rig) { expectFilled(rig, 1, 0, 0); }

TEST(FillBox, AsDrawn) {
    Rig rig(vokConfig());
    runFill(rig, "");
    EXPECT_EQ(rig.text(45, 9, 12), "    FILL    ");
    EXPECT_EQ(rig.attr(45, 9), 0x3E);         // yellow on cyan
    EXPECT_EQ(rig.video.charAt(33, 9), 201);  // double frame, columns 33-67, rows 9-13
    EXPECT_EQ(rig.video.charAt(67, 13), 188);
    EXPECT_EQ(rig.attr(33, 9), 0x7F);          // white on light grey after the recolour
    // The mask 0x70 keeps the background bits of a text attribute, so these checks tell light grey
    // (7) from black (0) whatever the foreground colour is.
    EXPECT_EQ(rig.attr(32, 11) & 0x70, 0x70);  // body from column 32
    EXPECT_EQ(rig.attr(70, 12) & 0x70, 0x00);  // shadow: columns 69-70
    EXPECT_EQ(rig.attr(40, 14) & 0x70, 0x00);  // and row 14
    EXPECT_EQ(rig.text(35, 10, 16), "Start Address : ");
    EXPECT_EQ(rig.attr(35, 10), 0x7E);  // yellow on light grey
    // The prompt takes 16 columns from column 35, so input starts at 35 + 16 = 51.
    EXPECT_EQ(rig.video.cursorColumn, 51);
    EXPECT_EQ(rig.video.cursorRow, 10);
    EXPECT_EQ(rig.video.cursorStart, 6);  // the cursor shows for the fields
}

// One run through the dialog. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores and must be unique in the table.
struct FillCase {
    const char* name;
    bool mur;
    const char* start;
    const char* end;
    const char* data;
    int from, to;  // the range that must hold value; from > to: nothing filled
    std::uint8_t value;
    // Bells beyond those of opening: one for an end cut to the buffer's last byte, three for a
    // range error, four for both. With 2000-3000 the end becomes 1FFF, one bell, and the start is
    // then above it, three more.
    int bells;
    bool rangeError;
};

class FillRanges : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillRanges, FillsExactlyTheRange) {
    const FillCase& c = GetParam();
    Rig rig(c.mur ? murConfig() : vokConfig(), forProgram(c.mur));
    std::string keys = std::string(c.start) + " Enter " + c.end + " Enter ";
    // After a range error the dialog waits for a key, so data typed here would go to that wait and
    // not to a data field; such rows leave data empty.
    if (!c.rangeError) keys += std::string(c.data) + " Enter";
    runFill(rig, keys);
    if (c.from <= c.to) {
        expectFilled(rig, c.from, c.to, c.value);
        // A fill moves the editing address to its first byte; a refused range leaves it at 0.
        EXPECT_EQ(rig.state().editAddress, c.from);
    } else {
        expectUnchanged(rig);
        EXPECT_EQ(rig.state().editAddress, 0);
    }
    EXPECT_EQ(rig.video.bells - bellsAtFill(c.mur), std::uint64_t(c.bells));
    EXPECT_EQ(rig.screenHas("Range error press any key..."), c.rangeError) << rig.screenDump();
}

INSTANTIATE_TEST_SUITE_P(
    Table, FillRanges,
    ::testing::Values(
        FillCase{"Page", false, "0100", "01FF", "AA", 0x100, 0x1FF, 0xAA, 0, false},
        FillCase{"OneByte", false, "0", "0", "5", 0, 0, 0x05, 0, false},
        FillCase{"WholeVokBuffer", false, "0", "1FFF", "00", 0, 0x1FFF, 0x00, 0, false},
        FillCase{"VokLastByte", false, "1FFF", "1FFF", "3C", 0x1FFF, 0x1FFF, 0x3C, 0, false},
        FillCase{"VokEndCut", false, "1F00", "3000", "11", 0x1F00, 0x1FFF, 0x11, 1, false},
        FillCase{"VokStartBeyondCutEnd", false, "2000", "3000", "", 1, 0, 0, 4, true},
        FillCase{"StartAboveEnd", false, "0200", "0100", "", 1, 0, 0, 3, true},
        FillCase{"WholeMurBuffer", true, "0", "7FF", "A5", 0, 0x7FF, 0xA5, 0, false},
        FillCase{"MurEndCut", true, "700", "900", "22", 0x700, 0x7FF, 0x22, 1, false},
        FillCase{"MurLastByte", true, "7FF", "7FF", "01", 0x7FF, 0x7FF, 0x01, 0, false},
        FillCase{"MurStartBeyondBuffer", true, "800", "800", "", 1, 0, 0, 4, true},
        // 8000h and up are addresses above the buffer, not below it.
        FillCase{"HighStartIsAboveTheBuffer", false, "8000", "8100", "", 1, 0, 0, 4, true},
        FillCase{"FFFFIsAboveTheBuffer", false, "FFFF", "FFFF", "", 1, 0, 0, 4, true},
        FillCase{"HighStartLowEnd", false, "F000", "0010", "", 1, 0, 0, 3, true},
        // A fifth digit counts: 10000h is not 0000h.
        FillCase{"FiveDigitStart", false, "10000", "10010", "", 1, 0, 0, 4, true},
        FillCase{"FiveDigitEndIsCut", false, "1FF0", "12000", "77", 0x1FF0, 0x1FFF, 0x77, 1, false},
        FillCase{"NonHexSkipped", false, "1G0", "1g1", "2", 0x10, 0x11, 0x02, 0, false},
        FillCase{"EmptyFieldsAreZero", false, "_", "_", "_", 0, 0, 0x00, 0, false},
        FillCase{"OneDigitData", false, "5", "6", "A", 5, 6, 0x0A, 0, false}),
    [](const auto& p) { return std::string(p.param.name); });

struct SpinCase {
    int bytes;
    char shown;  // at the mark position after the fill, ' ' when none was written
};

class FillProgress : public ::testing::TestWithParam<SpinCase> {};

// Marks appear at 127, 255, 383 and 511 bytes, in the order of the table. The next round starts at
// 640, not 639, and the one after at 1153, so a round takes 513 bytes: four steps of 128 and one
// byte more. That is why 639 and 1152 still show the backslash.
TEST_P(FillProgress, MarkEvery128Bytes) {
    const SpinCase& c = GetParam();
    Rig rig(vokConfig());
    // The end address is inclusive, hence the -1; the last two arguments are the column and row
    // where the mark is drawn.
    fillBufferRange(rig.machine(), 0x100, std::uint32_t(0x100 + c.bytes - 1), 0xAA, 53, 12);
    EXPECT_EQ(char(rig.video.charAt(53, 12)), c.shown) << c.bytes << " bytes";
    expectFilled(rig, 0x100, 0x100 + c.bytes - 1, 0xAA);
}

INSTANTIATE_TEST_SUITE_P(Table, FillProgress,
                         ::testing::Values(SpinCase{1, ' '}, SpinCase{126, ' '}, SpinCase{127, '-'},
                                           SpinCase{254, '-'}, SpinCase{255, '/'},
                                           SpinCase{256, '/'}, SpinCase{383, '|'},
                                           SpinCase{511, '\\'}, SpinCase{639, '\\'},
                                           SpinCase{640, '-'}, SpinCase{768, '/'},
                                           SpinCase{1152, '\\'}, SpinCase{1153, '-'}));

TEST(FillDialog, AsksAgainWithBlankFieldsAfterAFill) {
    Rig rig(vokConfig());
    runFill(rig, "0100 Enter 01FF Enter AA Enter");
    EXPECT_EQ(rig.text(35, 10, 32), "Start Address :                 ");
    // Only the start prompt is back; the rows of the other two fields are blank again.
    EXPECT_EQ(rig.text(35, 11, 32), std::string(32, ' '));
    EXPECT_EQ(rig.text(35, 12, 32), std::string(32, ' '));
    EXPECT_EQ(rig.video.cursorColumn, 51);
    EXPECT_EQ(rig.video.cursorStart, 6);  // shown again after the fill
}

TEST(FillDialog, SecondPassFillsToo) {
    Rig rig(vokConfig());
    runFill(rig, "0 Enter F Enter 11 Enter 10 Enter 1F Enter 11 Enter");
    // Both passes use 11, so one check can cover 0-1F as a single range; the editing address is
    // the start of the second pass.
    expectFilled(rig, 0, 0x1F, 0x11);
    EXPECT_EQ(rig.state().editAddress, 0x10);
}

TEST(FillDialog, KeyAfterRangeErrorAsksAgain) {
    Rig rig(vokConfig());
    // Right only ends the wait: the next start field gets the 0 that follows, as the fill of bytes
    // 0 and 1 shows.
    runFill(rig, "0200 Enter 0100 Enter Right 0 Enter 1 Enter 33 Enter");
    expectFilled(rig, 0, 1, 0x33);
}

struct LeaveCase {
    const char* name;
    const char* keys;
};

class FillLeaves : public ::testing::TestWithParam<LeaveCase> {};

// Esc at any field or at the range-error wait ends the dialog, fills nothing and
// puts back the screen under the box.
TEST_P(FillLeaves, EscRestoresTheScreen) {
    Rig before(vokConfig());
    // Stops with Fill selected but not opened, which is the screen that Esc must bring back.
    script(before.keys, editkeys::toFileItem(vokConfig(), 3));
    ASSERT_TRUE(before.runUntilKeysRunOut());
    Rig rig(vokConfig());
    runFill(rig, GetParam().keys);
    expectUnchanged(rig);
    EXPECT_EQ(rig.state().editAddress, 0);
    EXPECT_EQ(rig.video.bytes, before.video.bytes);
    EXPECT_EQ(rig.machine().menus.file.headerText, "3");
}

INSTANTIATE_TEST_SUITE_P(Table, FillLeaves,
                         ::testing::Values(LeaveCase{"AtStart", "12 Esc"},
                                           LeaveCase{"AtEnd", "0 Enter 1 Esc"},
                                           LeaveCase{"AtData", "0 Enter 10 Enter 5 Esc"},
                                           LeaveCase{"AtRangeError", "5 Enter 4 Enter Esc"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Digits are kept beyond 16 bits: 12345 stays 0x12345 and does not become 0x2345, so the range
// check can see a five-digit address as above the buffer.
TEST(FillAddress, ThirtyTwoBitsOtherCharactersSkipped) {
    EXPECT_EQ(fillAddress(""), 0u);
    EXPECT_EQ(fillAddress("1f"), 0x1Fu);
    EXPECT_EQ(fillAddress("1G0"), 0x10u);
    EXPECT_EQ(fillAddress("8000"), 0x8000u);
    EXPECT_EQ(fillAddress("FFFFF"), 0xFFFFFu);
    EXPECT_EQ(fillAddress("12345"), 0x12345u);
}

}  // namespace
}  // namespace koro::test
