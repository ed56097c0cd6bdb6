/*
 * Drives the Setup pull-down with scripted keys and checks what it leaves on screen, in the
 * machine's state and in the latches of the simulated boards. A test builds a Rig, queues its
 * whole key sequence starting with openSetup, and only then runs; checks come after the keys have
 * run out, with the pull-down still open unless a key closed it. The later keys count from entry
 * 1, which is marked on opening, so their order is part of the test.
 */
#include <gtest/gtest.h>

#include "support/Rig.h"

namespace koro::test {
namespace {

// Keys that open the Setup pull-down from the start: the bar goes Program -> Quit -> Setup.
void openSetup(ScriptedKeyboard& keys) {
    keys.extended(key::left).extended(key::left).press(key::enter);
}

// The label of Setup entry n as the pull-down shows it (screen column 49, work row n + 1).
std::string entryOnScreen(const Rig& rig, int n) { return rig.text(49, 5 + n, 15); }

TEST(Setup, EntriesStepThroughTheirLabels) {
    struct Step {
        int entry;
        std::vector<std::string> labels;
    };
    // Labels stand in the order of Enter presses. Load and Type are back at their start label
    // after three; File is not, as it starts as "File Hex" and the third press shows "Intel Hex".
    const std::vector<Step> steps = {
        {2, {" Load      Odd ", " Load     Even ", " Load      All "}},
        {3, {" Motorola  Hex ", " File      Bin ", " Intel     Hex "}},
        {4, {" Type  AT89C52 ", " Type  AT89C55 ", " Type  AT89C51 "}},
    };
    for (const auto& step : steps) {
        for (std::size_t presses = 1; presses <= step.labels.size(); ++presses) {
            // A fresh Rig for each press count lets every intermediate label be checked: two
            // presses on entry 2 must end on labels[1], "Load Even".
            Rig rig(vokConfig());
            openSetup(rig.keys);
            for (int i = 1; i < step.entry; ++i) rig.keys.extended(key::down);
            for (std::size_t i = 0; i < presses; ++i) rig.keys.press(key::enter);
            ASSERT_TRUE(rig.runUntilKeysRunOut());
            // Entries count from 1 and items from 0, so entry 4 is items[3]. The stored label and
            // the drawn one are compared separately, which catches a change that was never
            // redrawn.
            EXPECT_EQ(rig.machine().menus.setup.items[std::size_t(step.entry - 1)].label,
                      step.labels[presses - 1]);
            EXPECT_EQ(entryOnScreen(rig, step.entry), step.labels[presses - 1]);
        }
    }
}

TEST(Setup, StartLabelsAndSettings) {
    Rig rig(vokConfig());
    openSetup(rig.keys);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(entryOnScreen(rig, 1), " Port     LPT1 ");
    EXPECT_EQ(entryOnScreen(rig, 2), " Load      All ");
    EXPECT_EQ(entryOnScreen(rig, 3), " File      Hex ");
    EXPECT_EQ(entryOnScreen(rig, 4), " Type  AT89C51 ");
    EXPECT_EQ(entryOnScreen(rig, 5), " Exit          ");
    EXPECT_EQ(rig.text(3, 24, 41), " : Press enter to select LPT1,LPT2,LPT3  ");
}

TEST(Setup, SettingsFollowTheLabels) {
    Rig rig(vokConfig());
    openSetup(rig.keys);
    rig.keys.extended(key::down).press(key::enter);                    // Load: Odd
    // Enter leaves the pull-down open on the same entry, so one more Down is enough to get from
    // Load to File.
    rig.keys.extended(key::down).press(key::enter).press(key::enter);  // File: S, then B
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(rig.state().loadMethod, 1);
    EXPECT_EQ(rig.state().fileType, 'B');
}

TEST(Setup, TypeResetsTheDeviceRangeOnly) {
    struct Case {
        const ProgramConfig& (*config)();
        int presses;
        std::int16_t limit;
    };
    // The limit is the last address, not the size: 8 KB gives 0x1FFF. A third press brings vok
    // round to its 4 KB type; mur has gone round after two.
    for (auto c :
         {Case{vokConfig, 1, 0x1FFF}, Case{vokConfig, 2, 0x4FFF}, Case{vokConfig, 3, 0x0FFF},
          Case{murConfig, 1, 0x3FF}, Case{murConfig, 2, 0x7FF}}) {
        RigOptions options;
        options.sim.noAdapter = true;  // mur then asks for its adapter; Enter goes on
        Rig rig(c.config(), options);
        // Queued ahead of the Setup keys because the prompt appears before the bar takes keys.
        if (c.config().probesAdapter) rig.keys.press(key::enter);
        rig.state().startBuffer = 0;
        openSetup(rig.keys);
        for (int i = 0; i < 3; ++i) rig.keys.extended(key::down);
        for (int i = 0; i < c.presses; ++i) rig.keys.press(key::enter);
        ASSERT_TRUE(rig.runUntilKeysRunOut());
        EXPECT_EQ(rig.state().deviceLimit, c.limit);
        EXPECT_EQ(rig.state().startDevice, 0);
        EXPECT_EQ(rig.state().endDevice, c.limit);
    }
}

TEST(Setup, PortStepsOverPortsThatExistAndResetsOnlyTheNewOne) {
    RigOptions two;
    two.lpt = {"sim", "sim", "none"};
    Rig rig(vokConfig(), two);
    openSetup(rig.keys);
    rig.keys.press(key::enter);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(entryOnScreen(rig, 1), " Port     LPT2 ");
    EXPECT_EQ(rig.state().dataPort, 0x278);
    EXPECT_EQ(rig.state().controlPort, 0x27A);
    EXPECT_EQ(rig.board(2).latch(1), 0xF7);
    EXPECT_EQ(rig.board(2).latch(3), 0x77);
    EXPECT_EQ(rig.board(2).latch(4), 0x7F);
    // LPT1 saw only its own start-up: five latch writes and four idle calls.
    EXPECT_EQ(rig.board(1).latchWrites(4), 4u);
    // One reset puts four writes into latch 4: the idle value and three idle calls, the fourth
    // call going to latch 3. Equal counts mean one reset for each board.
    EXPECT_EQ(rig.board(2).latchWrites(4), 4u);

    Rig back(vokConfig(), two);
    openSetup(back.keys);
    back.keys.press(key::enter).press(key::enter);  // LPT2, then no LPT3: back to LPT1
    ASSERT_TRUE(back.runUntilKeysRunOut());
    EXPECT_EQ(entryOnScreen(back, 1), " Port     LPT1 ");
    EXPECT_EQ(back.state().dataPort, 0x378);
    // Four writes from start-up and four from coming back to LPT1.
    EXPECT_EQ(back.board(1).latchWrites(4), 8u);
}

TEST(Setup, OnlyLpt1KeepsLpt1AndStillResets) {
    Rig rig(vokConfig());
    openSetup(rig.keys);
    rig.keys.press(key::enter);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(entryOnScreen(rig, 1), " Port     LPT1 ");
    EXPECT_EQ(rig.board(1).latchWrites(4), 8u);
}

TEST(Setup, PortSkipsMissingLpt1InsteadOfWritingPortZero) {
    RigOptions onlyTwo;
    onlyTwo.lpt = {"none", "sim", "none"};
    Rig rig(vokConfig(), onlyTwo);
    openSetup(rig.keys);
    // The first Enter moves to LPT2; the second finds neither LPT3 nor LPT1 and ends on LPT2
    // again.
    rig.keys.press(key::enter).press(key::enter);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(entryOnScreen(rig, 1), " Port     LPT2 ");
    EXPECT_EQ(rig.port.strayAccesses(), 0u);
    EXPECT_EQ(rig.state().dataPort, 0x278);
    // With a port to work on, vok's device dialogs work again.
    EXPECT_TRUE(rig.state().adapterPresent);
}

TEST(Setup, ArrowsLeaveWithoutChoosing) {
    Rig left(vokConfig());
    openSetup(left.keys);
    left.keys.extended(key::left);
    ASSERT_TRUE(left.runUntilKeysRunOut());
    // Bar positions run from 1 for Program to 5 for Quit, with Setup at 4, so Left ends on 3 and
    // Right on 5.
    EXPECT_EQ(left.machine().barSelection, 3);
    EXPECT_EQ(left.state().dataPort, 0x378);

    Rig right(vokConfig());
    openSetup(right.keys);
    right.keys.extended(key::right);
    ASSERT_TRUE(right.runUntilKeysRunOut());
    EXPECT_EQ(right.machine().barSelection, 5);
}

TEST(Setup, ExitClosesThePullDown) {
    Rig rig(vokConfig());
    openSetup(rig.keys);
    // Up from entry 1 wraps to the last entry, Exit.
    rig.keys.extended(key::up).press(key::enter);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(rig.machine().barSelection, 4);
    EXPECT_EQ(rig.machine().barMove, 0);
    EXPECT_NE(rig.video.charAt(48, 5), 218);  // the area under the pull-down is back
}

}  // namespace
}  // namespace koro::test
