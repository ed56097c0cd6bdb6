// The fixed waits of the 40-pin routines on the virtual clock, the verify reads of a
// programmed byte and the latch writes of a retry with a wider pulse.
#include <gtest/gtest.h>

#include "Family40Fixture.h"
#include "VokSpy.h"
#include "adapter/Bus.h"
#include "family40/Pins40.h"
#include "family40/Routines40.h"

namespace koro::test {
namespace {

using namespace family40;
using Writes = std::vector<std::pair<int, std::uint8_t>>;

// Time of every latch write, in order, decoded from the register log.
struct TimedWrite {
    int latch;
    std::uint8_t value;
    std::uint64_t timeNs;
};

std::vector<TimedWrite> timedWrites(const RegisterLog& log) {
    std::vector<TimedWrite> out;
    const auto plain = latchWrites(log);
    std::uint8_t control = 0;
    std::size_t next = 0;
    for (const auto& a : log.accesses()) {
        if (!a.isWrite || a.port != 0x37A) continue;
        const bool rising = (control & 4) == 0 && (a.value & 4) != 0;
        control = a.value;
        if (rising && (a.value & 0x0B) != 0 && next < plain.size()) {
            out.push_back({plain[next].first, plain[next].second, a.timeNs});
            ++next;
        }
    }
    return out;
}

std::vector<std::uint64_t> statusReadTimes(const RegisterLog& log) {
    std::vector<std::uint64_t> out;
    for (const auto& a : log.accesses()) {
        if (!a.isWrite && a.port == 0x379) out.push_back(a.timeNs);
    }
    return out;
}

TEST(Family40Waits, ReadRangeWaits5msAfterPoweringTheSocket) {
    Vok v;
    readRange(v.m(), 0, 0, 0);
    const auto w = timedWrites(v.rig.log);
    // enableTarget (latch 4 = 3Fh), then the first address byte on latch 2.
    std::size_t target = 0;
    while (target < w.size() && !(w[target].latch == 4 && w[target].value == 0x3F)) ++target;
    ASSERT_LT(target + 1, w.size());
    EXPECT_EQ(w[target + 1].latch, 2);
    const std::uint64_t gap = w[target + 1].timeNs - w[target].timeNs;
    EXPECT_GE(gap, 5'000'000u);
    EXPECT_LT(gap, 5'100'000u);
}

TEST(Family40Waits, ProgramRangeWaits100msAfterTheSignature) {
    Vok v;
    v.m().buffer.set(0, 0x12);
    EXPECT_EQ(programRange(v.m(), 0, 0, 0), v.m().noResult());
    const auto w = timedWrites(v.rig.log);
    // readSignature ends with the access select off and the target off (latch 4 7Fh).
    std::size_t end = 0;
    while (end < w.size() && !(w[end].latch == 4 && w[end].value == 0x7F)) ++end;
    ASSERT_LT(end + 1, w.size());
    const std::uint64_t gap = w[end + 1].timeNs - w[end].timeNs;
    EXPECT_GE(gap, 100'000'000u);
    EXPECT_LT(gap, 100'100'000u);
}

// Up to 20 reads of the programmed byte, the first 1 ms after the pulse and each
// further one 1 ms after the last.
TEST(Family40Verify, TwentyReadsOneMillisecondApart) {
    for (int late : {19, 20}) {
        Vok v;
        Machine& m = v.m();
        Spy spy(v);
        spy.lateReads = late;
        enableTarget(m);
        setAccessSelect(m, true);
        setAddress(m, 0x0010);
        v.rig.log.clear();
        spy.codeReads = 0;
        EXPECT_EQ(programByte(m, 0x3C, 1), late < 20) << late << " late reads";
        EXPECT_EQ(spy.codeReads, 20) << late << " late reads";
        const auto w = timedWrites(v.rig.log);
        const auto reads = statusReadTimes(v.rig.log);
        ASSERT_EQ(reads.size(), 40u);
        // The pulse ends with the latch-1 write after the one that took ALE/PROG low.
        std::size_t low = 0;
        while (low < w.size() && !(w[low].latch == 1 && (w[low].value & 0x80) == 0)) ++low;
        std::size_t high = low + 1;
        while (high < w.size() && w[high].latch != 1) ++high;
        ASSERT_LT(high, w.size());
        const std::uint64_t pulseEnd = w[high].timeNs;
        EXPECT_GE(reads[0] - pulseEnd, 1'000'000u);
        for (std::size_t i = 2; i < reads.size(); i += 2) {
            EXPECT_GE(reads[i] - reads[i - 2], 1'000'000u) << "read " << i / 2;
            EXPECT_LT(reads[i] - reads[i - 2], 1'100'000u) << "read " << i / 2;
        }
        EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
    }
}

// A byte that fails its first try: the width grows by 1 ms, the voltage goes on, the
// address goes out again, and the byte is written again.
TEST(Family40Verify, RetrySwitchesTheVoltageOnAndSetsTheAddressAgain) {
    auto o = chipOptions("AT89C51", 12);
    o.slowBytes.push_back({0x0000, 2});
    Vok v(o);
    Machine& m = v.m();
    m.buffer.set(0, 0x00);
    EXPECT_EQ(programRange(m, 0, 0, 0), m.noResult());
    const auto w = v.writes();
    std::vector<std::size_t> dataWrites;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i].first == 5) dataWrites.push_back(i);
    }
    ASSERT_EQ(dataWrites.size(), 2u);
    Writes between(w.begin() + std::ptrdiff_t(dataWrites[0]),
                   w.begin() + std::ptrdiff_t(dataWrites[1]) + 1);
    Writes expected{{5, 0x00}, {4, 0x37}, {1, 0x37}, {1, 0xB7}, {1, 0xF7}, {4, 0x3F}};
    for (int i = 0; i < 20; ++i) {
        expected.push_back({3, 0x00});  // P2.7 low, read, high
        expected.push_back({3, 0x40});
    }
    const Writes retry{{1, 0xB7}, {2, 0x00}, {3, 0x00},   // VPP on, address 0000h
                       {1, 0xB7}, {3, 0x40}, {5, 0x00}};  // mode 0, the data again
    expected.insert(expected.end(), retry.begin(), retry.end());
    EXPECT_EQ(between, expected);
    EXPECT_EQ(v.chip().memory()[0], 0x00);
    ASSERT_EQ(v.chip().pulsesSeen().size(), 2u);
    EXPECT_GE(v.chip().pulsesSeen()[1].widthNs, 2'000'000u);
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
}

// After each programmed byte latch 1 bit 1 (the inverted A12 line) goes up again;
// a byte left at FFh gets no such write.
TEST(Family40Verify, EachProgrammedByteRaisesA12Again) {
    Vok v(chipOptions("AT89C52"));
    Machine& m = v.m();
    m.buffer.set(0, 0x00);
    m.buffer.set(1, 0xFF);
    m.buffer.set(2, 0x00);
    EXPECT_EQ(programRange(m, 0x1000, 0x1002, 0), m.noResult());
    std::vector<std::uint8_t> latch1;
    bool loop = false;
    for (const auto& [n, value] : v.writes()) {
        if (n == 2 && value == 0x00) loop = true;  // 1000h goes out, after its VPP write
        if (loop && n == 1) latch1.push_back(value);
    }
    EXPECT_EQ(latch1, (std::vector<std::uint8_t>{
                          0xF5, 0xF5, 0x75, 0xF5, 0xF5,        // 1000h: A12, mode 0, pulse, VPP off
                          0xF7,                                // A12 line up again
                          0xF7, 0xF5,                          // 1001h (FFh): VPP off, A12
                          0xF5, 0xF5, 0xF5, 0x75, 0xF5, 0xF5,  // 1002h: VPP off first
                          0xF7,                                // up again
                          0xF7, 0xF7}));                       // the end: A12 up, VPP off
    EXPECT_EQ(v.chip().memory()[0x1000], 0x00);
    EXPECT_EQ(v.chip().memory()[0x1001], 0xFF);
    EXPECT_EQ(v.chip().memory()[0x1002], 0x00);
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
}

}  // namespace
}  // namespace koro::test
