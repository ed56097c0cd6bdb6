// Leaving the board: releaseAdapter's three latch-4 writes in their order, and the
// safe end after a stop in the middle of a chip routine, which takes the programming
// voltage off before the target.
#include <gtest/gtest.h>

#include "adapter/Bus.h"
#include "family20/Pins20.h"
#include "family20/Socket20.h"
#include "family40/Family40Fixture.h"
#include "family40/Pins40.h"
#include "shell/Program.h"

namespace koro::test {
namespace {

using Writes = std::vector<std::pair<int, std::uint8_t>>;

// From a latch 4 with bits 2, 3 and 6 all clear, each write shows which bit it set.
TEST(ReleaseAdapter, BitTwoThenSixThenThree) {
    Socket20 s;
    Machine& m = s.m();
    enableTarget(m);
    enableDataDrive(m);
    ASSERT_EQ(m.state.latchShadow[4], 0x33);
    s.rig.log.clear();
    releaseAdapter(m);
    EXPECT_EQ(s.valuesOf(4), (std::vector<std::uint8_t>{0x37, 0x77, 0x7F}));
    EXPECT_EQ(s.latchWrites().size(), 3u);
}

TEST(LeaveBoardSafe, VokTakesEaVppOffFirst) {
    Vok v(chipOptions("AT89C51", 12));
    Machine& m = v.m();
    enableTarget(m);
    family40::setAccessSelect(m, true);
    family40::switchVpp(m, 1);
    v.rig.log.clear();
    leaveBoardSafe(m);
    EXPECT_EQ(v.writes(), (Writes{{1, 0xF7}, {4, 0x3F}, {4, 0x7F}, {4, 0x7F}}));
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
}

TEST(LeaveBoardSafe, AStopDuringAByteWriteCutsTheDataDriveBeforeThePower) {
    Vok v(chipOptions("AT89C51", 12));
    Machine& m = v.m();
    enableTarget(m);
    family40::setAccessSelect(m, true);
    family40::setChipMode(m, 0);
    family40::switchVpp(m, 1);
    writeLatch(m, 5, 0x5A);
    enableDataDrive(m);
    v.rig.log.clear();
    leaveBoardSafe(m);
    // VPP off, data drive off (bit 3), then Quit's bit 2, bit 6, bit 3.
    EXPECT_EQ(v.writes(), (Writes{{1, 0xF7}, {4, 0x3F}, {4, 0x3F}, {4, 0x7F}, {4, 0x7F}}));
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
}

TEST(LeaveBoardSafe, MurTakesTwelveVoltsOffRstFirst) {
    Socket20 s;
    Machine& m = s.m();
    family20::beginChipAccess(m, 0, family20::writeCodePattern);
    family20::setRstVpp(m, 12);
    s.rig.log.clear();
    leaveBoardSafe(m);
    EXPECT_EQ(s.valuesOf(4), (std::vector<std::uint8_t>{0x3B, 0x3F, 0x7F, 0x7F}));
    EXPECT_EQ(s.latchWrites().size(), 4u);
    s.expectNoViolations();
}

}  // namespace
}  // namespace koro::test
