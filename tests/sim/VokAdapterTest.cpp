// The VOK adapter and its 40-pin chip, driven latch by latch: what the socket sees
// and what the read path shows.
#include <gtest/gtest.h>

#include "VokTestBoard.h"

namespace koro::test {
namespace {

struct ReadCase {
    const char* name;
    std::uint8_t latch1, latch3, latch4;
    std::uint8_t expected;
};

// Chip byte 5Ah at 0123h: read only with the socket powered, the access select on
// and P2.7 low in the read code data pattern.
TEST(VokAdapter, ReadPathShowsTheChipOnlyInReadMode) {
    const ReadCase cases[] = {
        {"read code data", 0xF7, 0x01, 0x3F, 0x5A},
        {"P2.7 high", 0xF7, 0x41, 0x3F, 0xFF},
        {"target off", 0xF7, 0x01, 0x7F, 0xFF},
        {"access select off", 0xF7, 0x21, 0x3F, 0xFF},
        {"P2.6 high (erase pattern)", 0xF2, 0x11, 0x3F, 0xFF},
        {"A12 set aliases on a 4 KB part", 0xF5, 0x01, 0x3F, 0x5A},
    };
    for (const auto& c : cases) {
        VokTestBoard b;
        b.chip().memory()[0x123] = 0x5A;
        b.set({{4, c.latch4}, {1, c.latch1}, {2, 0x23}, {3, c.latch3}});
        EXPECT_EQ(b.read(), c.expected) << c.name;
    }
}

struct SignatureCase {
    const char* chip;
    int volts;
    std::uint8_t type, programming;
};

TEST(VokAdapter, SignatureBytes) {
    for (auto c :
         {SignatureCase{"AT89C51", 5, 0x51, 0x05}, SignatureCase{"AT89C52", 12, 0x52, 0xFF},
          SignatureCase{"AT89C55", 5, 0x55, 0x05}, SignatureCase{"at89c55", 12, 0x55, 0xFF}}) {
        sim::SimOptions o;
        o.chip = c.chip;
        o.vppVolts = c.volts;
        VokTestBoard b(o);
        // Read signature: P2.6, P2.7, P3.6, P3.7 all low.
        b.set({{4, 0x3F}, {1, 0xF2}, {3, 0x00}});
        const std::uint8_t expected[] = {0x1E, c.type, c.programming};
        for (std::uint8_t a = 0x30; a <= 0x32; ++a) {
            b.set({{2, a}});
            EXPECT_EQ(b.read(), expected[a - 0x30]) << c.chip << " " << int(a);
        }
    }
}

TEST(VokAdapter, ProgrammingNeedsVppDataDriveAndAPulse) {
    sim::SimOptions twelve;
    twelve.vppVolts = 12;
    {
        VokTestBoard b(twelve);
        b.programAt(0x0042, 0x3C);
        b.waitMs(1);
        EXPECT_EQ(b.readAt(0x0042), 0x3C);
        EXPECT_TRUE(b.violations().empty()) << b.violations().summary();
    }
    {
        VokTestBoard b(twelve);
        b.programAt(0x0042, 0x3C, 1000, false);  // EA held high: a 12 V part ignores the pulse
        b.waitMs(1);
        EXPECT_EQ(b.readAt(0x0042), 0xFF);
    }
    {
        VokTestBoard b;  // a 5 V part programs with EA high
        b.programAt(0x0042, 0x3C, 1000, false);
        b.waitMs(1);
        EXPECT_EQ(b.readAt(0x0042), 0x3C);
    }
    {
        VokTestBoard b(twelve);
        b.programAt(0x0042, 0x3C, 1000, true, false);  // data port floats high
        b.waitMs(1);
        EXPECT_EQ(b.readAt(0x0042), 0xFF);
    }
    {
        VokTestBoard b(twelve);  // everything set up, but PROG never goes low
        b.set({{4, 0x3F}, {1, 0xF7}, {2, 0x42}, {3, 0x40}, {5, 0x3C}, {4, 0x37}, {1, 0xB7}});
        b.waitMs(2);
        b.set({{1, 0xF7}, {4, 0x3F}});
        EXPECT_EQ(b.readAt(0x0042), 0xFF);
    }
}

TEST(VokAdapter, ProgrammingOnlyClearsBits) {
    VokTestBoard b;
    b.programAt(0x1ABC & 0x0FFF, 0xF0);
    b.waitMs(1);
    b.programAt(0x1ABC & 0x0FFF, 0x0F);
    b.waitMs(1);
    EXPECT_EQ(b.readAt(0x0ABC), 0x00);
}

TEST(VokAdapter, DataPollingGivesBit7InvertedWhileTheWriteRuns) {
    VokTestBoard b;
    b.programAt(0x0010, 0x25);
    EXPECT_EQ(b.readAt(0x0010), 0xA5);
    b.waitUs(400);
    EXPECT_EQ(b.readAt(0x0010), 0x25);
}

TEST(VokAdapter, A12ReachesAn8KPartAndA13NeverReachesTheSocket) {
    sim::SimOptions o;
    o.chip = "AT89C55";
    VokTestBoard b(o);
    b.programAt(0x1005, 0x42);
    b.waitMs(1);
    EXPECT_EQ(b.chip().memory()[0x1005], 0x42);
    EXPECT_EQ(b.chip().memory()[0x0005], 0xFF);
    // Every combination of the address latches stays below 2000h.
    std::uint32_t highest = 0;
    for (int l1 : {0xF5, 0xF7}) {
        for (int l3 = 0; l3 < 256; ++l3) {
            sim::BoardPins pins;
            pins.latch = {0, std::uint8_t(l1), 0xFF, std::uint8_t(l3), 0x3F, 0xFF};
            highest = std::max(highest, sim::vokSocketPins(pins).address);
        }
    }
    EXPECT_EQ(highest, 0x1FFFu);
}

TEST(VokAdapter, EraseNeedsA10msPulseAndClearsLockBits) {
    VokTestBoard b;
    b.chip().memory()[7] = 0x00;
    b.chip().setLockBits(0x07);
    // Chip erase: P2.6 high, P2.7, P3.6, P3.7 low; VPP on; PROG low.
    b.set({{4, 0x3F}, {1, 0xF2}, {3, 0x10}, {1, 0xB2}, {1, 0x32}});
    b.waitMs(5);
    b.set({{1, 0xB2}});
    EXPECT_EQ(b.chip().memory()[7], 0x00);
    b.set({{1, 0x32}});
    b.waitMs(10);
    b.set({{1, 0xB2}, {1, 0xF2}});
    EXPECT_EQ(b.chip().memory()[7], 0xFF);
    EXPECT_EQ(b.chip().lockBits(), 0);
    EXPECT_TRUE(b.violations().empty()) << b.violations().summary();
}

TEST(VokAdapter, LockBitsStopProgrammingThenVerification) {
    VokTestBoard b;
    b.chip().memory()[0x20] = 0x11;
    // Write lock bit 1: P2.6, P2.7, P3.6, P3.7 high.
    b.set({{4, 0x3F}, {1, 0xF7}, {3, 0x50}, {1, 0xB7}, {1, 0x37}, {1, 0xB7}, {1, 0xF7}});
    EXPECT_EQ(b.chip().lockBits(), 0x01);
    b.programAt(0x0021, 0x22);
    b.waitMs(1);
    EXPECT_EQ(b.readAt(0x0021), 0xFF);
    EXPECT_EQ(b.readAt(0x0020), 0x11);
    // Write lock bit 2: P2.6, P2.7 high, P3.6, P3.7 low.
    b.set({{1, 0xF2}, {3, 0x50}, {1, 0xB2}, {1, 0x32}, {1, 0xB2}, {1, 0xF2}});
    EXPECT_EQ(b.chip().lockBits(), 0x03);
    EXPECT_EQ(b.readAt(0x0020), 0xFF);
    // The signature stays readable.
    b.set({{1, 0xF2}, {2, 0x30}, {3, 0x00}});
    EXPECT_EQ(b.read(), 0x1E);
}

TEST(VokAdapter, FaultsSlowByteAndStuckBit) {
    sim::SimOptions o;
    o.slowBytes.push_back({0x0100, 3});
    o.stuckBits.push_back({0x0200, 2});
    VokTestBoard b(o);
    for (int pulse = 1; pulse <= 3; ++pulse) {
        b.programAt(0x0100, 0x00);
        b.waitMs(1);
        EXPECT_EQ(b.readAt(0x0100), pulse < 3 ? 0xFF : 0x00) << pulse;
    }
    b.programAt(0x0200, 0x00);
    b.waitMs(1);
    EXPECT_EQ(b.readAt(0x0200), 0x04);
}

TEST(VokAdapter, MissingChipAdapterOrBoard) {
    sim::SimOptions noChip;
    noChip.noChip = true;
    VokTestBoard empty(noChip);
    EXPECT_EQ(empty.simulation().chip(), nullptr);
    EXPECT_EQ(empty.readAt(0x0000), 0xFF);

    sim::SimOptions noAdapter;
    noAdapter.noAdapter = true;
    VokTestBoard bare(noAdapter);
    EXPECT_EQ(bare.readAt(0x0000), 0xFF);

    sim::SimOptions noBoard;
    noBoard.noBoard = true;
    VokTestBoard nothing(noBoard);
    EXPECT_EQ(nothing.simulation().board(), nullptr);
    // Every status line floats high; BUSY reads inverted.
    EXPECT_EQ(nothing.readAt(0x0000), 0x77);
}

}  // namespace
}  // namespace koro::test
