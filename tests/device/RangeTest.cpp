// The range check that every action of the frame dialogs runs before it touches
// the chip: what it lets through and what it refuses, in both programs and for each
// chip, and where each action shows the refusal.
#include <gtest/gtest.h>

#include "FakeDriver.h"
#include "Session.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

// Runs a program against a fake driver that records its calls, so a test can tell whether an
// action got past the range check and with which values.
struct Fixture {
    explicit Fixture(const ProgramConfig& config) : rig(config, options()) {}
    // Called while rig is being initialised, so it may use just what is declared before rig;
    // driver is.
    RigOptions options() {
        RigOptions o;
        o.driver = &driver;
        return o;
    }
    std::string at(int x, int y, int length) const {
        return rig.text(dialogColumn(x), dialogRow(y), length);
    }
    // Has to stand before rig: rig receives its address, and members are destroyed in reverse
    // order, so the driver outlives the rig that uses it.
    FakeChipDriver driver;
    Rig rig;
    Session s{rig.keys};
};

// One row of the table: a device type, the three fields as typed in hex, and the verdict. The
// buffer counts as well as the chip: 0..FFF from buffer 1000 ends at 1FFF, the last vok buffer
// byte, and passes, while from 1001 it would end at 2000 and is refused. Typed values from 8000 up
// are the negative cases, as in a signed 16-bit number.
struct RangeCase {
    const char* name;
    // A function rather than a reference, so the configuration is fetched inside the running test
    // and not while the table is being built.
    const ProgramConfig& (*config)();
    int typeSteps;  // Setup > Device Type presses from the first type
    const char *start, *end, *buffer;
    bool accepted;
    // GoogleTest finds this by argument-dependent lookup and prints the case name in failure
    // messages instead of the raw bytes.
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class RangeCheck : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeCheck, ReadRunsOnlyOnARangeInsideChipAndBuffer) {
    const RangeCase& c = GetParam();
    Fixture f(c.config());
    // The device type comes first because its key script starts from the main screen's bar, and
    // because choosing a type resets the range fields that are typed afterwards.
    f.s.cycleDeviceType(c.typeSteps).open(Dlg::read).range(c.start, c.end, c.buffer).run(4, false);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    const ProgrammerState& s = f.rig.state();
    if (c.accepted) {
        // Comparing whole vectors demands exactly one call, with the three values the program
        // itself parsed from the fields.
        EXPECT_EQ(
            f.driver.calls,
            (std::vector<DriverCall>{{"readRange", s.startDevice, s.endDevice, s.startBuffer}}));
        EXPECT_EQ(f.at(1, 9, 11), " Read Ok...");
    } else {
        // The streamed part is evaluated on failure alone, when the list has an entry, so front()
        // is not reached on an empty list.
        EXPECT_TRUE(f.driver.calls.empty()) << f.driver.calls.front();
        EXPECT_EQ(f.at(16, 6, 13), " Range error ");
        EXPECT_EQ(f.rig.attr(dialogColumn(16), dialogRow(6)), 0x74);
        EXPECT_EQ(f.rig.video.bells, 2u);
    }
    // Checked for both verdicts: an accepted range must not lead the driver beyond the buffer
    // either.
    EXPECT_TRUE(f.driver.outOfBounds.empty());
}

// vok buffer 0..1FFFh; mur buffer 0..7FFh. Device types: vok AT89C51 (0FFFh), AT89C52
// (1FFFh), AT89C55 (4FFFh, reachable up to 1FFFh); mur AT89C2051 (7FFh), AT89C1051 (3FFh).
INSTANTIATE_TEST_SUITE_P(
    Table, RangeCheck,
    ::testing::Values(RangeCase{"WholeC51", vokConfig, 0, "0", "FFF", "0", true},
                      RangeCase{"OneByte", vokConfig, 0, "123", "123", "0", true},
                      RangeCase{"StartAboveEnd", vokConfig, 0, "124", "123", "0", false},
                      RangeCase{"StartAboveLimit", vokConfig, 0, "1000", "2000", "0", false},
                      RangeCase{"EndAboveLimit", vokConfig, 0, "0", "1000", "0", false},
                      RangeCase{"EndAtLimitFromHighBuffer", vokConfig, 0, "0", "FFF", "1000", true},
                      RangeCase{"BufferRunsPastItsEnd", vokConfig, 0, "0", "FFF", "1001", false},
                      RangeCase{"StartNegative", vokConfig, 0, "8000", "10", "0", false},
                      RangeCase{"StartAndEndNegative", vokConfig, 0, "FFF0", "FFFF", "0", false},
                      RangeCase{"BufferNegative", vokConfig, 0, "0", "10", "8000", false},
                      RangeCase{"EndWrapsPastLimit", vokConfig, 0, "0", "7FFF", "0", false},
                      RangeCase{"WholeC52", vokConfig, 1, "0", "1FFF", "0", true},
                      RangeCase{"C52PastBuffer", vokConfig, 1, "1000", "1FFF", "1001", false},
                      RangeCase{"C55ReachablePart", vokConfig, 2, "0", "1FFF", "0", true},
                      RangeCase{"C55DefaultRange", vokConfig, 2, "0", "4FFF", "0", false},
                      RangeCase{"C55UpperPart", vokConfig, 2, "2000", "2000", "0", false},
                      RangeCase{"Whole2051", murConfig, 0, "0", "7FF", "0", true},
                      RangeCase{"Mur2051PastBuffer", murConfig, 0, "0", "7FF", "1", false},
                      RangeCase{"Mur2051EndAboveLimit", murConfig, 0, "0", "800", "0", false},
                      RangeCase{"Whole1051", murConfig, 1, "0", "3FF", "400", true},
                      RangeCase{"Mur1051EndAboveLimit", murConfig, 1, "0", "400", "0", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RangeCheck, SetupResetsTheRangeToTheWholeChip) {
    // After choosing the AT89C55 the fields hold 0..4FFFh, which the socket cannot
    // reach; the box's bottom edge says which part it can.
    Fixture f(vokConfig());
    // No range is typed, so the action meets the fields exactly as Setup left them.
    f.s.cycleDeviceType(2).open(Dlg::read).run(4, false);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(f.at(1, 2, 31), " End Device               4FFF ");
    EXPECT_EQ(f.at(16, 6, 13), " Range error ");
    EXPECT_TRUE(f.driver.calls.empty());
    EXPECT_EQ(f.rig.text(24, 18, 26), " Only 0000-1FFF reachable ");
    // The note fills the 26 columns 24..49, so 23 and 50 are the cells that flank it.
    EXPECT_EQ(f.rig.video.charAt(23, 18), 205);  // the edge goes on either side
    EXPECT_EQ(f.rig.video.charAt(50, 18), 205);
}

TEST(RangeCheck, NoteOnTheProgramDialogToo) {
    Fixture f(vokConfig());
    // Opening the dialog is enough for the note to appear; no action is run. It stands on row 21
    // here, against 18 in the Read dialog.
    f.s.cycleDeviceType(2).open(Dlg::program);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(f.rig.text(24, 21, 26), " Only 0000-1FFF reachable ");
}

struct RefusalCase {
    const char* name;
    Dlg dialog;
    int item;
    // Window positions, not screen cells: 16, 6 becomes screen column 37, row 14 through
    // dialogColumn and dialogRow.
    int column, row;  // where " Range error " stands
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedAction : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedAction, ShowsRangeErrorAtItsPlaceAndTouchesNothing) {
    const RefusalCase& c = GetParam();
    Fixture f(vokConfig());
    // 1000h is one past 0FFFh, the last address of the AT89C51 that is selected at the start. The
    // unanswered wait keeps the message on the screen for the checks.
    f.s.open(c.dialog).field(1, "1000").run(c.item, false);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(f.at(c.column, c.row, 13), " Range error ") << f.rig.screenDump();
    EXPECT_EQ(f.rig.attr(dialogColumn(c.column), dialogRow(c.row)), 0x74);
    EXPECT_EQ(f.rig.video.bells, 2u);
    EXPECT_TRUE(f.driver.calls.empty());
    EXPECT_TRUE(f.rig.simulation(1)->violations().empty());
    // The next key clears it: the item's label is written again over it.
    Fixture g(vokConfig());
    // A second rig repeats the same keys plus the one that ends the wait, since the first has
    // already stopped with its message showing.
    g.s.open(c.dialog).field(1, "1000").run(c.item, true);
    ASSERT_TRUE(g.rig.runUntilKeysRunOut());
    EXPECT_FALSE(g.rig.screenHas("Range error"));
    EXPECT_EQ(g.rig.attr(dialogColumn(1), dialogRow(c.row)), 0x1F);
    EXPECT_TRUE(g.driver.calls.empty());
}

// The message stands on the row of the refused item: item 4 on row 6, item 5 on row 7.
INSTANTIATE_TEST_SUITE_P(Table, RefusedAction,
                         ::testing::Values(RefusalCase{"Compare", Dlg::compare, 4, 16, 6},
                                           RefusalCase{"Read", Dlg::read, 4, 16, 6},
                                           RefusalCase{"AutoProgram", Dlg::program, 4, 15, 6},
                                           RefusalCase{"Program", Dlg::program, 5, 15, 7}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace koro::test
