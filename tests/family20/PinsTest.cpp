// The exact latch writes of the 20-pin pin operations, the chip-access bracket and
// the adapter identification.
#include <gtest/gtest.h>

#include "family20/Pins20.h"
#include "family20/Socket20.h"

namespace koro::test {
namespace {

using Writes = std::vector<BusEvent>;
namespace f20 = family20;

// Each call changes its own bits of latch 2 and carries the others over. From 0xEF, P3.4 low
// clears bit 5 (0xCF), PROG low clears bit 3 (0xC7), P3.4 high gives 0xE7 and PROG high gives 0xEF
// again.
TEST(Pins20, ModePinsKeepProgAndLowBits) {
    Socket20 s;
    f20::setModePins(s.m(), 0x1F);  // chip erase: P3.3 high, P3.4/P3.5/P3.7 low
    f20::setModePins(s.m(), 0xEF);  // write code: the high nibble is set again first
    f20::setP34(s.m(), false);      // read code
    f20::setProg(s.m(), false);
    f20::setP34(s.m(), true);
    f20::setProg(s.m(), true);
    EXPECT_EQ(s.latchWrites(),
              (Writes{latchWrite(2, 0x1F), latchWrite(2, 0xEF), latchWrite(2, 0xCF),
                      latchWrite(2, 0xC7), latchWrite(2, 0xE7), latchWrite(2, 0xEF)}));
}

// Each level writes latch 4 (bit 0, low for 12 V) and then latch 1 (bit 3, the logic level), even
// where the value stays the same. Three valid levels therefore give six writes, and the 7 between
// them adds none.
TEST(Pins20, RstVppLevels) {
    Socket20 s;
    f20::setRstVpp(s.m(), 12);  // 12 V switch on, then the logic level high
    f20::setRstVpp(s.m(), 7);   // no such level: nothing written
    f20::setRstVpp(s.m(), 5);
    f20::setRstVpp(s.m(), 0);
    EXPECT_EQ(s.latchWrites(),
              (Writes{latchWrite(4, 0x7A), latchWrite(1, 0x7E), latchWrite(4, 0x7B),
                      latchWrite(1, 0x7E), latchWrite(4, 0x7B), latchWrite(1, 0x76)}));
}

// Access select is active low on bit 1 of latch 1, so switching it on turns 0x7E into 0x7C. A
// pulse raises bit 0 and drops it again, 0x7D then 0x7C; counts of zero or less give no pulse.
TEST(Pins20, AccessSelectAndXtalPulses) {
    Socket20 s;
    f20::setAccessSelect(s.m(), true);
    f20::pulseXtal1(s.m(), 2);
    f20::pulseXtal1(s.m(), 0);
    f20::pulseXtal1(s.m(), -5);
    f20::setAccessSelect(s.m(), false);
    EXPECT_EQ(s.latchWrites(),
              (Writes{latchWrite(1, 0x7C), latchWrite(1, 0x7D), latchWrite(1, 0x7C),
                      latchWrite(1, 0x7D), latchWrite(1, 0x7C), latchWrite(1, 0x7E)}));
}

// beginChipAccess from the idle latches: everything off, RST low for 30 ms, RST up
// (counter to 0), target on, PROG high, the mode, then the counting pulses.
Writes beginFromIdle(std::uint8_t pattern) {
    // The list keeps repeated writes of an unchanged value, since dropping or adding one changes
    // the sequence. The steps that alter something are 0x76 (RST low), 0x74 (access select on),
    // 0x7C (RST high) and 0x3B (target on, latch 4 bit 6 low). Delays are not part of the list;
    // the tests measure them from timeNs.
    return Writes{latchWrite(4, 0x7B),   latchWrite(4, 0x7B), latchWrite(4, 0x7B),
                  latchWrite(4, 0x7B),   latchWrite(4, 0x7B), latchWrite(1, 0x76),
                  latchWrite(1, 0x76),   latchWrite(1, 0x74), latchWrite(4, 0x7B),
                  latchWrite(1, 0x7C),   latchWrite(4, 0x3B), latchWrite(2, 0xFF),
                  latchWrite(2, pattern)};
}

TEST(Pins20, BeginChipAccessAtZeroGivesNoPulse) {
    Socket20 s;
    f20::beginChipAccess(s.m(), 0, f20::readCodePattern);
    EXPECT_EQ(s.latchWrites(), beginFromIdle(0xCF));
    EXPECT_EQ(s.xtalPulses(), 0);
    // 30 ms with RST low between access select on and RST rising; 5 ms before the first byte.
    const auto w = s.latchWrites();
    // Indexes follow beginFromIdle: w[7] is the 0x74 that switches access select on, w[9] the 0x7C
    // that raises RST. Adding a write before them shifts both.
    EXPECT_GE(w[9].timeNs - w[7].timeNs, 30'000'000u);
    EXPECT_GE(s.rig.clock.nowNs() - w.back().timeNs, 5'000'000u);
    EXPECT_EQ(s.chip().addressCounter(), 0u);
    s.expectNoViolations();
}

TEST(Pins20, BeginChipAccessCountsUpAfterRstRose) {
    Socket20 s;
    f20::beginChipAccess(s.m(), 3, f20::writeCodePattern);
    Writes expected = beginFromIdle(0xEF);
    // The pulses have to come after RST rose, because that edge sets the chip's counter to 0. They
    // start from 0x7C, so RST stays high and access select stays on while counting.
    for (int i = 0; i < 3; ++i) {
        expected.push_back(latchWrite(1, 0x7D));
        expected.push_back(latchWrite(1, 0x7C));
    }
    EXPECT_EQ(s.latchWrites(), expected);
    EXPECT_EQ(s.chip().addressCounter(), 3u);
    s.expectNoViolations();
}

// The start address is also the pulse count, so a negative one gives no pulses and the counter
// stays where the RST edge put it.
TEST(Pins20, NegativeStartAddressStartsAtZero) {
    Socket20 s;
    f20::beginChipAccess(s.m(), -32768, f20::readCodePattern);
    EXPECT_EQ(s.xtalPulses(), 0);
    EXPECT_EQ(s.chip().addressCounter(), 0u);
}

TEST(Pins20, EndChipAccessLeavesTheSocketOff) {
    Socket20 s;
    f20::beginChipAccess(s.m(), 0, f20::readCodePattern);
    // Clearing the log drops the opening sequence, so the list below holds the writes of
    // endChipAccess alone.
    s.rig.log.clear();
    f20::endChipAccess(s.m());
    EXPECT_EQ(
        s.latchWrites(),
        (Writes{latchWrite(2, 0xCF), latchWrite(4, 0x3B), latchWrite(1, 0x74), latchWrite(1, 0x74),
                latchWrite(4, 0x7B), latchWrite(4, 0x7B), latchWrite(1, 0x76)}));
    // RST is taken low before the target is switched off (0x3B to 0x7B) and access select goes
    // last. Latch 1 ends at 0x76, not at the idle 0x7E: RST remains low.
    EXPECT_EQ(s.rig.board().latch(1), 0x76);
    EXPECT_EQ(s.rig.board().latch(4), 0x7B);
    s.expectNoViolations();
}

TEST(Pins20, IdentifyAdapterReadsEightNibblesAndRestoresIdle) {
    Socket20 s;
    EXPECT_TRUE(f20::identifyAdapter(s.m()));
    EXPECT_EQ(s.m().state.adapterId, std::string(f20::expectedAdapterId));
    Writes expected{latchWrite(4, 0x7B), latchWrite(1, 0x7E), latchWrite(3, 0x9F),
                    latchWrite(1, 0x7E), latchWrite(4, 0x3B), latchWrite(4, 0x3B)};
    // The top three bits of latch 2 select the nibble: k = 0 writes 0x1F, k = 5 writes 0xBF. The
    // last one, k = 7, leaves 0xFF, the idle value, so the closing writes need to restore just
    // latches 3 and 4.
    for (int k = 0; k < 8; ++k) {
        expected.push_back(latchWrite(2, std::uint8_t((k << 5) | 0x1F)));
        expected.push_back(latchWrite(3, 0x9F));
        expected.push_back({BusEvent::read, 0, 0, 0});
    }
    expected.push_back(latchWrite(3, 0xFF));
    expected.push_back(latchWrite(4, 0x7B));
    EXPECT_EQ(s.events(), expected);
    EXPECT_EQ(s.reads(), 8);
    const std::array<std::uint8_t, 5> idle{0x7E, 0xFF, 0xFF, 0x7B, 0xFF};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(s.rig.board().latch(n), idle[std::size_t(n - 1)]) << "latch " << n;
        // latchShadow is indexed by latch number, while the idle array starts at 0. Board and
        // shadow are compared separately, so a write that reached one and not the other is
        // noticed.
        EXPECT_EQ(s.m().state.latchShadow[std::size_t(n)], idle[std::size_t(n - 1)])
            << "shadow " << n;
    }
    s.expectNoViolations();
}

struct IdCase {
    const char* name;
    sim::SimOptions sim;
    std::string text;
    bool matches;
};

class IdentifyAdapter : public ::testing::TestWithParam<IdCase> {};

TEST_P(IdentifyAdapter, TextAndResult) {
    Socket20 s(GetParam().sim);
    EXPECT_EQ(f20::identifyAdapter(s.m()), GetParam().matches);
    // The text is stored whether or not it matches, so a wrong adapter can still be told from a
    // missing one.
    EXPECT_EQ(s.m().state.adapterId, GetParam().text);
}

sim::SimOptions withId(std::string id) {
    sim::SimOptions o;
    o.adapterId = std::move(id);
    return o;
}
sim::SimOptions noAdapter() {
    sim::SimOptions o;
    o.noAdapter = true;
    return o;
}
sim::SimOptions noBoard() {
    sim::SimOptions o;
    o.noBoard = true;
    return o;
}

// The identification 87654321 would come out as 12345678 if the nibbles were taken in reverse. The
// last two cases differ in one bit per nibble: 1111 gives F, and with BUSY inverted 0111 gives 7.
INSTANTIATE_TEST_SUITE_P(
    Table, IdentifyAdapter,
    ::testing::Values(IdCase{"Expected", withId(""), std::string(family20::expectedAdapterId),
                             true},
                      IdCase{"NibbleTenIsLetterA", withId("A2345678"), "A2345678", false},
                      IdCase{"DigitsInOrder", withId("87654321"), "87654321", false},
                      IdCase{"AllHexDigits", withId("09ABCDEF"), "09ABCDEF", false},
                      // The read path floats high without an adapter.
                      IdCase{"NoAdapterFloats", noAdapter(), "FFFFFFFF", false},
                      // Nothing on the cable: every status line reads 1, BUSY inverted.
                      IdCase{"NoBoard", noBoard(), "77777777", false}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace koro::test
