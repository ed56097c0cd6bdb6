// Whole-chip work through the 20-pin driver on the simulated MUR board, checked
// against the chip model's memory and lock bits, with no illegal pin state.
#include <gtest/gtest.h>

#include <algorithm>

#include "family20/Socket20.h"

namespace koro::test {
namespace {

class WholeChip : public ::testing::TestWithParam<const char*> {};

bool chipEqualsBuffer(Socket20& s) {
    const auto mem = s.chip().memory();
    for (std::size_t a = 0; a < mem.size(); ++a) {
        if (mem[a] != s.m().buffer.get(std::int64_t(a))) return false;
    }
    return true;
}

TEST_P(WholeChip, BlankProgramVerifyReadCompareLockErase) {
    sim::SimOptions so;
    so.chip = GetParam();
    Socket20 s(so);
    ChipDriver& d = s.m().driver;
    const std::int32_t limit = s.m().state.deviceLimit;
    const std::int32_t none = limit + 1;
    ASSERT_EQ(s.chip().memory().size(), std::size_t(limit + 1));

    std::int32_t address = -7;
    EXPECT_TRUE(d.blankCheck(s.m(), address, limit));
    EXPECT_EQ(address, none);
    EXPECT_EQ(s.blocks(), limit == 0x7FF ? 16 : 8);

    s.fillBuffer(3);
    s.m().buffer.set(0x20, 0xFF);  // an erased byte gets no pulse
    const auto toProgram =
        std::count_if(s.m().buffer.bytes().begin(), s.m().buffer.bytes().begin() + limit + 1,
                      [](std::uint8_t b) { return b != 0xFF; });
    EXPECT_EQ(d.programRange(s.m(), 0, limit, 0), none);
    EXPECT_TRUE(chipEqualsBuffer(s));
    EXPECT_EQ(s.chip().programPulses(), std::uint64_t(toProgram));
    EXPECT_EQ(d.compareRange(s.m(), 0, limit, 0), none);

    // Read into a cleared buffer gives the chip's bytes back in address order.
    const std::vector<std::uint8_t> programmed(s.m().buffer.bytes().begin(),
                                               s.m().buffer.bytes().end());
    std::fill(s.m().buffer.bytes().begin(), s.m().buffer.bytes().end(), std::uint8_t(0));
    d.readRange(s.m(), 0, limit, 0);
    EXPECT_TRUE(chipEqualsBuffer(s));

    s.m().buffer.set(0x10, std::uint8_t(s.m().buffer.get(0x10) ^ 0x01));
    EXPECT_EQ(d.compareRange(s.m(), 0, limit, 0), 0x10);
    s.m().buffer.set(0x10, programmed[0x10]);

    EXPECT_FALSE(d.blankCheck(s.m(), address, limit));
    EXPECT_EQ(address, 1);  // byte 0 is programmed

    // Lock level 2: lock bit 1 and then lock bit 2; the chip no longer reads back.
    d.lock(s.m(), 2);
    EXPECT_TRUE(s.chip().lockBit1());
    EXPECT_TRUE(s.chip().lockBit2());
    EXPECT_TRUE(chipEqualsBuffer(s));
    EXPECT_EQ(d.compareRange(s.m(), 0, limit, 0), 0);

    d.eraseChip(s.m());
    EXPECT_TRUE(std::all_of(s.chip().memory().begin(), s.chip().memory().end(),
                            [](auto b) { return b == 0xFF; }));
    EXPECT_FALSE(s.chip().lockBit1());
    EXPECT_FALSE(s.chip().lockBit2());
    EXPECT_TRUE(d.blankCheck(s.m(), address, limit));

    // Auto Program's lock step is lock level 2 as well.
    d.autoProgramLock(s.m());
    EXPECT_TRUE(s.chip().lockBit1() && s.chip().lockBit2());
    s.expectNoViolations();
    EXPECT_EQ(s.rig.port.strayAccesses(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Chips, WholeChip, ::testing::Values("AT89C2051", "AT89C1051"));

TEST(WholeChip, LockBitOneStopsProgrammingButNotReading) {
    Socket20 s;
    ChipDriver& d = s.m().driver;
    s.m().buffer.set(0, 0x12);
    ASSERT_EQ(d.programRange(s.m(), 0, 0, 0), s.m().noResult());
    d.lock(s.m(), 1);
    EXPECT_TRUE(s.chip().lockBit1());
    EXPECT_FALSE(s.chip().lockBit2());
    EXPECT_EQ(s.progPulses(), 2);  // the byte and lock bit 1 only
    s.m().buffer.set(1, 0x34);
    EXPECT_EQ(d.programRange(s.m(), 0, 1, 0), 1);  // byte 0 already holds; byte 1 does not program
    EXPECT_EQ(s.chip().memory()[1], 0xFF);
    EXPECT_EQ(d.compareRange(s.m(), 0, 0, 0), s.m().noResult());
    s.expectNoViolations();
}

TEST(WholeChip, ProgrammingOnlyClearsBits) {
    Socket20 s;
    s.chip().memory()[0] = 0x0F;
    s.m().buffer.set(0, 0xF0);
    EXPECT_EQ(s.m().driver.programRange(s.m(), 0, 0, 0), 0);
    EXPECT_EQ(s.chip().memory()[0], 0x00);
    s.expectNoViolations();
}

TEST(WholeChip, RunsFromTheChipImageOfAnotherRun) {
    Socket20 s;
    for (std::size_t a = 0; a < s.chip().memory().size(); ++a)
        s.chip().memory()[a] = std::uint8_t(a ^ 0x5A);
    s.m().driver.readRange(s.m(), 0, 0x7FF, 0);
    EXPECT_TRUE(chipEqualsBuffer(s));
    EXPECT_EQ(s.m().driver.compareRange(s.m(), 0x100, 0x1FF, 0x100), s.m().noResult());
    s.expectNoViolations();
}

}  // namespace
}  // namespace koro::test
