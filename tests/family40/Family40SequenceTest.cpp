// Latch writes of the short routines, exactly as the board receives them, from the
// start-up latches (latch 1 F7h, latch 3 77h, latch 4 7Fh).
#include <gtest/gtest.h>

#include "Family40Fixture.h"
#include "adapter/Bus.h"
#include "family40/Pins40.h"
#include "family40/Routines40.h"

namespace koro::test {
namespace {

using namespace family40;
using Writes = std::vector<std::pair<int, std::uint8_t>>;

// A byte from the socket arrives as two nibbles through the status port, base + 1, so the result
// is twice the number of bytes read.
int statusReads(const RegisterLog& log) {
    int n = 0;
    for (const auto& a : log.accesses()) n += (!a.isWrite && a.port == 0x379) ? 1 : 0;
    return n;
}

TEST(Family40Sequence, ReadSignature) {
    for (int volts : {5, 12}) {
        Vok v(chipOptions("AT89C51", volts));
        EXPECT_EQ(readSignature(v.m()), volts);
        // Both voltages give the same writes; only the bytes read differ. setAddress clears P2.6
        // and P2.7 for these low addresses, which does no harm because mode 7 holds both low
        // anyway. Latch 1 ends at F2h, so P3.6 and P3.7 stay low afterwards and the next routine
        // has to set its own mode.
        EXPECT_EQ(v.writes(), (Writes{{3, 0x57},
                                      {4, 0x3F},
                                      {4, 0x3F},
                                      {1, 0xF2},
                                      {3, 0x07},
                                      {1, 0xF2},
                                      {1, 0xF2},
                                      {2, 0x30},
                                      {3, 0x00},
                                      {2, 0x31},
                                      {3, 0x00},
                                      {2, 0x32},
                                      {3, 0x00},
                                      {3, 0x20},
                                      {4, 0x7F}}));
        EXPECT_EQ(statusReads(v.rig.log), 6);  // three bytes, two nibbles each
        EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
    }
}

TEST(Family40Sequence, SignatureOfAnEmptySocketMeans12Volts) {
    sim::SimOptions o;
    o.noChip = true;
    Vok v(o);
    // An empty socket gives the same answer as a 12-volt chip, so 12 is no proof that a chip is
    // present.
    EXPECT_EQ(readSignature(v.m()), 12);
}

TEST(Family40Sequence, LockChipLevel5PulsesBits1To3InOrder) {
    Vok v;
    lockChip(v.m(), 5);
    // VPP comes on once, before the first mode, and goes off only after the third pulse. A pulse
    // is bit 7 of latch 1 going low and back: B7h, 37h, B7h. Latch 3 keeps bit 5 low (access
    // select on) until the closing 37h, which is 17h with that bit set again.
    EXPECT_EQ(v.writes(), (Writes{{3, 0x57},
                                  {4, 0x3F},
                                  {1, 0xF7},
                                  {1, 0xB7},  // bracket, VPP on
                                  {1, 0xB7},
                                  {3, 0x57},
                                  {1, 0x37},
                                  {1, 0xB7},  // mode 3, pulse
                                  {1, 0xB2},
                                  {3, 0x57},
                                  {1, 0x32},
                                  {1, 0xB2},  // mode 4, pulse
                                  {1, 0xB6},
                                  {3, 0x17},
                                  {1, 0x36},
                                  {1, 0xB6},  // mode 5, pulse
                                  {1, 0xF6},
                                  {3, 0x37},
                                  {4, 0x7F}}));
    EXPECT_EQ(v.chip().lockBits(), 0x07);
    EXPECT_GE(v.chip().lastPulseNs(), 5'000'000u);
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
    v.expectBoardLeftSafe("lockChip(5)");
}

TEST(Family40Sequence, LockChipOutsideLevels3To5OnlySwitchesTheVoltage) {
    Vok v;
    // Level 2 matches no lock step: latch 1 goes F7h, B7h, F7h with bit 7 high throughout, so VPP
    // comes and goes without a PROG pulse.
    lockChip(v.m(), 2);
    EXPECT_EQ(
        v.writes(),
        (Writes{{3, 0x57}, {4, 0x3F}, {1, 0xF7}, {1, 0xB7}, {1, 0xF7}, {3, 0x77}, {4, 0x7F}}));
    EXPECT_EQ(v.chip().lockBits(), 0);
}

TEST(Family40Sequence, EraseChip) {
    Vok v;
    // A programmed byte and two set lock bits give the erase something to clear; on a blank chip
    // the checks below would prove nothing.
    v.chip().memory()[0x123] = 0x00;
    v.chip().setLockBits(0x03);
    eraseChip(v.m());
    // Unlike in lockChip, the mode is set before VPP comes on: F2h and 17h select mode 6, B2h
    // switches VPP on, 32h starts the pulse and the next B2h ends it. F2h then drops VPP with the
    // mode levels still in place.
    EXPECT_EQ(v.writes(), (Writes{{3, 0x57},
                                  {4, 0x3F},
                                  {1, 0xF7},
                                  {1, 0xF2},
                                  {3, 0x17},
                                  {1, 0xB2},
                                  {1, 0x32},
                                  {1, 0xB2},
                                  {1, 0xF2},
                                  {3, 0x37},
                                  {4, 0x7F}}));
    EXPECT_EQ(v.chip().memory()[0x123], 0xFF);
    EXPECT_EQ(v.chip().lockBits(), 0);
    EXPECT_GE(v.chip().lastPulseNs(), 10'000'000u);
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
    v.expectBoardLeftSafe("eraseChip");
}

TEST(Family40Sequence, ProgramByteAtItsAddress) {
    Vok v(chipOptions("AT89C51", 12));
    auto& m = v.m();
    // programByte sends no address and switches on neither the target nor VPP, so its caller has
    // to do that first, as these four calls do.
    enableTarget(m);
    family40::switchVpp(m, 1);
    family40::setAccessSelect(m, true);
    family40::setAddress(m, 0x0042);
    v.rig.log.clear();
    // The data drive goes off (latch 4, 3Fh) before P2.7 goes low for the read-back; otherwise the
    // adapter and the chip would both drive the data lines.
    EXPECT_TRUE(programByte(m, 0x5A, 3));
    // Mode 0, the data latch, data drive, a 3 ms pulse, VPP off, data drive off, then
    // the first read 1 ms later with P2.7 low.
    EXPECT_EQ(v.writes(), (Writes{{1, 0xB7},
                                  {3, 0x40},
                                  {5, 0x5A},
                                  {4, 0x37},
                                  {1, 0x37},
                                  {1, 0xB7},
                                  {1, 0xF7},
                                  {4, 0x3F},
                                  {3, 0x00},
                                  {3, 0x40}}));
    EXPECT_EQ(v.chip().memory()[0x42], 0x5A);
    EXPECT_GE(v.chip().lastPulseNs(), 3'000'000u);
    EXPECT_LT(v.chip().lastPulseNs(), 3'100'000u);
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
}

TEST(Family40Sequence, ReadRangeBracketsAndRaisesA12) {
    Vok v(chipOptions("AT89C52"));
    v.chip().memory()[0x1FFF] = 0x3C;
    readRange(v.m(), 0x1FFF, 0x1FFF, 0x10);
    EXPECT_EQ(v.m().buffer.get(0x10), 0x3C);
    // Address 1FFFh takes latch 1 to F5h, and the F7h after the read raises the A12 line again, so
    // a later address below 1000h does not inherit it. Each read is P2.7 low and then high, 0Fh
    // and 4Fh; 6Fh adds bit 5, access select off.
    EXPECT_EQ(v.writes(), (Writes{{4, 0x7F},
                                  {3, 0x57},
                                  {4, 0x7F},  // VCC 5, access on, VPP 12
                                  {1, 0xF7},
                                  {1, 0xF7},
                                  {3, 0x07},
                                  {1, 0xF7},  // VPP off, mode 1, PROG
                                  {4, 0x7F},
                                  {4, 0x3F},  // data drive off, target
                                  {2, 0xFF},
                                  {3, 0x0F},
                                  {1, 0xF5},  // address 1FFFh
                                  {3, 0x0F},
                                  {3, 0x4F},  // P2.7 low, read, high
                                  {1, 0xF7},
                                  {3, 0x6F},
                                  {4, 0x7F}}));
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
    v.expectBoardLeftSafe("readRange");
}

}  // namespace
}  // namespace koro::test
