// The buffer editor run inside the whole program: keys in, the 80x25 screen and the
// buffer out.
#include <gtest/gtest.h>

#include <string>

#include "buffer/Editor.h"
#include "buffer/EditorKeys.h"
#include "screen/Hex.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

using editkeys::dataColumn;
using editkeys::dataRow;
using editkeys::script;

RigOptions withoutAdapter() {
    RigOptions o;
    o.sim.noAdapter = true;
    return o;
}

// Starts the program, opens the editor after `before` (keys at the bar, from
// Program) and types `keys` in it; stops when the keys run out.
void runEditor(Rig& rig, const std::string& before, const std::string& keys) {
    const ProgramConfig& cfg = rig.machine().config;
    script(rig.keys, editkeys::toBar(cfg) + before + " Right Right Enter " + keys);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
}

// The address shown at the start of data row r.
std::string rowAddress(const Rig& rig, int r) { return rig.text(dataColumn(3), dataRow(r), 4); }

// Screen column of the byte cell with column index i (0..15).
int cellColumn(int i) { return dataColumn(8 + 3 * i + (i >= 8 ? 2 : 0)); }

// Bells sounded from the start to the open editor (mur's adapter prompt rings).
std::uint64_t bellsAtEntry(bool mur) {
    Rig rig(mur ? murConfig() : vokConfig(), mur ? withoutAdapter() : RigOptions{});
    runEditor(rig, "", "");
    return rig.video.bells;
}

// The buffer holds 0xFF everywhere but at the listed addresses.
void expectOnlyChanged(Rig& rig, std::initializer_list<std::pair<int, std::uint8_t>> changed) {
    const auto bytes = rig.machine().buffer.bytes();
    for (std::size_t a = 0; a < bytes.size(); ++a) {
        std::uint8_t want = 0xFF;
        for (const auto& [address, value] : changed) {
            if (std::size_t(address) == a) want = value;
        }
        ASSERT_EQ(bytes[a], want) << "buffer byte " << std::hex << a;
    }
}

TEST(EditorScreen, LayoutOfTheFirstPage) {
    Rig rig(vokConfig());
    runEditor(rig, "", "");
    EXPECT_EQ(rig.text(2, 5, 70),
              "       0  1  2  3  4  5  6  7  - 8  9  A  B  C  D  E  F         ASCII ");
    EXPECT_EQ(rig.attr(9, 5), 0x1E);  // yellow, then shaded blue with the page
    EXPECT_EQ(rig.text(2, 6, 78), std::string(78, '-'));
    EXPECT_EQ(rig.text(3, 24, 67),
              " Alt-A : Go to address  PgUp  PgDn  Home  End  ^Home  ^End   Esc   ");
    EXPECT_EQ(rig.text(70, 24, 9), "\x1b\x18\x19\x1a     ");
    EXPECT_EQ(rig.attr(3, 24), 0x7E);

    std::string row;
    row += "  0000 ";
    for (int i = 0; i < 8; ++i) row += "FF ";
    row += "- ";
    for (int i = 0; i < 8; ++i) row += "FF ";
    row += "   " + std::string(16, '.');
    EXPECT_EQ(rig.text(2, 7, 76), row);
    EXPECT_EQ(rig.attr(2, 7), 0x17);   // address: light grey on blue
    EXPECT_EQ(rig.attr(9, 7), 0x13);   // bytes: cyan on blue
    EXPECT_EQ(rig.attr(33, 7), 0x13);  // the "- " divider
    EXPECT_EQ(rig.attr(62, 7), 0x1E);  // ASCII: yellow on blue
    for (int r = 1; r <= 16; ++r)
        EXPECT_EQ(rowAddress(rig, r), wordToHex(std::uint16_t(16 * (r - 1))));

    // The blue work area reaches screen column 80 and stays on the screen; the frame's
    // left column is left as the main screen drew it.
    for (int r = 4; r <= 23; ++r) EXPECT_EQ(rig.attr(80, r) & 0x70, 0x10) << "row " << r;
    EXPECT_EQ(rig.video.charAt(1, 12), 179);
    EXPECT_EQ(rig.video.cursorColumn, dataColumn(8));
    EXPECT_EQ(rig.video.cursorRow, dataRow(1));
    EXPECT_EQ(rig.video.cursorStart, rig.state().savedCursorStart);
    EXPECT_EQ(rig.video.cursorEnd, rig.state().savedCursorEnd);
}

TEST(EditorScreen, EscLeavesAClearedWorkArea) {
    Rig rig(vokConfig());
    runEditor(rig, "", "41 Esc");
    EXPECT_EQ(rig.machine().barSelection, 3);
    for (int r = 5; r <= 23; ++r)
        EXPECT_EQ(rig.text(2, r, 78), std::string(78, ' ')) << "row " << r;
    EXPECT_EQ(rig.attr(40, 12) & 0x70, 0x10);
    EXPECT_EQ(rig.machine().buffer.get(0), 0x41);
}

struct NavCase {
    const char* name;
    bool mur;
    std::string keys;
    const char* pageStart;
    int column, row;  // cursor in the data window
    int bells;
    std::int32_t editAddress;
};

class EditorNavigation : public ::testing::TestWithParam<NavCase> {};

std::string repeat(const char* k, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(k) + " ";
    return s;
}

TEST_P(EditorNavigation, PageAndCursorEndWhereExpected) {
    const NavCase& c = GetParam();
    Rig rig(c.mur ? murConfig() : vokConfig(), c.mur ? withoutAdapter() : RigOptions{});
    runEditor(rig, "", c.keys);
    EXPECT_EQ(rowAddress(rig, 1), c.pageStart) << rig.screenDump();
    EXPECT_EQ(rig.video.cursorColumn, dataColumn(c.column));
    EXPECT_EQ(rig.video.cursorRow, dataRow(c.row));
    EXPECT_EQ(rig.video.bells - bellsAtEntry(c.mur), std::uint64_t(c.bells));
    EXPECT_EQ(rig.state().editAddress, c.editAddress);
}

const std::string vokToLast = repeat("PgDn", 31);
const std::string vokPastLast = repeat("PgDn", 33);
const std::string murToLast = repeat("PgDn", 7);
const std::string murPastLast = repeat("PgDn", 9);
const std::string eightRights = repeat("Right", 8);
const std::string fifteenDowns = repeat("Down", 15);

INSTANTIATE_TEST_SUITE_P(
    Table, EditorNavigation,
    ::testing::Values(
        NavCase{"Start", false, "", "0000", 8, 1, 0, 0},
        NavCase{"PgDn", false, "PgDn", "0100", 8, 1, 0, 0x100},
        NavCase{"PgDnPgDnPgUp", false, "PgDn PgDn PgUp", "0100", 8, 1, 0, 0x100},
        NavCase{"PgUpOnFirstPage", false, "PgUp", "0000", 8, 1, 0, 0},
        NavCase{"PgDnPgUpBackToZero", false, "PgDn PgUp", "0000", 8, 1, 0, 0},
        NavCase{"PgDnToLastPage", false, vokToLast, "1F00", 8, 1, 0, 0x1F00},
        NavCase{"PgDnStopsOnLastPage", false, vokPastLast, "1F00", 8, 1, 0, 0x1F00},
        NavCase{"CursorKeptOverPageMoves", false, "^End PgDn", "0100", 55, 16, 0, 0x100},
        NavCase{"UpOnRowOneRings", false, "Up", "0000", 8, 1, 1, 0},
        NavCase{"DownOnRowSixteenRings", false, "^End Down", "0000", 55, 16, 1, 0},
        NavCase{"DownToRowSixteen", false, fifteenDowns, "0000", 8, 16, 0, 0},
        NavCase{"LeftOnFirstColumnRings", false, "Left", "0000", 8, 1, 1, 0},
        NavCase{"RightOnLastColumnRings", false, "End Right", "0000", 55, 1, 1, 0},
        NavCase{"RightCrossesDivider", false, eightRights, "0000", 34, 1, 0, 0},
        NavCase{"LeftCrossesDivider", false, eightRights + "Left", "0000", 29, 1, 0, 0},
        NavCase{"HomeAfterEnd", false, "End Home", "0000", 8, 1, 0, 0},
        NavCase{"CtrlHomeAfterCtrlEnd", false, "^End ^Home", "0000", 8, 1, 0, 0},
        NavCase{"MurStart", true, "", "0000", 8, 1, 0, 0},
        NavCase{"MurPgDn", true, "PgDn", "0100", 8, 1, 0, 0x100},
        NavCase{"MurPgDnToLastPage", true, murToLast, "0700", 8, 1, 0, 0x700},
        NavCase{"MurPgDnStopsOnLastPage", true, murPastLast, "0700", 8, 1, 0, 0x700},
        NavCase{"MurPgUpFromLastPage", true, murToLast + "PgUp", "0600", 8, 1, 0, 0x600}),
    [](const auto& p) { return std::string(p.param.name); });

struct EndByteCase {
    const char* name;
    bool mur;
    std::string keys;
    int address;
    std::uint8_t value;
    int cursorColumn, cursorRow;  // after the entry
};

class EditorBufferEnds : public ::testing::TestWithParam<EndByteCase> {};

TEST_P(EditorBufferEnds, TypedPairLandsOnTheByteUnderTheCursor) {
    const EndByteCase& c = GetParam();
    Rig rig(c.mur ? murConfig() : vokConfig(), c.mur ? withoutAdapter() : RigOptions{});
    runEditor(rig, "", c.keys);
    expectOnlyChanged(rig, {{c.address, c.value}});
    const int i = c.address & 0xF, r = ((c.address & 0xFF) >> 4) + 1;
    EXPECT_EQ(rig.text(cellColumn(i), dataRow(r), 2), byteToHex(c.value));
    EXPECT_EQ(rig.attr(cellColumn(i), dataRow(r)), 0x1E);  // typed digits show yellow
    EXPECT_EQ(rig.video.charAt(dataColumn(61 + i), dataRow(r)), c.value);
    EXPECT_EQ(rig.video.cursorColumn, dataColumn(c.cursorColumn));
    EXPECT_EQ(rig.video.cursorRow, dataRow(c.cursorRow));
    EXPECT_EQ(rig.video.bells, bellsAtEntry(c.mur));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditorBufferEnds,
    ::testing::Values(EndByteCase{"VokFirst", false, "41", 0x0000, 0x41, 11, 1},
                      EndByteCase{"VokLast", false, vokToLast + "^End 5A", 0x1FFF, 0x5A, 55, 16},
                      EndByteCase{"MurFirst", true, "41", 0x0000, 0x41, 11, 1},
                      EndByteCase{"MurLast", true, murToLast + "^End 5a", 0x07FF, 0x5A, 55, 16},
                      EndByteCase{"MurLastOfFirstRow", true, "End 7E", 0x000F, 0x7E, 8, 2}),
    [](const auto& p) { return std::string(p.param.name); });

struct EntryCase {
    const char* name;
    const char* keys;
    std::uint8_t value;  // stored at 0x0000
    int bells;
};

class EditorEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EditorEntry, FirstByteGetsTheTypedValue) {
    const EntryCase& c = GetParam();
    Rig rig(vokConfig());
    runEditor(rig, "", c.keys);
    expectOnlyChanged(rig, {{0, c.value}});
    EXPECT_EQ(int(rig.video.bells), c.bells);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditorEntry,
    ::testing::Values(EntryCase{"LowerCase", "ab", 0xAB, 0},
                      EntryCase{"BackspaceForgetsTheFirstDigit", "4 Bs 7F", 0x7F, 0},
                      EntryCase{"BackspaceOnHighPositionIsSilent", "4 Bs Bs 12", 0x12, 0},
                      EntryCase{"NonHexInsideRings", "4G1", 0x41, 1},
                      EntryCase{"ArrowInsideRings", "4 Up 1", 0x41, 1},
                      // F7's scan code is the letter A: it must not count as a digit.
                      EntryCase{"FunctionKeyIsNoDigit", "4 F7 1", 0x41, 1},
                      EntryCase{"NonHexFirstKeyDoesNothing", "G", 0xFF, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(EditorEntry, DigitThenEscLeavesByteAndEditor) {
    Rig rig(vokConfig());
    runEditor(rig, "", "4 Esc");
    expectOnlyChanged(rig, {});
    EXPECT_EQ(rig.machine().barSelection, 3);
    EXPECT_EQ(rig.text(2, 7, 78), std::string(78, ' '));  // the editor has cleared its area
}

TEST(EditorEntry, AsciiColumnAndCursorAdvance) {
    Rig rig(vokConfig());
    // Bytes 0-3, then 7 (crossing the divider) and 15 (wrapping to the next row).
    runEditor(rig, "", "7F 80 1F 20 Right Right Right 31 End 32");
    expectOnlyChanged(rig, {{0, 0x7F}, {1, 0x80}, {2, 0x1F}, {3, 0x20}, {7, 0x31}, {15, 0x32}});
    EXPECT_EQ(rig.video.charAt(dataColumn(61), dataRow(1)), 0x7F);
    EXPECT_EQ(rig.video.charAt(dataColumn(62), dataRow(1)), '.');
    EXPECT_EQ(rig.video.charAt(dataColumn(63), dataRow(1)), '.');
    EXPECT_EQ(rig.video.charAt(dataColumn(64), dataRow(1)), ' ');
    EXPECT_EQ(rig.video.charAt(dataColumn(68), dataRow(1)), '1');
    EXPECT_EQ(rig.video.charAt(dataColumn(76), dataRow(1)), '2');
    EXPECT_EQ(rig.video.cursorColumn, dataColumn(8));
    EXPECT_EQ(rig.video.cursorRow, dataRow(2));
    // After byte 7 the cursor jumped the divider: byte 8 is where the next pair went.
    Rig again(vokConfig());
    runEditor(again, "", "Right Right Right Right Right Right Right 31 99");
    expectOnlyChanged(again, {{7, 0x31}, {8, 0x99}});
}

// Alt-A: the typed address, the selected chip and where the cursor lands.
struct JumpCase {
    const char* name;
    bool mur;
    int typeSteps;  // Setup Type steps from the first type
    const char* address;
    const char* pageStart;
    int column, row;
    std::int32_t editAddress;
};

class EditorGoToAddress : public ::testing::TestWithParam<JumpCase> {};

TEST_P(EditorGoToAddress, CursorOnTheTypedByte) {
    const JumpCase& c = GetParam();
    Rig rig(c.mur ? murConfig() : vokConfig(), c.mur ? withoutAdapter() : RigOptions{});
    // Setup leaves the bar on Setup: Right Right brings it round to Program.
    const std::string before =
        c.typeSteps > 0 ? editkeys::selectType(c.typeSteps) + "Right Right " : "";
    runEditor(rig, before, std::string("AltA ") + c.address + " Enter");
    EXPECT_EQ(rowAddress(rig, 1), c.pageStart) << rig.screenDump();
    EXPECT_EQ(rig.video.cursorColumn, dataColumn(c.column));
    EXPECT_EQ(rig.video.cursorRow, dataRow(c.row));
    EXPECT_EQ(rig.state().editAddress, c.editAddress);
    EXPECT_EQ(rig.video.cursorStart, 1);  // a block after a completed jump
    EXPECT_EQ(rig.video.cursorEnd, 12);
    EXPECT_FALSE(rig.screenHas("ADDRESS : "));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EditorGoToAddress,
    ::testing::Values(
        JumpCase{"OnPageOnlyMovesCursor", false, 0, "00A7", "0000", 29, 11, 0},
        JumpCase{"NonHexSkipped", false, 0, "1G2", "0000", 14, 2, 0},
        JumpCase{"C52NewPage", false, 1, "1234", "1230", 20, 1, 0x1230},
        // Beyond the buffer: the page of the masked address, the cursor on its last row.
        JumpCase{"C52BeyondBuffer", false, 1, "3000", "1000", 8, 16, 0x1000},
        JumpCase{"C51BoundedByChip", false, 0, "1800", "0F00", 8, 16, 0x0F00},
        JumpCase{"C51LastChipByte", false, 0, "0FFF", "0F00", 55, 16, 0x0F00},
        // The AT89C55 is larger than the buffer: a one-row page at its end.
        JumpCase{"C55ShortPage", false, 2, "1FF5", "1FF0", 23, 1, 0x1FF0},
        JumpCase{"Mur2051BoundedByChip", true, 0, "0712", "0700", 14, 2, 0x700},
        JumpCase{"Mur1051BoundedByChip", true, 1, "07F5", "0300", 23, 16, 0x300}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(EditorGoToAddress, BoxWhileTyping) {
    Rig rig(vokConfig());
    runEditor(rig, "", "AltA 12");
    EXPECT_EQ(rig.text(27, 12, 12), "ADDRESS : 12");
    EXPECT_EQ(rig.attr(27, 12), 0x7E);         // yellow on light grey
    EXPECT_EQ(rig.video.charAt(25, 11), 218);  // frame, white on light grey
    EXPECT_EQ(rig.attr(25, 11), 0x7F);
    EXPECT_EQ(rig.attr(24, 11) & 0x70, 0x70);  // body from screen column 24
    EXPECT_EQ(rig.attr(48, 12) & 0x70, 0x00);  // shadow at the right
    EXPECT_EQ(rig.attr(30, 14) & 0x70, 0x00);  // and below
}

TEST(EditorGoToAddress, EscPutsTheScreenBackAndEditingGoesOn) {
    Rig plain(vokConfig());
    runEditor(plain, "", "");
    Rig rig(vokConfig());
    runEditor(rig, "", "AltA 12 Esc");
    EXPECT_EQ(rig.video.bytes, plain.video.bytes);
    EXPECT_EQ(rig.video.cursorColumn, dataColumn(8));
    EXPECT_EQ(rig.video.cursorRow, dataRow(1));
    EXPECT_EQ(rig.video.cursorStart, rig.state().savedCursorStart);
    // The Esc belonged to the field: the editor still takes a pair.
    Rig more(vokConfig());
    runEditor(more, "", "AltA 12 Esc 41");
    expectOnlyChanged(more, {{0, 0x41}});
}

TEST(EditorGoToAddress, NextKeyRestoresTheNormalCursor) {
    Rig rig(vokConfig());
    runEditor(rig, "", "AltA 10 Enter Right");
    EXPECT_EQ(rig.video.cursorStart, rig.state().savedCursorStart);
    EXPECT_EQ(rig.video.cursorEnd, rig.state().savedCursorEnd);
    EXPECT_EQ(rig.video.cursorColumn, dataColumn(11));
    EXPECT_EQ(rig.video.cursorRow, dataRow(2));
}

// Fill sets editAddress to its start: the editor then opens there, unaligned.
std::string fillOne(const char* address) {
    return std::string("Right Enter Down Down Enter ") + address + " Enter " + address +
           " Enter FF Enter Esc Esc Left ";
}

TEST(EditorUnalignedPage, RowsFollowTheStartAndAltALandsOnTheTypedByte) {
    Rig rig(vokConfig());
    runEditor(rig, fillOne("0123"), "AltA 0125 Enter AB");
    EXPECT_EQ(rowAddress(rig, 1), "0123");
    EXPECT_EQ(rowAddress(rig, 2), "0133");
    expectOnlyChanged(rig, {{0x125, 0xAB}});
    EXPECT_EQ(rig.text(cellColumn(2), dataRow(1), 2), "AB");
}

TEST(EditorUnalignedPage, PgDnFrom1E80ShowsTheLastWholePage) {
    Rig rig(vokConfig());
    runEditor(rig, fillOne("1E80"), "PgDn");
    EXPECT_EQ(rowAddress(rig, 1), "1F00");
    EXPECT_EQ(rowAddress(rig, 16), "1FF0");
}

TEST(EditorUnalignedPage, PgUpFrom40ShowsZero) {
    Rig rig(vokConfig());
    runEditor(rig, fillOne("0140"), "PgUp");
    EXPECT_EQ(rowAddress(rig, 1), "0040");
    EXPECT_EQ(rig.state().editAddress, 0x40);
    Rig twice(vokConfig());
    runEditor(twice, fillOne("0140"), "PgUp PgUp");
    EXPECT_EQ(rowAddress(twice, 1), "0000");
    EXPECT_EQ(twice.state().editAddress, 0);
}

TEST(EditorUnalignedPage, LowEditAddressOpensTheFirstPage) {
    Rig rig(vokConfig());
    runEditor(rig, fillOne("0080"), "");
    EXPECT_EQ(rowAddress(rig, 1), "0000");
    EXPECT_EQ(rig.state().editAddress, 0);
}

TEST(EditorShortPage, DrawsToTheBufferEndAndKeepsTheRowsBelow) {
    Rig rig(vokConfig());
    runEditor(rig, fillOne("1F80"), "12");
    EXPECT_EQ(rowAddress(rig, 1), "1F80");
    EXPECT_EQ(rowAddress(rig, 8), "1FF0");
    EXPECT_EQ(rig.text(2, dataRow(9), 76), std::string(76, ' '));  // not drawn
    expectOnlyChanged(rig, {{0x1F80, 0x12}});
}

TEST(EditorShortPage, PairOnAnUndrawnRowRingsAndStoresNothing) {
    Rig rig(vokConfig());
    runEditor(rig, fillOne("1F80"), "^End 34 Up 56");
    expectOnlyChanged(rig, {});
    EXPECT_EQ(rig.video.bells, 4u);  // each digit of a refused pair rings
    EXPECT_EQ(rig.text(2, dataRow(16), 76), std::string(76, ' '));  // nothing shown there either
    EXPECT_EQ(rig.video.cursorColumn, dataColumn(55));
}

TEST(EditorShortPage, PairOverDashesRingsAndStoresNothing) {
    Rig rig(vokConfig());
    // Page 1FF5: one row, bytes 1FF5..1FFF and then five cells past the buffer.
    const std::string elevenRights = repeat("Right", 11);
    runEditor(rig, fillOne("1FF5"), elevenRights + "12");
    EXPECT_EQ(rig.text(cellColumn(11), dataRow(1), 3), "-- ");
    EXPECT_EQ(rig.video.charAt(dataColumn(61 + 11), dataRow(1)), '-');
    expectOnlyChanged(rig, {});  // neither 0x2000 nor its wrap 0x0000
    EXPECT_EQ(rig.video.bells, 2u);
    EXPECT_EQ(rig.video.cursorColumn, cellColumn(11));
    // The last real byte, one cell to the left, still takes a pair.
    Rig left(vokConfig());
    runEditor(left, fillOne("1FF5"), elevenRights + "12 Left 77");
    expectOnlyChanged(left, {{0x1FFF, 0x77}});
}

// The editor called on its own, with an editAddress the loaders may leave behind.
struct EntryAddressCase {
    const char* name;
    bool mur;
    std::int32_t editAddress;
    const char* pageStart;
};

class EditorEntryAddress : public ::testing::TestWithParam<EntryAddressCase> {};

TEST_P(EditorEntryAddress, OpensOnABufferPage) {
    const EntryAddressCase& c = GetParam();
    Rig rig(c.mur ? murConfig() : vokConfig());
    rig.state().editAddress = c.editAddress;
    rig.console.window(2, 5, 80, 24);
    EXPECT_THROW(bufferEditor(rig.machine()), InputClosed);
    EXPECT_EQ(rowAddress(rig, 1), c.pageStart);
}

INSTANTIATE_TEST_SUITE_P(Table, EditorEntryAddress,
                         ::testing::Values(EntryAddressCase{"Zero", false, 0, "0000"},
                                           EntryAddressCase{"Low", false, 0xFF, "0000"},
                                           EntryAddressCase{"Inside", false, 0x100, "0100"},
                                           EntryAddressCase{"LastByte", false, 0x1FFF, "1FFF"},
                                           EntryAddressCase{"JustBeyond", false, 0x2000, "1F00"},
                                           EntryAddressCase{"FarBeyond", false, 0x1FFFF, "1F00"},
                                           EntryAddressCase{"MurBeyond", true, 0x800, "0700"},
                                           EntryAddressCase{"MurFarBeyond", true, 0x12345, "0700"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace koro::test
