#include <gtest/gtest.h>

#include "support/LatchTrace.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

TEST(Startup, VokIdleLatchesAndQuitRelease) {
    Rig rig(vokConfig());
    rig.keys.extended(key::left).press(
        key::enter);  // Left on Program opens... no: bar moves to Quit
    EXPECT_EQ(rig.run(), 0);
    auto& b = rig.board();
    EXPECT_EQ(b.latch(1), 0xF7);
    EXPECT_EQ(b.latch(2), 0xFF);
    EXPECT_EQ(b.latch(3), 0x77);
    EXPECT_EQ(b.latch(5), 0xFF);
    // Idle 0x7F, then Quit sets bit 2, bit 6 and bit 3 in three writes.
    EXPECT_EQ(b.latch(4), 0x7F | 0x04 | 0x40 | 0x08);
    EXPECT_TRUE(rig.simulation(1)->violations().empty())
        << rig.simulation(1)->violations().summary();
}

// Values strobed into one latch, in order, read from the register log.
std::vector<std::uint8_t> latchHistory(const Rig& rig, int latch) {
    std::vector<std::uint8_t> values;
    for (const auto& [n, value] : latchStrobes(rig.log)) {
        if (n == latch) values.push_back(value);
    }
    return values;
}

TEST(Startup, ResetThenQuitLatchFourSequence) {
    Rig rig(vokConfig());
    rig.keys.extended(key::left).press(key::enter);
    rig.run();
    // Idle 0xFF, disableTarget, selectVppLevel(12), selectVccLevel(5), then Quit: bit 2, bit 6,
    // bit 3.
    EXPECT_EQ(latchHistory(rig, 4),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x7F, 0x7F, 0x7F, 0x7F}));
    // Idle 0x77, then the access select off.
    EXPECT_EQ(latchHistory(rig, 3), (std::vector<std::uint8_t>{0x77, 0x77}));
}

TEST(Startup, MurIdleLatches) {
    RigOptions options;
    options.sim.noAdapter = true;
    Rig rig(murConfig(), options);
    // No adapter answers: the prompt, then Enter goes on.
    rig.keys.press(key::enter).extended(key::left).press(key::enter);
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(latchHistory(rig, 1).front(), 0x7E);
    // Idle 0xFB and the three idle calls; the adapter probe (selectVccLevel(5), enableTarget,
    // disableDataDrive, disableTarget); then Quit.
    EXPECT_EQ(latchHistory(rig, 4), (std::vector<std::uint8_t>{0xFB, 0xFB, 0xFB, 0x7B, 0x7B, 0x3B,
                                                               0x3B, 0x7B, 0x7F, 0x7F, 0x7F}));
}

TEST(Startup, MainScreenAsDrawn) {
    Rig rig(vokConfig());
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(rig.row(1).substr(0, 62),
              "                  AT89C51/52 Programmer with adapter KORO PLUS");
    EXPECT_EQ(rig.attr(19, 1), 0x0E);  // yellow on black
    EXPECT_EQ(rig.text(3, 3, 9), " Program ");
    EXPECT_EQ(rig.attr(3, 3), 0x2F);  // highlighted: white on green
    EXPECT_EQ(rig.text(18, 3, 10), "   File   ");
    EXPECT_EQ(rig.attr(18, 3), 0x70);  // black on light grey
    EXPECT_EQ(rig.text(3, 24, 42), " Blank : Compare :  Read  : Program : Lock");
    EXPECT_EQ(rig.attr(3, 24), 0x7E);  // yellow on light grey
    EXPECT_EQ(rig.video.charAt(1, 4), 218);
    EXPECT_EQ(rig.video.charAt(80, 4), 191);
    EXPECT_EQ(rig.video.charAt(1, 24), 192);
    EXPECT_EQ(rig.video.charAt(80, 24), 217);
    EXPECT_EQ(rig.attr(40, 12), 0x1F);    // blue work area, white
    EXPECT_EQ(rig.video.cursorStart, 1);  // the bar hides the cursor
}

// One key name a step, read by the table below.
enum Step { L, R, Up, Down, Enter, Esc };

void feed(ScriptedKeyboard& keys, const std::vector<Step>& steps) {
    for (Step s : steps) {
        switch (s) {
            case L:
                keys.extended(key::left);
                break;
            case R:
                keys.extended(key::right);
                break;
            case Up:
                keys.extended(key::up);
                break;
            case Down:
                keys.extended(key::down);
                break;
            case Enter:
                keys.press(key::enter);
                break;
            case Esc:
                keys.press(key::esc);
                break;
        }
    }
}

struct NavCase {
    const char* name;
    std::vector<Step> steps;
    std::int16_t barSelection;  // where the bar stands when the keys run out
    bool pullDownOpen;          // a pull-down frame is on screen
};

class MainLoopNavigation : public ::testing::TestWithParam<NavCase> {};

TEST_P(MainLoopNavigation, BarEndsWhereExpected) {
    Rig rig(vokConfig());
    feed(rig.keys, GetParam().steps);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(rig.machine().barSelection, GetParam().barSelection);
    // A pull-down puts its frame's top-left corner on row 5.
    bool open = rig.video.charAt(2, 5) == 218 || rig.video.charAt(17, 5) == 218 ||
                rig.video.charAt(48, 5) == 218;
    EXPECT_EQ(open, GetParam().pullDownOpen) << rig.screenDump();
}

INSTANTIATE_TEST_SUITE_P(
    Table, MainLoopNavigation,
    ::testing::Values(NavCase{"EnterOpensProgram", {Enter}, 1, true},
                      NavCase{"EscAtBarDoesNothing", {Esc, Esc}, 1, false},
                      NavCase{"LeftOnBarWrapsToQuit", {L}, 5, false},
                      NavCase{"RightOnQuitWrapsToProgram", {L, R}, 1, false},
                      NavCase{"LeftInProgramLandsOnQuit", {Enter, L}, 5, false},
                      NavCase{"RightInProgramOpensFile", {Enter, R}, 2, true},
                      NavCase{"RightInFileWaitsOnEdit", {R, Enter, R}, 3, false},
                      NavCase{"LeftFromEditOpensFileAtOnce", {R, Enter, R, L}, 2, true},
                      NavCase{"RightInSetupLandsOnQuit", {L, L, Enter, R}, 5, false},
                      NavCase{"LeftInSetupWaitsOnEdit", {L, L, Enter, L}, 3, false},
                      NavCase{"EscInPullDownEndsOpenAtOnce", {Enter, R, Esc, R}, 3, false},
                      NavCase{"AfterEscBarWaitsOnMarkedItem", {Enter, Esc, R}, 2, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MainLoop, LeftInProgramThenEnterQuits) {
    Rig rig(vokConfig());
    feed(rig.keys, {Enter, L, Enter});
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.row(1), std::string(80, ' '));  // cleared on Quit
}

TEST(MainLoop, PullDownReopensOnLastItem) {
    Rig rig(vokConfig());
    feed(rig.keys, {Enter, Down, Down, Esc, Enter});
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(rig.machine().menus.program.headerText, "3");
    EXPECT_EQ(rig.attr(3, 8), 0x4F);  // "  Compare " highlighted white on red
    EXPECT_EQ(rig.text(3, 8, 10), "  Compare ");
}

TEST(MainLoop, NoLpt1MeansNoPortWritesAndANotice) {
    Rig rig(vokConfig(), RigOptions{{"none", "none", "none"}, {}, {}});
    feed(rig.keys, {L, Enter});
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.port.accessCount(), 0u);
    EXPECT_EQ(rig.port.strayAccesses(), 0u);
    EXPECT_FALSE(rig.state().adapterPresent);
}

TEST(MainLoop, NoLpt1KeepsBufferWorkAndRefusesDeviceWork) {
    Rig rig(vokConfig(), RigOptions{{"none", "none", "none"}, {}, {}});
    // Program > Read: the dialog answers "No adapter"; the notice stays in the work area.
    feed(rig.keys, {Enter, Down, Down, Down, Enter});
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_TRUE(
        rig.screenHas("No printer port LPT1: device operations are off, buffer work goes on."));
    EXPECT_TRUE(rig.screenHas("No adapter"));
    EXPECT_EQ(rig.port.accessCount(), 0u);
}

}  // namespace
}  // namespace koro::test
