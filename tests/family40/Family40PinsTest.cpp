/*
 * Exercises the lowest layer of the 40-pin driver, the routines that put an address, a mode or a
 * single signal on the socket. The tests compare the strobes decoded from the register log, as
 * pairs of latch number and value. Latches 1 and 3 mix address, mode and control bits, so the
 * routines build new values from latchShadow, and some tests seed that shadow to show which bits
 * survive. The mode table also follows the levels through the adapter's wiring to the mode the
 * chip decodes.
 */
#include <gtest/gtest.h>

#include "Family40Fixture.h"
#include "family40/Pins40.h"
#include "family40/Routines40.h"
#include "sim/VokAdapter.h"

namespace koro::test {
namespace {

using namespace family40;
using Writes = std::vector<std::pair<int, std::uint8_t>>;

TEST(Family40Pins, AddressWithBit12WritesThreeLatches) {
    Vok v;
    setAddress(v.m(), 0x1234);
    EXPECT_EQ(v.writes(), (Writes{{2, 0x34}, {3, 0x12}, {1, 0xF5}}));
    // Latch 2 now holds 34h but its shadow stays at FFh: setAddress does not record the low byte,
    // so it cannot be read back from there.
    EXPECT_EQ(v.m().state.latchShadow[2], 0xFF);
    EXPECT_EQ(v.m().state.latchShadow[3], 0x12);
}

TEST(Family40Pins, AddressBelow1000hClearsModeBitsAndLeavesLatch1) {
    Vok v;
    v.m().state.latchShadow[3] = 0x57;
    setAddress(v.m(), 0x0ABC);
    EXPECT_EQ(v.writes(), (Writes{{2, 0xBC}, {3, 0x0A}}));
}

TEST(Family40Pins, OnlyTheRoutinesRaiseTheA12LineAgain) {
    Vok v;
    setAddress(v.m(), 0x1000);
    setAddress(v.m(), 0x0800);
    // Bit 1 low means that A12 is one, and an address below 1000h leaves the bit alone. Until
    // raiseAddressLine12 is called the socket still sees 1800h here.
    EXPECT_EQ(v.rig.board().latch(1) & 0x02, 0);
    raiseAddressLine12(v.m());
    EXPECT_EQ(v.rig.board().latch(1), 0xF7);
}

TEST(Family40Pins, AddressBits13To15OnlyKeepShadowBits) {
    Vok v;
    v.m().state.latchShadow[3] = 0x57;  // P2.6 high, access select on, P2.7 high
    setAddress(v.m(), 0x7123);
    // A13 and A14 keep access select and P2.7 as they were; A12 keeps P2.6.
    EXPECT_EQ(v.rig.board().latch(3), 0x51);
    setAddress(v.m(), 0xE000);
    EXPECT_EQ(v.rig.board().latch(3), 0x40);
}

TEST(Family40Pins, ChipModeKeepsAddressBits) {
    Vok v;
    setAddress(v.m(), 0x0123);
    v.rig.log.clear();
    setChipMode(v.m(), chipMode::readCode);
    EXPECT_EQ(v.writes(), (Writes{{1, 0xF7}, {3, 0x01}}));
}

TEST(Family40Pins, ModeNumbersAbove7WriteNothing) {
    Vok v;
    setChipMode(v.m(), 9);
    setChipMode(v.m(), 255);
    EXPECT_TRUE(v.writes().empty());
}

// Latch 1 carries P3.6 in bit 2 and P3.7 in bit 0; latch 3 carries P2.6 in bit 4 and P2.7 in bit
// 6. Mode 5, for example, clears bit 0 of F7h (F6h) and bit 6 of 77h (37h).
struct ModeCase {
    std::uint8_t mode;
    std::uint8_t latch1, latch3;  // from the idle latches 0xF7 and 0x77
    bool p26, p27, p36, p37;
    sim::Chip40Mode chipMode;
};

// The pin levels each mode number puts on the socket, as the adapter wires them, and
// the programming mode the chip decodes from them.
TEST(Family40Pins, EveryModeSelectsItsChipMode) {
    using M = sim::Chip40Mode;
    const ModeCase cases[] = {
        {0, 0xF7, 0x67, 0, 1, 1, 1, M::writeCode},  {1, 0xF7, 0x27, 0, 0, 1, 1, M::readCode},
        {2, 0xF3, 0x67, 0, 1, 0, 1, M::none},       {3, 0xF7, 0x77, 1, 1, 1, 1, M::writeLock1},
        {4, 0xF2, 0x77, 1, 1, 0, 0, M::writeLock2}, {5, 0xF6, 0x37, 1, 0, 1, 0, M::writeLock3},
        {6, 0xF2, 0x37, 1, 0, 0, 0, M::chipErase},  {7, 0xF2, 0x27, 0, 0, 0, 0, M::readSignature},
    };
    for (const auto& c : cases) {
        Vok v;
        setChipMode(v.m(), c.mode);
        EXPECT_EQ(v.writes(), (Writes{{1, c.latch1}, {3, c.latch3}})) << "mode " << int(c.mode);
        const auto pins = sim::vokSocketPins(v.rig.board().pins());
        EXPECT_EQ(pins.p26, c.p26) << "mode " << int(c.mode);
        EXPECT_EQ(pins.p27, c.p27) << "mode " << int(c.mode);
        EXPECT_EQ(pins.p36, c.p36) << "mode " << int(c.mode);
        EXPECT_EQ(pins.p37, c.p37) << "mode " << int(c.mode);
        EXPECT_EQ(pins.mode(), c.chipMode) << "mode " << int(c.mode);
    }
}

TEST(Family40Pins, VppOnOnlyForExactlyOne) {
    for (int arg : {0, 2, 255}) {
        Vok v;
        // Seeded with bits 4 to 6 clear: switching off sets bits 4 and 6 (87h | 50h = D7h) and
        // leaves bit 5 as it was.
        v.m().state.latchShadow[1] = 0x87;
        switchVpp(v.m(), std::uint8_t(arg));
        EXPECT_EQ(v.writes(), (Writes{{1, 0xD7}})) << arg;
    }
    Vok v;
    switchVpp(v.m(), 1);
    EXPECT_EQ(v.writes(), (Writes{{1, 0xB7}}));
}

TEST(Family40Pins, SingleBitOperations) {
    Vok v;
    auto& m = v.m();
    setAccessSelect(m, true);
    setAccessSelect(m, false);
    setProg(m, false);
    setProg(m, true);
    setP27(m, false);
    setP27(m, true);
    EXPECT_EQ(v.writes(),
              (Writes{{3, 0x57}, {3, 0x77}, {1, 0x77}, {1, 0xF7}, {3, 0x37}, {3, 0x77}}));
}

}  // namespace
}  // namespace koro::test
