// The action items of the frame dialogs: Start reading, Start compare, Program and
// Auto Program, and the range check each runs first, on a chip driver double.
#include <gtest/gtest.h>

#include "FakeDriver.h"
#include "Session.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

// One program with its driver double. Members are built in the order of declaration, and options()
// takes the driver's address while rig is being built, so driver has to stand before rig, and rig
// before s, which uses its keys.
struct Fixture {
    explicit Fixture(const ProgramConfig& config = vokConfig()) : rig(config, options()) {}
    RigOptions options() {
        RigOptions o;
        o.driver = &driver;
        return o;
    }
    // Text of the dialog window's row y from column x.
    std::string at(int x, int y, int length) const {
        return rig.text(dialogColumn(x), dialogRow(y), length);
    }
    std::uint8_t attrAt(int x, int y) const { return rig.attr(dialogColumn(x), dialogRow(y)); }
    // Counts the progress bar characters in columns 1 to 37 of a dialog row. Zero means that the
    // bar was never drawn or has been covered by a result text.
    int blocksOnRow(int y) const {
        int n = 0;
        for (int x = 1; x <= 37; ++x)
            n += rig.video.charAt(dialogColumn(x), dialogRow(y)) == FakeChipDriver::block;
        return n;
    }
    FakeChipDriver driver;
    Rig rig;
    Session s{rig.keys};
};

// The high digit is the background, 7 for grey, and the low digit the text colour: Eh yellow, Fh
// white, 4 red. The 1Fh used further down is the highlighted menu item.
constexpr std::uint8_t yellowOnGrey = 0x7E, whiteOnGrey = 0x7F, redOnGrey = 0x74;

// Runs the script in a fresh program, then the same script and one more key in
// another: the screen while the action waits for its key, and after it.
template <typename Script, typename During, typename After>
void waitAndAfter(Script script, During during, After after,
                  const ProgramConfig& config = vokConfig()) {
    // The script runs twice, each time on a new Fixture, so it must set up chip and buffer itself
    // and keep nothing from the first run.
    Fixture f(config);
    script(f);
    // A failed ASSERT leaves only this function, and the calling test goes on after it.
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    during(f);
    Fixture g(config);
    script(g);
    // The blank is the one key that the finished action waits for.
    g.rig.keys.press(' ');
    ASSERT_TRUE(g.rig.runUntilKeysRunOut());
    after(g);
}

// Pads to 31 characters, and cuts a longer text to that length.
std::string padded31(std::string s) {
    s.resize(31, ' ');
    return s;
}

// The chip bytes 0 to FFh go to buffer index 100h onwards, while the check sum is taken over
// indices 0 to FFh, which the read leaves alone. 100h bytes of FFh add up to FF00h; a sum over the
// bytes just read would give 7F80h instead.
TEST(StartReading, CopiesTheChipAndShowsTheNewCheckSum) {
    Fixture f;
    for (std::size_t a = 0; a < 0x1000; ++a) f.driver.chip[a] = std::uint8_t(a);
    f.s.open(Dlg::read).range("0", "FF", "100").run(4, false);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    // The call holds the first and last chip address and then the buffer index, in the order
    // typed.
    EXPECT_EQ(f.driver.calls, (std::vector<DriverCall>{{"readRange", 0, 0xFF, 0x100}}));
    // ASSERT stops at the first wrong byte instead of reporting up to 256 of them.
    for (int i = 0; i < 0x100; ++i) ASSERT_EQ(f.rig.machine().buffer.get(0x100 + i), i) << i;
    EXPECT_EQ(f.at(1, 9, 11), " Read Ok...");
    EXPECT_EQ(f.attrAt(1, 9), whiteOnGrey);
    EXPECT_EQ(f.rig.video.bells, 1u);
    // The sum covers buffer indices 0..FFh (the device range), still FFh each.
    EXPECT_EQ(f.at(1, 4, 30), " Check Sum                FF00");
    EXPECT_EQ(f.blocksOnRow(6), 15);
    // Column 16 lies inside the bar, to the right of the item's text.
    EXPECT_EQ(f.attrAt(16, 6), yellowOnGrey);
}

TEST(StartReading, NextKeyClearsTheMessageAndTheBar) {
    waitAndAfter([](Fixture& f) { f.s.open(Dlg::read).range("0", "FF", "100").run(4, false); },
                 [](Fixture& f) { EXPECT_EQ(f.at(1, 9, 11), " Read Ok..."); },
                 [](Fixture& f) {
                     EXPECT_EQ(f.at(1, 9, 11), "           ");
                     // The bar shares its row with the item, so clearing it means writing the
                     // item's text again over the full width.
                     EXPECT_EQ(f.at(1, 6, 31), " Start reading                 ");
                     EXPECT_EQ(f.attrAt(1, 6), 0x1F);  // still on the action item
                 });
}

// Chip and buffer both start out as FFh, so the ranges are equal until one chip byte is set to
// 00h. The address in the message is the chip address. An equal compare stays silent; a difference
// rings once.
TEST(StartCompare, EqualAndFirstDifference) {
    for (bool differ : {false, true}) {
        Fixture f;
        if (differ) f.driver.chip[0x123] = 0x00;
        f.s.open(Dlg::compare).range("100", "1FF", "100").run(4, false);
        ASSERT_TRUE(f.rig.runUntilKeysRunOut());
        EXPECT_EQ(f.driver.calls, (std::vector<DriverCall>{{"compareRange", 0x100, 0x1FF, 0x100}}));
        EXPECT_EQ(f.at(1, 8, 14), differ ? " Error at 0123" : " Compare ok...");
        EXPECT_EQ(f.attrAt(1, 8), whiteOnGrey);
        EXPECT_EQ(f.rig.video.bells, differ ? 1u : 0u);
        EXPECT_EQ(f.blocksOnRow(6), 15);
    }
    // No range is typed here, so the dialog's own default range is compared.
    waitAndAfter([](Fixture& f) { f.s.open(Dlg::compare).run(4, false); },
                 [](Fixture& f) { EXPECT_EQ(f.at(1, 8, 14), " Compare ok..."); },
                 [](Fixture& f) {
                     EXPECT_EQ(f.at(1, 8, 16), "                ");
                     EXPECT_EQ(f.at(1, 6, 31), " Start compare                 ");
                 });
}

// The buffer index and the chip address differ on purpose: index 200h goes to chip address 10h.
// Verify must be called with the same three values as programming, or it would compare the wrong
// bytes.
TEST(ProgramItem, ProgramsThenVerifies) {
    Fixture f;
    for (int i = 0; i < 16; ++i) f.rig.machine().buffer.set(0x200 + i, std::uint8_t(0x40 + i));
    f.s.open(Dlg::program).range("10", "1F", "200").run(5, false);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(f.driver.calls, (std::vector<DriverCall>{{"programRange", 0x10, 0x1F, 0x200},
                                                       {"compareRange", 0x10, 0x1F, 0x200}}));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(f.driver.chip[std::size_t(0x10 + i)], 0x40 + i);
    EXPECT_EQ(f.at(1, 9, 18), " Programming Ok...");
    EXPECT_EQ(f.at(1, 10, 31), " Verify Ok                     ");
    // Column 9 lies within the result text, so this is the colour of "Ok" and not that of the bar
    // before it.
    EXPECT_EQ(f.attrAt(9, 10), whiteOnGrey);
    EXPECT_EQ(f.rig.video.bells, 1u);
    // The programming bar ran from column 15 of the item's row, yellow on grey.
    EXPECT_EQ(f.rig.video.charAt(dialogColumn(15), dialogRow(7)), FakeChipDriver::block);
    EXPECT_EQ(f.blocksOnRow(7), 16);
    EXPECT_EQ(f.blocksOnRow(10), 0);  // the verify bar is covered by the result
}

TEST(ProgramItem, NextKeyBlanksRowsNineAndTen) {
    waitAndAfter([](Fixture& f) { f.s.open(Dlg::program).range("0", "F").run(5, false); },
                 [](Fixture& f) { EXPECT_EQ(f.at(1, 9, 18), " Programming Ok..."); },
                 [](Fixture& f) {
                     EXPECT_EQ(f.at(1, 9, 23), std::string(23, ' '));
                     EXPECT_EQ(f.at(1, 10, 23), std::string(23, ' '));
                     EXPECT_EQ(f.at(1, 7, 31), " Program                       ");
                     EXPECT_EQ(f.attrAt(1, 7), 0x1F);
                     EXPECT_EQ(f.rig.video.cursorStart, 1);  // hidden again
                 });
}

// The driver reports success although address 3 still holds 00h, so only the verify after it can
// find the difference.
TEST(ProgramItem, VerifyFailureNamesTheAddressWithoutABell) {
    Fixture f;
    f.driver.chip[3] = 0x00;  // programmed before: 55h cannot come back
    for (int i = 0; i < 8; ++i) f.rig.machine().buffer.set(i, 0x55);
    f.s.open(Dlg::program).range("0", "7").run(5, false);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(f.at(1, 9, 18), " Programming Ok...");
    // This text has two blanks after Verify, while Auto Program writes one; the two are separate
    // messages.
    EXPECT_EQ(f.at(1, 10, 28), " Verify  error at 0003      ");
    EXPECT_EQ(f.rig.video.bells, 1u);  // the one of " Programming Ok..."
}

// FFh leaves a chip byte as it is, so programming an erased buffer succeeds and the 12h stays. The
// compare then meets 12h against FFh and reports address 0040.
TEST(ProgramItem, AllErasedBufferProgramsNothingAndVerifiesTheChip) {
    Fixture f;
    f.driver.chip[0x40] = 0x12;
    f.s.open(Dlg::program).range("0", "FF").run(5, false);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(f.driver.chip[0x40], 0x12);
    EXPECT_EQ(f.at(1, 9, 18), " Programming Ok...");
    EXPECT_EQ(f.at(1, 10, 22), " Verify  error at 0040");
}

// The error must end the action before compareRange is called. Here it rings twice and shows the
// cursor; the same error in Auto Program rings once and its text has the word "at" before the
// address.
TEST(ProgramItem, ProgrammingErrorStopsBeforeVerify) {
    Fixture f;
    f.driver.failAt = 5;
    for (int i = 0; i < 16; ++i) f.rig.machine().buffer.set(i, 0x00);
    f.s.open(Dlg::program).range("0", "F").run(5, false);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(f.driver.names(), (std::vector<std::string>{"programRange"}));
    EXPECT_EQ(f.at(1, 9, 24), " Programming error 0005 ");
    EXPECT_EQ(f.attrAt(1, 9), redOnGrey);
    EXPECT_EQ(f.rig.video.bells, 2u);
    EXPECT_EQ(f.rig.video.cursorStart, 6);  // cursor shown
    // Address 4 comes before the failing address 5 and keeps its new value, while address 6 was
    // never reached.
    EXPECT_EQ(f.driver.chip[4], 0x00);      // what was programmed stays
    EXPECT_EQ(f.driver.chip[6], 0xFF);
}

// One Auto Program run: how the chip and driver are prepared, and the calls, rows and bells that
// must follow.
struct AutoCase {
    const char* name;
    // As 0 means none, address 0 itself cannot be chosen here.
    std::size_t dirtyAt;          // chip byte set to 00h before the run, or 0 for none
    std::optional<int> failAt;    // programRange fails here
    // Unlike failAt, programRange still reports success, so the run goes on and the verify step
    // has to notice.
    std::optional<int> silentAt;  // programRange leaves it erased, unnoticed
    std::vector<std::string> calls;
    // Only the rows listed are compared, so a case may name fewer than four.
    std::vector<std::string> rows;  // window rows 9..12 from column 1, 31 characters
    std::uint64_t bells;
    // Makes googletest print the case name in its messages instead of the bytes of the struct.
    friend void PrintTo(const AutoCase& c, std::ostream* os) { *os << c.name; }
};

class AutoProgram : public ::testing::TestWithParam<AutoCase> {};

// The steps are blank check, programming, verify and lock, each with its own row from 9 downwards.
// A failing step ends the run, so the driver's call list must stop with it.
TEST_P(AutoProgram, RunsTheStepsUntilOneFails) {
    const AutoCase& c = GetParam();
    auto script = [&c](Fixture& f) {
        // Everything is set inside the script because waitAndAfter calls it once for each of its
        // two programs.
        if (c.dirtyAt != 0) f.driver.chip[c.dirtyAt] = 0x00;
        f.driver.failAt = c.failAt;
        f.driver.silentAt = c.silentAt;
        // Index 20h + i holds i and goes to the chip address of the same number, so the messages
        // name addresses inside 20h to 2Fh.
        for (int i = 0; i < 16; ++i) f.rig.machine().buffer.set(0x20 + i, std::uint8_t(i));
        f.s.open(Dlg::program).range("20", "2F", "20").run(4, false);
    };
    waitAndAfter(
        script,
        [&c](Fixture& f) {
            // The exact list proves both the order and that nothing runs after a failure; a lock
            // on an unverified chip would appear here.
            EXPECT_EQ(f.driver.names(), c.calls);
            // The blank check gets the whole chip, which it checks whatever the range.
            EXPECT_EQ(f.driver.calls.front(), (DriverCall{"blankCheck", 0, 0xFFF, 0}));
            for (std::size_t i = 0; i < c.rows.size(); ++i) {
                EXPECT_EQ(f.at(1, int(9 + i), 31), padded31(c.rows[i])) << "row " << 9 + i;
                // Each result text must cover the bar that its step drew on the same row.
                EXPECT_EQ(f.blocksOnRow(int(9 + i)), 0) << "row " << 9 + i;
            }
            EXPECT_EQ(f.rig.video.bells, c.bells);
        },
        [](Fixture& f) {
            // Rows 9 to 12 are blank again and Auto Program is highlighted.
            for (int y = 9; y <= 12; ++y) EXPECT_EQ(f.at(1, y, 31), std::string(31, ' ')) << y;
            EXPECT_EQ(f.at(1, 6, 31), " Auto Program                  ");
            EXPECT_EQ(f.attrAt(1, 6), 0x1F);
            EXPECT_EQ(f.rig.video.cursorStart, 1);
        });
}

// Expected for the row after the failing step. Each failing case lists it last, so a step that
// still ran and wrote its result there would be noticed.
const std::string blanks;

// The first case passes all four steps without a bell; the others fail in blank check, programming
// and verify in turn, with one bell each. In VerifyError, address 27h stays FFh while the buffer
// holds 07h there, so the compare stops at 0027.
INSTANTIATE_TEST_SUITE_P(
    Table, AutoProgram,
    ::testing::Values(
        AutoCase{"BlankChip",
                 0,
                 std::nullopt,
                 std::nullopt,
                 {"blankCheck", "programRange", "compareRange", "autoProgramLock"},
                 {" Blank check Ok...             ", " Programming Ok...            ",
                  " Verify Ok...                  ", " Locked Ok...                  "},
                 0},
        // Not blank far outside the range: the check covers the whole chip.
        AutoCase{"NotBlank",
                 0xF00,
                 std::nullopt,
                 std::nullopt,
                 {"blankCheck"},
                 {" Blank check error...          ", blanks},
                 1},
        AutoCase{"ProgrammingError",
                 0,
                 0x25,
                 std::nullopt,
                 {"blankCheck", "programRange"},
                 {" Blank check Ok...             ", " Programming error at 0025    ", blanks},
                 1},
        AutoCase{"VerifyError",
                 0,
                 std::nullopt,
                 0x27,
                 {"blankCheck", "programRange", "compareRange"},
                 {" Blank check Ok...             ", " Programming Ok...            ",
                  " Verify error at 0027          ", blanks},
                 1}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace koro::test
