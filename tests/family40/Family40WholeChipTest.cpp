// Whole chips programmed, read back, compared, blank-checked, erased and locked
// through the driver on the simulated board, checked against the chip model.
#include <gtest/gtest.h>

#include <algorithm>

#include "Family40Fixture.h"

namespace koro::test {
namespace {

struct WholeChipCase {
    const char* chip;
    int vppVolts;
};

class Family40WholeChip : public ::testing::TestWithParam<WholeChipCase> {};

// A pattern with erased bytes among it, so skipped addresses are covered too.
std::uint8_t patternByte(std::int32_t a) {
    return a % 37 == 0 ? 0xFF : std::uint8_t((a * 7 + (a >> 8)) & 0xFF);
}

TEST_P(Family40WholeChip, ProgramReadCompareBlankEraseLock) {
    Vok v(chipOptions(GetParam().chip, GetParam().vppVolts), false);
    Machine& m = v.m();
    ChipDriver& d = m.driver;
    const std::int32_t limit = m.state.deviceLimit;
    const auto size = std::size_t(limit + 1);
    ASSERT_EQ(v.chip().memory().size(), size);
    for (std::int32_t a = 0; a <= limit; ++a) m.buffer.set(a, patternByte(a));

    std::int32_t address = -1;
    EXPECT_TRUE(d.blankCheck(m, address, limit));
    EXPECT_EQ(address, limit + 1);

    EXPECT_EQ(d.programRange(m, 0, limit, 0), limit + 1);
    v.expectBoardLeftSafe("programRange");
    const auto mem = v.chip().memory();
    EXPECT_TRUE(std::equal(mem.begin(), mem.end(), m.buffer.bytes().begin()));
    EXPECT_EQ(d.compareRange(m, 0, limit, 0), limit + 1);

    // Read back into a cleared buffer.
    std::fill(m.buffer.storage.begin(), m.buffer.storage.end(), std::uint8_t{0});
    d.readRange(m, 0, limit, 0);
    EXPECT_TRUE(std::equal(mem.begin(), mem.end(), m.buffer.bytes().begin()));

    // First difference, then a part of the chip.
    m.buffer.set(limit - 2, std::uint8_t(m.buffer.get(limit - 2) ^ 0x01));
    EXPECT_EQ(d.compareRange(m, 0, limit, 0), limit - 2);
    EXPECT_EQ(d.compareRange(m, 0, limit - 3, 0), limit + 1);

    EXPECT_FALSE(d.blankCheck(m, address, limit));
    EXPECT_EQ(address, 2);  // address 0 holds FFh, address 1 the first programmed byte

    d.lock(m, 3);
    EXPECT_EQ(v.chip().lockBits(), 0x07);
    d.eraseChip(m);
    EXPECT_TRUE(std::all_of(mem.begin(), mem.end(), [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(v.chip().lockBits(), 0);
    EXPECT_TRUE(d.blankCheck(m, address, limit));
    v.expectBoardLeftSafe("blankCheck");
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
}

INSTANTIATE_TEST_SUITE_P(
    Chips, Family40WholeChip,
    ::testing::Values(WholeChipCase{"AT89C51", 5}, WholeChipCase{"AT89C51", 12},
                      WholeChipCase{"AT89C52", 5}, WholeChipCase{"AT89C52", 12}),
    [](const auto& p) {
        return std::string(p.param.chip) + "_" + std::to_string(p.param.vppVolts) + "V";
    });

// A good chip takes every byte at the first 1 ms pulse; the width never grows.
TEST(Family40Program, FirstPulseSufficesOnAGoodChip) {
    Vok v(chipOptions("AT89C51", 12));
    Machine& m = v.m();
    for (std::int32_t a = 0; a < 64; ++a) m.buffer.set(a, std::uint8_t(a));
    EXPECT_EQ(m.driver.programRange(m, 0, 63, 0), 0x1000);
    EXPECT_EQ(v.chip().programmingPulses(), 64u);
    EXPECT_LT(v.chip().lastPulseNs(), 1'100'000u);
}

TEST(Family40Program, SlowByteWidensThePulseForTheRestOfTheRun) {
    auto o = chipOptions("AT89C51");
    o.slowBytes.push_back({0x0005, 4});
    Vok v(o);
    Machine& m = v.m();
    for (std::int32_t a = 0; a < 16; ++a) m.buffer.set(a, std::uint8_t(0x80 + a));
    EXPECT_EQ(m.driver.programRange(m, 0, 15, 0), 0x1000);
    for (std::size_t a = 0; a < 16; ++a) EXPECT_EQ(v.chip().memory()[a], 0x80 + a);
    // Address 5 took pulses of 1, 2, 3 and 4 ms; the bytes after it start at 4 ms.
    EXPECT_EQ(v.chip().programmingPulses(), 16u + 3u);
    EXPECT_GE(v.chip().lastPulseNs(), 4'000'000u);
    EXPECT_LT(v.chip().lastPulseNs(), 4'100'000u);
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
}

TEST(Family40Program, StuckBitIsReportedAtItsAddressAfterWidthsUpTo70) {
    auto o = chipOptions("AT89C52");
    o.stuckBits.push_back({0x1003, 0});
    Vok v(o);
    Machine& m = v.m();
    for (std::int32_t a = 0x1000; a < 0x1010; ++a) m.buffer.set(a - 0x1000, 0x10);
    EXPECT_EQ(m.driver.programRange(m, 0x1000, 0x100F, 0), 0x1003);
    const auto mem = v.chip().memory();
    EXPECT_EQ(mem[0x1002], 0x10);
    EXPECT_EQ(mem[0x1003], 0x11);  // programmed but for the stuck bit
    EXPECT_EQ(mem[0x1004], 0xFF);  // the run stopped there
    EXPECT_EQ(v.chip().programmingPulses(), 3u + 70u);
    EXPECT_GE(v.chip().lastPulseNs(), 70'000'000u);
    v.expectBoardLeftSafe("failed programRange");
    EXPECT_EQ(v.rig.board().latch(1) & 0x02, 0x02);
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
}

TEST(Family40Program, After70msALaterFailureIsNotRetried) {
    auto o = chipOptions("AT89C51");
    o.slowBytes.push_back({0x0002, 70});
    o.stuckBits.push_back({0x0006, 7});
    Vok v(o);
    Machine& m = v.m();
    for (std::int32_t a = 0; a < 8; ++a) m.buffer.set(a, 0x00);
    EXPECT_EQ(m.driver.programRange(m, 0, 7, 0), 6);
    // 2 + 70 pulses up to address 2, one each for 3 to 5, a single 70 ms try at 6.
    EXPECT_EQ(v.chip().programmingPulses(), 2u + 70u + 3u + 1u);
    EXPECT_EQ(v.chip().memory()[2], 0x00);
}

TEST(Family40Program, ErasedBufferProgramsNothingAndDrawsTheWholeBar) {
    Vok v;
    Machine& m = v.m();
    EXPECT_EQ(m.driver.programRange(m, 0, 0x0FFF, 0), 0x1000);
    EXPECT_EQ(v.chip().programmingPulses(), 0u);
    EXPECT_EQ(v.blocks(), 16);
    // The bar starts at column 15 of the cursor's row, yellow on light grey.
    EXPECT_EQ(v.rig.video.charAt(15, 10), 178);
    EXPECT_EQ(v.rig.video.charAt(30, 10), 178);
    EXPECT_EQ(v.rig.attr(15, 10), 0x7E);
    EXPECT_GT(v.rig.video.cursorStart, v.rig.video.cursorEnd);  // hidden
}

TEST(Family40Program, EmptySocketFailsAtTheFirstByteToProgram) {
    auto o = chipOptions("AT89C51");
    o.noChip = true;
    Vok v(o);
    Machine& m = v.m();
    m.buffer.set(4, 0x12);
    EXPECT_EQ(m.driver.programRange(m, 0, 15, 0), 4);
    std::int32_t address = 0;
    EXPECT_TRUE(m.driver.blankCheck(m, address, 0x0FFF));  // the data port floats high
}

struct LockCase {
    int level;
    std::uint8_t bits;
    bool verifies;
};

// Lock bit 1 stops programming, lock bit 2 also stops verification; erase clears them.
TEST(Family40Lock, LevelsRefuseProgrammingAndVerify) {
    for (auto c : {LockCase{1, 0x01, true}, LockCase{2, 0x03, false}, LockCase{3, 0x07, false}}) {
        Vok v;
        Machine& m = v.m();
        for (std::int32_t a = 0; a < 32; ++a) m.buffer.set(a, std::uint8_t(a));
        ASSERT_EQ(m.driver.programRange(m, 0, 15, 0), 0x1000);
        m.driver.lock(m, c.level);
        EXPECT_EQ(v.chip().lockBits(), c.bits) << c.level;
        EXPECT_EQ(m.driver.programRange(m, 16, 31, 16), 16) << c.level;
        EXPECT_EQ(v.chip().memory()[16], 0xFF) << c.level;
        EXPECT_EQ(m.driver.compareRange(m, 0, 15, 0), c.verifies ? 0x1000 : 0) << c.level;
        m.driver.readRange(m, 0, 15, 0x100);
        EXPECT_EQ(m.buffer.get(0x101), c.verifies ? 0x01 : 0xFF) << c.level;
        m.driver.eraseChip(m);
        EXPECT_EQ(m.driver.programRange(m, 0, 31, 0), 0x1000) << c.level;
        EXPECT_EQ(m.driver.compareRange(m, 0, 31, 0), 0x1000) << c.level;
        EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
    }
}

TEST(Family40Lock, AutoProgramLockPulsesBit1ThriceBit2TwiceBit3Once) {
    Vok v;
    v.m().driver.autoProgramLock(v.m());
    EXPECT_EQ(v.chip().lockBits(), 0x07);
    int pulses = 0;
    std::uint8_t previous = 0xFF;
    for (const auto& [latch, value] : v.writes()) {
        if (latch != 1) continue;
        if ((previous & 0x80) != 0 && (value & 0x80) == 0) ++pulses;
        previous = value;
    }
    EXPECT_EQ(pulses, 6);
    v.expectBoardLeftSafe("autoProgramLock");
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
}

}  // namespace
}  // namespace koro::test
