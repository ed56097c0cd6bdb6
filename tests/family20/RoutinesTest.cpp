// The 20-pin range routines at their edges: buffer bounds, progress bars, the
// programming poll, erase and lock pulses.
#include <gtest/gtest.h>

#include "family20/Pins20.h"
#include "family20/Routines20.h"
#include "family20/Socket20.h"

namespace koro::test {
namespace {

namespace f20 = family20;

// Writes straight into the simulated memory, with no pulses and nothing in the log. The factor 7
// is odd, so each run of 256 addresses holds every byte value once; address 0x10 gets 16 * 7 + 1 =
// 0x71.
void fillChip(Socket20& s) {
    for (std::size_t a = 0; a < s.chip().memory().size(); ++a)
        s.chip().memory()[a] = std::uint8_t(a * 7 + 1);
}

TEST(ReadRange, WholeChipInAddressOrderWithFifteenBlocks) {
    Socket20 s;
    fillChip(s);
    f20::readRange(s.m(), 0, 0x7FF, 0);
    for (std::int32_t a = 0; a <= 0x7FF; ++a)
        ASSERT_EQ(s.m().buffer.get(a), std::uint8_t(a * 7 + 1)) << a;
    EXPECT_EQ(s.reads(), 0x800);
    // With 2048 bytes, n is 2050 >> 4 = 128 and a block follows every 129 bytes, so the fifteenth
    // comes after 1935 bytes and the bar is full before the range ends.
    EXPECT_EQ(s.blocks(), 15);
    s.expectNoViolations();
}

TEST(ReadRange, StopsAtTheEndOfTheBuffer) {
    Socket20 s;
    fillChip(s);
    // Chip address and buffer index advance together from different starts. Index 0x700 receives
    // chip address 0 and index 0x7FF receives address 0xFF, which makes 256 reads.
    f20::readRange(s.m(), 0, 0x7FF, 0x700);
    EXPECT_EQ(s.reads(), 0x100);
    EXPECT_EQ(s.m().buffer.get(0x6FF), 0xFF);  // untouched
    for (std::int32_t i = 0x700; i <= 0x7FF; ++i)
        ASSERT_EQ(s.m().buffer.get(i), std::uint8_t((i - 0x700) * 7 + 1));
    // One eighth of the range was read, yet the bar is full: the missing blocks are drawn at the
    // end.
    EXPECT_EQ(s.blocks(), 15);
}

// A start buffer index outside the buffer (negative, or past its end) is refused:
// the chip is not touched and no buffer byte changes.
struct RefusedCase {
    // Also serves as the test name through the lambda below, so it has to be unique in the table
    // and made of letters, digits or underscores.
    const char* name;
    std::int32_t bufferIndex;
};

class RefusedBufferIndex : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedBufferIndex, NoChipAccessNoBufferChange) {
    Socket20 s;
    fillChip(s);
    s.fillBuffer(1);
    const std::vector<std::uint8_t> before(s.m().buffer.bytes().begin(),
                                           s.m().buffer.bytes().end());
    const std::int32_t index = GetParam().bufferIndex;
    f20::readRange(s.m(), 0, 0x7FF, index);
    // A refused call returns its own start address. The starts 4 and 6 differ from 0 and from each
    // other, so a constant return value could not pass both checks.
    EXPECT_EQ(f20::compareRange(s.m(), 4, 0x7FF, index), 4);
    EXPECT_EQ(f20::programRange(s.m(), 6, 0x7FF, index), 6);
    // An empty log means that not even the opening writes of beginChipAccess went out: the index
    // is checked before the chip is accessed.
    EXPECT_EQ(s.rig.log.count(), 0u);
    EXPECT_EQ(std::vector<std::uint8_t>(s.m().buffer.bytes().begin(), s.m().buffer.bytes().end()),
              before);
    EXPECT_EQ(s.chip().programPulses(), 0u);
}

// The buffer has indexes 0 to 0x7FF, so 0x800 is the first one past its end and -1 the last one
// before its start.
INSTANTIATE_TEST_SUITE_P(Table, RefusedBufferIndex,
                         ::testing::Values(RefusedCase{"MinusOne", -1},
                                           RefusedCase{"From8000h", -32768},
                                           RefusedCase{"PastTheEnd", 0x800},
                                           RefusedCase{"Far", 0x7FFF}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(CompareRange, StopsReadingAtTheFirstDifference) {
    Socket20 s;
    fillChip(s);
    for (std::int32_t a = 0; a <= 0x7FF; ++a)
        s.m().buffer.set(a, s.chip().memory()[std::size_t(a)]);
    // With no difference the result is 0x800, a value no chip address takes, so it cannot be
    // confused with a difference at some address.
    EXPECT_EQ(f20::compareRange(s.m(), 0, 0x7FF, 0), 0x800);
    s.rig.log.clear();
    // The chip holds 0x71 at this address, so 0x00 is certain to differ. Addresses 0 to 0x10 are
    // read, the differing one included, which makes 0x11 reads.
    s.m().buffer.set(0x10, 0x00);
    EXPECT_EQ(f20::compareRange(s.m(), 0, 0x7FF, 0), 0x10);
    EXPECT_EQ(s.reads(), 0x11);
    s.expectNoViolations();
}

TEST(CompareRange, EndsWhereTheBufferEnds) {
    Socket20 s;
    fillChip(s);
    for (std::int32_t i = 0x700; i <= 0x7FF; ++i)
        s.m().buffer.set(i, s.chip().memory()[std::size_t(i - 0x700)]);
    // The compare ends after chip address 0xFF, but the result is the same 0x800 as for a full
    // match; it does not tell where the reading stopped.
    EXPECT_EQ(f20::compareRange(s.m(), 0, 0x7FF, 0x700), 0x800);
    EXPECT_EQ(s.reads(), 0x100);  // never past buffer index 7FFh
    EXPECT_EQ(s.blocks(), 15);
}

// A buffer byte of 0xFF needs no programming, so it gets no pulse but still counts for the bar.
// This bar holds 16 blocks, one more than those of readRange and compareRange.
TEST(ProgramRange, ErasedBufferSendsNoPulse) {
    Socket20 s;
    EXPECT_EQ(f20::programRange(s.m(), 0, 0x7FF, 0), 0x800);
    EXPECT_EQ(s.progPulses(), 0);
    EXPECT_EQ(s.blocks(), 16);
}

TEST(ProgramRange, EmptyRangeStillDrawsSixteenBlocks) {
    Socket20 s;
    s.fillBuffer(2);
    // The last address lies below the first, so no byte is handled. The result is the one for
    // success, and the bar is filled as after a full range.
    EXPECT_EQ(f20::programRange(s.m(), 5, 4, 0), 0x800);
    EXPECT_EQ(s.progPulses(), 0);
    EXPECT_EQ(s.blocks(), 16);
    // The bar starts at column 15 of the row, yellow on light grey, cursor hidden.
    EXPECT_EQ(s.rig.video.charAt(16, 5), 178);  // window column 15
    EXPECT_EQ(s.rig.attr(16, 5), 0x7E);
    EXPECT_EQ(s.rig.video.charAt(15, 5), ' ');
}

TEST(ProgramRange, FailingByteEndsTheRangeEvenUpTo7FFFh) {
    sim::SimOptions so;
    // The pair is address and bit: bit 0 of address 5 cannot be cleared. The 0xFE set below needs
    // exactly that bit at 0, so the byte fails whatever fillBuffer put there.
    so.stuckBits.push_back({5, 0});
    Socket20 s(so);
    s.fillBuffer(4);
    s.m().buffer.set(5, 0xFE);
    EXPECT_EQ(f20::programRange(s.m(), 0, 0x7FFF, 0), 5);
    for (std::size_t a = 0; a < 5; ++a)
        EXPECT_EQ(s.chip().memory()[a], s.m().buffer.get(std::int64_t(a)));
    EXPECT_EQ(s.chip().memory()[6], 0xFF);  // the rest stays unprogrammed
    // One pulse for each of the addresses 0 to 5, the failing one included. The count relies on
    // the buffer holding no 0xFF there, since such a byte gets no pulse.
    EXPECT_EQ(s.progPulses(), 6);
    EXPECT_EQ(s.blocks(), 16);
    s.expectNoViolations();
}

TEST(ProgramRange, EndsWhereTheBufferEnds) {
    // Address and index both start at 0x700, so the buffer's end at 0x7FF stops the loop long
    // before address 0x7FFF.
    Socket20 s;
    s.fillBuffer(5);
    EXPECT_EQ(f20::programRange(s.m(), 0x700, 0x7FFF, 0x700), 0x800);
    EXPECT_EQ(s.chip().memory()[0x7FF], s.m().buffer.get(0x7FF));
    EXPECT_EQ(s.chip().memory()[0x6FF], 0xFF);
    s.expectNoViolations();
}

// Ranges that reach far below 0 count in 32 bits: the bars stop at their size.
TEST(ProgressBars, NeverMoreBlocksThanTheBarHolds) {
    Socket20 s;
    f20::readRange(s.m(), -32768, 32767, 0);
    EXPECT_EQ(s.blocks(), 15);
    s.clearWorkArea();
    // A blank chip against an erased buffer: the compare runs to the buffer's end.
    EXPECT_EQ(f20::compareRange(s.m(), -32768, 32767, 0), 0x800);
    // The log is not cleared between the calls, so this is the sum of 0x800 reads by readRange and
    // 0x800 by compareRange.
    EXPECT_EQ(s.reads(), 0x1000);
    EXPECT_EQ(s.blocks(), 15);
    s.clearWorkArea();
    EXPECT_EQ(f20::programRange(s.m(), -32768, 32767, 0), 0x800);
    EXPECT_EQ(s.blocks(), 16);
    s.clearWorkArea();
    // The sizes fall on different sides of the shift by 4. Reading 17 bytes gives n = 19 >> 4 = 1
    // and 8 blocks on the way; 33 bytes give n = 35 >> 4 = 2 and 11. The rest is drawn at the end.
    for (int n : {17, 18, 33, 47, 100, 1000, 2047, 2048}) {
        s.clearWorkArea();
        f20::readRange(s.m(), 0, n - 1, 0);
        EXPECT_EQ(s.blocks(), 15) << n;
        s.clearWorkArea();
        f20::programRange(s.m(), 0, n - 1, 0);
        EXPECT_EQ(s.blocks(), 16) << n;
    }
}

TEST(ProgramByte, TrueAtTheFirstMatchingRead) {
    Socket20 s;
    // programByte expects an open chip access with the write pattern already on the mode pins; it
    // does not open one itself.
    f20::beginChipAccess(s.m(), 0, f20::writeCodePattern);
    s.rig.log.clear();
    EXPECT_TRUE(f20::programByte(s.m(), 0x5A));
    // The first read comes 1 ms after PROG rose, inside the chip's write cycle:
    // the second, 2 ms later, matches.
    EXPECT_EQ(s.reads(), 2);
    EXPECT_EQ(s.chip().memory()[0], 0x5A);
    s.expectNoViolations();
}

TEST(ProgramByte, FalseAfterExactly200Reads) {
    sim::SimOptions so;
    so.stuckBits.push_back({0, 7});
    Socket20 s(so);
    f20::beginChipAccess(s.m(), 0, f20::writeCodePattern);
    s.rig.log.clear();
    EXPECT_FALSE(f20::programByte(s.m(), 0x12));
    EXPECT_EQ(s.reads(), 200);
    // The polls repeat the read and not the pulse. Bit 7 stays at 1, so the 0x12 sent is held as
    // 0x12 | 0x80 = 0x92 and no read ever matches.
    EXPECT_EQ(s.progPulses(), 1);
    EXPECT_EQ(s.chip().memory()[0], 0x92);
}

TEST(ProgramByte, ExactWritesOfOneByte) {
    Socket20 s;
    f20::beginChipAccess(s.m(), 0, f20::writeCodePattern);
    s.rig.log.clear();
    f20::programByte(s.m(), 0xA5);
    // The data drive is off before P3.4 goes low for the read, so board and chip do not drive the
    // data lines together. Bit 0 of latch 1 is not touched: stepping the address is left to the
    // caller.
    const std::vector<BusEvent> expected{
        latchWrite(4, 0x3A), latchWrite(1, 0x7C),  // 12 V on RST
        latchWrite(5, 0xA5), latchWrite(4, 0x32),  // data, then data drive on
        latchWrite(2, 0xE7), latchWrite(2, 0xEF),  // PROG pulse
        latchWrite(4, 0x3A),                       // data drive off
        latchWrite(4, 0x3B), latchWrite(1, 0x7C),  // RST back to 5 V
        latchWrite(2, 0xCF), {BusEvent::read, 0, 0, 0}, latchWrite(2, 0xEF),
        latchWrite(2, 0xCF), {BusEvent::read, 0, 0, 0}, latchWrite(2, 0xEF)};
    EXPECT_EQ(s.events(), expected);
    const auto w = s.latchWrites();
    // w leaves out the reads, so w[4] is the 0xE7 that takes PROG low and w[5] the 0xEF that ends
    // the pulse.
    EXPECT_GE(w[5].timeNs - w[4].timeNs, 2'000'000u);
}

TEST(SlowByte, ProgramsOnItsLaterPulse) {
    sim::SimOptions so;
    // Address 3 takes its value on the second pulse. The pulse of the first run counts towards it,
    // so the second run, again from address 0, gets through.
    so.slowBytes.push_back({3, 2});
    Socket20 s(so);
    s.fillBuffer(7);
    EXPECT_EQ(f20::programRange(s.m(), 0, 0x7FF, 0), 3);  // one pulse a byte: it does not hold
    EXPECT_EQ(f20::programRange(s.m(), 0, 0x7FF, 0), 0x800);
    EXPECT_EQ(f20::compareRange(s.m(), 0, 0x7FF, 0), 0x800);
    s.expectNoViolations();
}

TEST(BlankCheck, FirstByteProgrammed) {
    Socket20 s;
    s.chip().memory()[0] = 0x00;
    std::int32_t address = 0;
    EXPECT_FALSE(f20::blankCheck(s.m(), address));
    // The address comes back through the reference one past the byte that failed: 1 for address 0,
    // and 0x800 for address 0x7FF in the next test.
    EXPECT_EQ(address, 1);
    // A failed blank check leaves the bar as it stands, unlike programRange, which fills it after
    // a failing byte.
    EXPECT_EQ(s.blocks(), 0);
    EXPECT_EQ(s.reads(), 1);
}

TEST(BlankCheck, LastByteProgrammed) {
    Socket20 s;
    s.chip().memory()[0x7FF] = 0x7F;
    std::int32_t address = 0;
    EXPECT_FALSE(f20::blankCheck(s.m(), address));
    EXPECT_EQ(address, 0x800);
    EXPECT_EQ(s.blocks(), 16);
}

// PROG low time and pattern of the erase and lock-bit pulses, with 12 V on RST.
struct PulseCase {
    const char* name;
    std::uint8_t pattern;  // 0 for eraseChip
    std::uint8_t progLow;  // latch 2 while PROG is low
    std::uint64_t lowNs;
};

class ProgPulse : public ::testing::TestWithParam<PulseCase> {};

TEST_P(ProgPulse, HeldLowAtTwelveVolts) {
    Socket20 s;
    const PulseCase& c = GetParam();
    if (c.pattern == 0) {
        f20::eraseChip(s.m());
    } else {
        f20::writeLockBit(s.m(), c.pattern);
    }
    const auto w = s.latchWrites();
    // PROG is bit 3 of latch 2, so the pulse runs from the first latch 2 write with that bit low
    // to the next one with it high.
    auto low = std::find_if(w.begin(), w.end(),
                            [](const BusEvent& e) { return e.latchNumber == 2 && !(e.value & 8); });
    ASSERT_NE(low, w.end());
    EXPECT_EQ(low->value, c.progLow);
    auto high = std::find_if(low, w.end(),
                             [](const BusEvent& e) { return e.latchNumber == 2 && (e.value & 8); });
    ASSERT_NE(high, w.end());
    EXPECT_GE(high->timeNs - low->timeNs, c.lowNs);
    EXPECT_LT(high->timeNs - low->timeNs, c.lowNs + 100'000);
    // 12 V on: latch 4 bit 0 low and latch 1 bit 3 high, just before the pulse.
    EXPECT_EQ(std::prev(low, 2)->latchNumber, 4);
    EXPECT_EQ(std::prev(low, 2)->value & 1, 0);
    EXPECT_EQ(std::prev(low, 1)->latchNumber, 1);
    EXPECT_NE(std::prev(low, 1)->value & 8, 0);
    EXPECT_EQ(s.progPulses(), 1);
    // Left as endChipAccess leaves it.
    EXPECT_EQ(s.rig.board().latch(1), 0x76);
    EXPECT_EQ(s.rig.board().latch(4), 0x7B);
    s.expectNoViolations();
}

// The low value is the mode pattern with bit 3 cleared: 0xFF gives 0xF7, 0x3F gives 0x37, and the
// erase pattern 0x1F gives 0x17.
INSTANTIATE_TEST_SUITE_P(Table, ProgPulse,
                         ::testing::Values(PulseCase{"Erase", 0, 0x17, 10'000'000},
                                           PulseCase{"LockBit1", 0xFF, 0xF7, 1'000'000},
                                           PulseCase{"LockBit2", 0x3F, 0x37, 1'000'000}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(WriteLockBit, EndsWithoutTheSecondProgWrite) {
    Socket20 s;
    f20::writeLockBit(s.m(), f20::lockBit2Pattern);
    const auto w = s.latchWrites();
    // These are the two edges of the pulse and the six closing writes of endChipAccess. The latch
    // 2 write with which endChipAccess itself begins does not appear, because PROG is already
    // high.
    const std::vector<BusEvent> tail(w.end() - 8, w.end());
    EXPECT_EQ(tail,
              (std::vector<BusEvent>{latchWrite(2, 0x37), latchWrite(2, 0x3F), latchWrite(4, 0x3B),
                                     latchWrite(1, 0x74), latchWrite(1, 0x74), latchWrite(4, 0x7B),
                                     latchWrite(4, 0x7B), latchWrite(1, 0x76)}));
}

}  // namespace
}  // namespace koro::test
