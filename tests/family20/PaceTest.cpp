// The pace of the 20-pin routines: when the progress bar draws its blocks against the
// bytes read, the waits of a byte write and its polls, the latch writes that follow
// the opening of each range routine, and the order of the two lock bits.
#include <gtest/gtest.h>

#include <map>

#include "family20/Pins20.h"
#include "family20/Routines20.h"
#include "family20/Socket20.h"
#include "sim/MurAdapter.h"

namespace koro::test {
namespace {

namespace f20 = family20;

// Stands between the board and the MUR adapter; at each code read it notes how many
// progress blocks the screen shows, by the chip's address counter.
class Spy final : public sim::Adapter {
public:
    explicit Spy(Socket20& s)
        : s_(s), inner_(f20::expectedAdapterId, s.simulation().chip(), s.violations()) {
        s.rig.board().plug(this);
    }
    ~Spy() override { s_.rig.board().plug(nullptr); }

    void latchWritten(const sim::BoardPins& pins, int latch, std::uint64_t nowNs) override {
        inner_.latchWritten(pins, latch, nowNs);
    }
    std::uint8_t readPath(const sim::BoardPins& pins, std::uint64_t nowNs) override {
        const bool highNibble = (s_.rig.board().controlRegister() & 0x04) == 0;
        const auto socket = sim::MurAdapter::socketPins(pins);
        if (highNibble && sim::modeOf(socket) == sim::Chip20Mode::readCode) {
            blocksAt[s_.chip().addressCounter()] = s_.blocks();
        }
        return inner_.readPath(pins, nowNs);
    }

    std::map<std::uint32_t, int> blocksAt;

private:
    Socket20& s_;
    sim::MurAdapter inner_;
};

struct BarCase {
    const char* name;
    int routine;  // 0 readRange, 1 compareRange, 2 programRange
    std::int32_t first, last, bufferIndex;
    std::vector<std::pair<std::uint32_t, int>> blocksAtRead;  // address, blocks shown
    int blocksAtEnd;
    friend void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }
};

class ProgressPace : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressPace, BlocksAgainstTheBytesRead) {
    const BarCase& c = GetParam();
    Socket20 s;
    Machine& m = s.m();
    for (std::int32_t i = 0; i <= m.bufferLast(); ++i) m.buffer.set(i, c.routine == 2 ? 0 : 0xFF);
    Spy spy(s);
    switch (c.routine) {
        case 0:
            f20::readRange(m, c.first, c.last, c.bufferIndex);
            break;
        case 1:
            EXPECT_EQ(f20::compareRange(m, c.first, c.last, c.bufferIndex), m.noResult());
            break;
        default:
            EXPECT_EQ(f20::programRange(m, c.first, c.last, c.bufferIndex), m.noResult());
            break;
    }
    for (const auto& [a, blocks] : c.blocksAtRead) {
        ASSERT_TRUE(spy.blocksAt.count(a)) << "address " << a << " was not read";
        EXPECT_EQ(spy.blocksAt[a], blocks) << "blocks when address " << a << " was read";
    }
    EXPECT_EQ(s.blocks(), c.blocksAtEnd);
    s.expectNoViolations();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressPace,
    ::testing::Values(
        // 30 bytes: n = 32 >> 4 = 2; one more, then a block once the count passes 2.
        BarCase{"ReadRange30", 0, 0, 29, 0, {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {29, 9}}, 15},
        // n = 2; a block when the count is past 2, then one more: steps 4, 7, 10 ...
        BarCase{
            "CompareRange30", 1, 0, 29, 0, {{0, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {29, 9}}, 15},
        // n = 30 >> 4 = 1, not rounded up: a block every second byte.
        BarCase{
            "ProgramRange30", 2, 0, 29, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {29, 14}}, 16},
        // 2048 bytes asked, 256 left in the buffer: n = 2050 >> 4 = 128.
        BarCase{
            "ReadRangeCutByTheBuffer", 0, 0, 0x7FF, 0x700, {{128, 0}, {129, 1}, {255, 1}}, 15}));

// The last pass of a read cut short by the buffer still steps the address counter.
TEST(ReadRangePace, OnePulseForEveryByteRead) {
    Socket20 s;
    f20::readRange(s.m(), 0, 0x7FF, 0x700);
    EXPECT_EQ(s.reads(), 256);
    EXPECT_EQ(s.xtalPulses(), 256);
}

// What each range routine writes right after beginChipAccess.
TEST(RangeOpening, LatchWritesAfterBeginChipAccess) {
    struct Case {
        const char* name;
        std::uint8_t pattern;
        void (*run)(Machine&);
        std::vector<BusEvent> after;
    };
    const std::vector<Case> cases{
        {"readRange",
         f20::readCodePattern,
         [](Machine& m) { f20::readRange(m, 0, 0, 0); },
         // PROG high, RST at 5 V (latch 4 bit 0, then latch 1 bit 3).
         {latchWrite(2, 0xCF), latchWrite(4, 0x3B), latchWrite(1, 0x7C)}},
        {"programRange",
         f20::writeCodePattern,
         [](Machine& m) { f20::programRange(m, 0, 0, 0); },
         // PROG high, P3.4 high.
         {latchWrite(2, 0xEF), latchWrite(2, 0xEF)}},
        {"compareRange",
         f20::readCodePattern,
         [](Machine& m) { f20::compareRange(m, 0, 0, 0); },
         // Straight to the first byte read: P3.4 low.
         {latchWrite(2, 0xCF)}},
    };
    for (const Case& c : cases) {
        Socket20 opening;
        f20::beginChipAccess(opening.m(), 0, c.pattern);
        const auto begin = opening.latchWrites();
        Socket20 s;
        s.m().buffer.set(0, 0xFF);
        c.run(s.m());
        const auto w = s.latchWrites();
        ASSERT_GE(w.size(), begin.size() + c.after.size()) << c.name;
        EXPECT_EQ(std::vector<BusEvent>(w.begin(), w.begin() + std::ptrdiff_t(begin.size())), begin)
            << c.name;
        EXPECT_EQ(std::vector<BusEvent>(w.begin() + std::ptrdiff_t(begin.size()),
                                        w.begin() + std::ptrdiff_t(begin.size() + c.after.size())),
                  c.after)
            << c.name;
        s.expectNoViolations();
    }
}

// The first read 1 ms after RST is back at 5 V, then a poll every 2 ms.
TEST(ProgramBytePace, SettleThenPollEveryTwoMilliseconds) {
    sim::SimOptions so;
    so.stuckBits.push_back({0, 7});
    Socket20 s(so);
    f20::beginChipAccess(s.m(), 0, f20::writeCodePattern);
    s.rig.log.clear();
    EXPECT_FALSE(f20::programByte(s.m(), 0x12));
    const auto e = s.events();
    std::vector<std::uint64_t> reads;
    std::uint64_t rstBack = 0;
    for (const auto& x : e) {
        if (x.kind == BusEvent::read) reads.push_back(x.timeNs);
        // RST back to 5 V: latch 1 with bit 3 set after latch 4 got bit 0 again.
        if (reads.empty() && x.kind == BusEvent::latch && x.latchNumber == 1) rstBack = x.timeNs;
    }
    ASSERT_EQ(reads.size(), 200u);
    EXPECT_GE(reads[0] - rstBack, 1'000'000u);
    EXPECT_LT(reads[0] - rstBack, 1'100'000u);
    for (std::size_t i = 1; i < reads.size(); ++i) {
        EXPECT_GE(reads[i] - reads[i - 1], 2'000'000u) << "poll " << i;
        EXPECT_LT(reads[i] - reads[i - 1], 2'100'000u) << "poll " << i;
    }
}

// Lock level 2 programs lock bit 1 first, then lock bit 2: the mode pins at each
// PROG pulse (latch 2 with bit 3 low).
TEST(LockOrder, BitOneThenBitTwo) {
    Socket20 s;
    s.m().driver.lock(s.m(), 2);
    std::vector<std::uint8_t> atPulse;
    for (std::uint8_t v : s.valuesOf(2)) {
        if ((v & 0x08) == 0) atPulse.push_back(v);
    }
    EXPECT_EQ(atPulse, (std::vector<std::uint8_t>{0xF7, 0x37}));
    EXPECT_TRUE(s.chip().lockBit1());
    EXPECT_TRUE(s.chip().lockBit2());
    s.expectNoViolations();
}

}  // namespace
}  // namespace koro::test
