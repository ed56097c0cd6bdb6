// The device dialogs of mur on the simulated board with its 20-pin chip model: the
// same dialogs as vok over the other family's driver, and mur's own ways (Erase
// ends in a blank check, two lock levels).
#include <gtest/gtest.h>

#include "Session.h"
#include "sim/MurSimulation.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

// Gives access to the chip model inside the rig's simulation, which must be the mur kind for the
// cast to succeed. Tests change the chip through it before the keys run and inspect the same chip
// afterwards.
sim::Chip20& chipOf(Rig& rig) {
    auto* mur = dynamic_cast<sim::MurSimulation*>(rig.simulation(1));
    EXPECT_NE(mur, nullptr);
    EXPECT_NE(mur->chip(), nullptr);
    return *mur->chip();
}

// The step 5 is odd, so 256 successive addresses get 256 different values and a shifted address
// shows up as a mismatch. The sequence repeats after 100h: pattern(0x33) is 256, cut to 0, and
// pattern(0x100) is 1 again, like pattern(0).
std::uint8_t pattern(std::size_t i) { return std::uint8_t(i * 5 + 1); }

std::string at(const Rig& rig, int x, int y, int length) {
    return rig.text(dialogColumn(x), dialogRow(y), length);
}

struct Fixture {
    Fixture() {
        for (std::size_t i = 0; i < 0x800; ++i)
            rig.machine().buffer.set(std::int64_t(i), pattern(i));
    }
    // Runs before rig is destroyed, also when a fatal assertion has left the test early, so the
    // violations are checked however the test ends.
    ~Fixture() {
        EXPECT_TRUE(rig.simulation(1)->violations().empty())
            << rig.simulation(1)->violations().summary();
    }
    // Must stay declared before s, which is built from rig.keys.
    Rig rig{murConfig()};
    Session s{rig.keys};
};

TEST(MurBoard, ProgramsAndVerifiesTheWholeChip) {
    Fixture f;
    f.s.open(Dlg::program).run(5, false);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    ASSERT_TRUE(f.rig.state().adapterPresent);
    EXPECT_EQ(at(f.rig, 1, 2, 31), " End Device               07FF ");
    EXPECT_EQ(at(f.rig, 1, 9, 18), " Programming Ok...");
    EXPECT_EQ(at(f.rig, 1, 10, 10), " Verify Ok");
    const auto memory = chipOf(f.rig).memory();
    for (std::size_t i = 0; i < 0x800; ++i) ASSERT_EQ(memory[i], pattern(i)) << i;
}

TEST(MurBoard, EraseAlwaysEndsInABlankCheck) {
    for (const char* answer : {"n\r", "y\r "}) {
        Fixture f;
        // One planted byte tells the answers apart: after "n" the blank check still runs and stops
        // at 0040, after "y" the erase has removed it. The "y" script carries one key more, a
        // space, to get past the erase itself.
        chipOf(f.rig).memory()[0x40] = 0x00;
        f.s.menu(2).type(answer);
        ASSERT_TRUE(f.rig.runUntilKeysRunOut());
        const bool erased = answer[0] == 'y';
        EXPECT_EQ(chipOf(f.rig).erases(), erased ? 1u : 0u);
        EXPECT_EQ(f.rig.text(29, 10, 13), erased ? "Blank ok...  " : "Error at 0040") << answer;
    }
}

TEST(MurBoard, LockOffersTwoLevels) {
    for (int level : {1, 2}) {
        Fixture f;
        f.s.menu(6).type("3\r");  // not offered: asked again
        f.s.type(std::to_string(level) + "\r");
        ASSERT_TRUE(f.rig.runUntilKeysRunOut());
        EXPECT_EQ(f.rig.text(23, 10, 22), "Lock 1=Bit or 2=Bit : ");
        EXPECT_EQ(f.rig.text(23, 11, 8), "Ready...");
        EXPECT_TRUE(chipOf(f.rig).lockBit1());
        // The levels add up: level 1 sets the first bit alone, level 2 sets both.
        EXPECT_EQ(chipOf(f.rig).lockBit2(), level == 2);
    }
}

TEST(MurBoard, AutoProgramLocksBothBits) {
    Fixture f;
    f.s.open(Dlg::program).range("0", "FF").run(4, false);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(at(f.rig, 1, 9, 18), " Blank check Ok...");
    EXPECT_EQ(at(f.rig, 1, 10, 18), " Programming Ok...");
    EXPECT_EQ(at(f.rig, 1, 11, 13), " Verify Ok...");
    EXPECT_EQ(at(f.rig, 1, 12, 13), " Locked Ok...");
    EXPECT_TRUE(chipOf(f.rig).lockBit1());
    EXPECT_TRUE(chipOf(f.rig).lockBit2());
    const auto memory = chipOf(f.rig).memory();
    for (std::size_t i = 0; i < 0x100; ++i) ASSERT_EQ(memory[i], pattern(i)) << i;
}

TEST(MurBoard, ReadOfTheWholeChipFillsTheBuffer) {
    Fixture f;
    auto memory = chipOf(f.rig).memory();
    // The complement differs from the buffer's pattern at every address (chip FE against buffer 01
    // at address 0), so a byte that Read skipped would fail below.
    for (std::size_t i = 0; i < 0x800; ++i) memory[i] = std::uint8_t(~pattern(i));
    f.s.open(Dlg::read).run(4, false);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(at(f.rig, 1, 9, 11), " Read Ok...");
    for (std::size_t i = 0; i < 0x800; ++i)
        ASSERT_EQ(f.rig.machine().buffer.get(std::int64_t(i)), std::uint8_t(~pattern(i)));
}

}  // namespace
}  // namespace koro::test
