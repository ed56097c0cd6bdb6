// The 20-pin chip model driven pin by pin through the flash programming procedure.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "sim/Chip20.h"

namespace koro::sim {
namespace {

// Test bench around one chip: it holds the pin levels, the time in nanoseconds and the list of
// violations. Pin changes go through set(), which keeps the chip's view and the clock in step.
class Pins {
public:
    // The type must be one that findChip20Type knows, since the result is dereferenced at once.
    explicit Pins(const char* type = "AT89C2051") : chip(*findChip20Type(type), violations) {}

    // Declared before chip because members are built in this order and the chip is given this list
    // to record into.
    Violations violations;
    Chip20 chip;
    Chip20Pins p;
    std::uint64_t now = 0;

    // Each call moves time on by 1 us before the chip sees the new levels, so no two changes share
    // a moment. Pins altered within one call switch together.
    void set(const std::function<void(Chip20Pins&)>& change) {
        change(p);
        now += 1000;
        chip.pinsChanged(p, now);
    }
    // Moves the clock without telling the chip; the elapsed time counts at the next pin change or
    // output() call.
    void wait(std::uint64_t ns) { now += ns; }
    // Power with RST low, then RST high: counter at 0.
    void powerUp() {
        set([](Chip20Pins& q) { q.powered = true; });
        set([](Chip20Pins& q) { q.rst = RstLevel::high; });
    }
    // All four mode pins change in one step, so the chip never sees a mix of the old and new mode.
    void mode(bool p33, bool p34, bool p35, bool p37) {
        set([&](Chip20Pins& q) {
            q.p33 = p33;
            q.p34 = p34;
            q.p35 = p35;
            q.p37 = p37;
        });
    }
    void readCode() { mode(false, false, true, true); }
    void writeCode() { mode(false, true, true, true); }
    void xtal(int pulses) {
        for (int i = 0; i < pulses; ++i) {
            set([](Chip20Pins& q) { q.xtal1 = true; });
            set([](Chip20Pins& q) { q.xtal1 = false; });
        }
    }
    void rst(RstLevel level) {
        set([&](Chip20Pins& q) { q.rst = level; });
    }
    // The chip sees PROG low for lowNs plus the 1 us that the rising edge's set() adds: 2'000
    // gives 3 us.
    void progPulse(std::uint64_t lowNs) {
        set([](Chip20Pins& q) { q.prog = false; });
        wait(lowNs);
        set([](Chip20Pins& q) { q.prog = true; });
    }
    // Write code data at the counter: data on P1, 12 V, a PROG pulse, RST back to H.
    void program(std::uint8_t data) {
        writeCode();
        set([&](Chip20Pins& q) {
            q.p1Driven = true;
            q.p1 = data;
        });
        rst(RstLevel::vpp);
        progPulse(2'000);
        set([](Chip20Pins& q) { q.p1Driven = false; });
        // Back to high and not through low, because a rise from low would reset the address
        // counter. The address is not advanced and the write cycle is not awaited; both are left
        // to the caller.
        rst(RstLevel::high);
    }
    // Leaves the pins in the read mode. An empty result means that the chip does not drive P1.
    std::optional<std::uint8_t> readAt() {
        readCode();
        return chip.output(now);
    }
};

TEST(Chip20Model, TypesAndSignatures) {
    for (auto [name, size, id] :
         {std::tuple{"AT89C2051", 2048u, 0x21}, std::tuple{"AT89C1051", 1024u, 0x11}}) {
        Pins t(name);
        EXPECT_EQ(t.chip.memory().size(), size);
        t.powerUp();
        t.mode(false, false, false, false);  // read signature
        EXPECT_EQ(t.chip.output(t.now), 0x1E) << name;
        // The signature bytes are stepped through by the address counter, as code bytes are.
        t.xtal(1);
        EXPECT_EQ(t.chip.output(t.now), id) << name;
    }
    EXPECT_EQ(findChip20Type("")->name, "AT89C2051");
    EXPECT_EQ(findChip20Type("AT89C51"), nullptr);
}

TEST(Chip20Model, AddressCounterFollowsRstAndXtal1) {
    Pins t;
    // Each byte holds the low half of its address, so the output shows where the counter stands.
    for (std::size_t a = 0; a < t.chip.memory().size(); ++a) t.chip.memory()[a] = std::uint8_t(a);
    t.powerUp();
    t.readCode();
    EXPECT_EQ(t.chip.output(t.now), 0x00);
    t.xtal(5);
    EXPECT_EQ(t.chip.output(t.now), 0x05);
    t.rst(RstLevel::low);  // RST low: XTAL1 clocks the running chip, not the counter
    t.xtal(3);
    EXPECT_EQ(t.chip.output(t.now), std::nullopt);
    t.rst(RstLevel::high);  // rising edge: back to 000H
    EXPECT_EQ(t.chip.output(t.now), 0x00);
    t.xtal(2048 + 7);  // the counter wraps at the chip's size
    // The counter itself is read here, as the data could not prove the wrap: 2055 has the low byte
    // 0x07 too.
    EXPECT_EQ(t.chip.addressCounter(), 7u);
    EXPECT_TRUE(t.violations.empty()) << t.violations.summary();
}

TEST(Chip20Model, PowerUpWithRstHighStartsAtZero) {
    Pins t;
    t.set([](Chip20Pins& q) { q.rst = RstLevel::high; });  // unpowered: nothing seen
    t.xtal(3);
    EXPECT_EQ(t.chip.addressCounter(), 0u);
    t.set([](Chip20Pins& q) { q.powered = true; });
    t.xtal(2);
    EXPECT_EQ(t.chip.addressCounter(), 2u);
    // RST stays high through the power cycle, so it is the return of power alone that puts the
    // counter back to 0.
    t.set([](Chip20Pins& q) { q.powered = false; });
    t.set([](Chip20Pins& q) { q.powered = true; });
    EXPECT_EQ(t.chip.addressCounter(), 0u);
}

TEST(Chip20Model, ProgrammingClearsBitsWithDataPolling) {
    Pins t;
    t.powerUp();
    t.chip.memory()[0] = 0xF0;
    t.program(0x3C);
    // Inside the self-timed write: bit 7 of the datum complemented.
    EXPECT_EQ(t.readAt(), 0x3C ^ 0x80);
    t.wait(Chip20::writeCycleNs);
    // The old byte and the datum are ANDed: 0xF0 & 0x3C = 0x30. The poll above saw 0xBC, which is
    // neither the old nor the final value.
    EXPECT_EQ(t.readAt(), 0x30);  // only 1 -> 0
    EXPECT_EQ(t.chip.programPulses(), 1u);
    EXPECT_TRUE(t.violations.empty()) << t.violations.summary();
}

TEST(Chip20Model, NothingProgramsWithoutTwelveVoltsOrTheWriteMode) {
    Pins t;
    t.powerUp();
    t.writeCode();
    // Driving 0x00 makes a wrongly accepted pulse visible, as it would clear the whole byte.
    t.set([](Chip20Pins& q) {
        q.p1Driven = true;
        q.p1 = 0x00;
    });
    t.progPulse(2'000);  // RST only at 5 V
    t.rst(RstLevel::vpp);
    t.readCode();
    t.progPulse(2'000);  // 12 V, but the read mode
    t.rst(RstLevel::high);
    t.set([](Chip20Pins& q) { q.p1Driven = false; });
    EXPECT_EQ(t.readAt(), 0xFF);
    EXPECT_EQ(t.chip.programPulses(), 0u);
}

TEST(Chip20Model, EraseNeedsTenMillisecondsAndClearsLockBits) {
    Pins t;
    t.powerUp();
    t.program(0x00);
    t.wait(Chip20::writeCycleNs);
    t.mode(true, true, true, true);  // lock bit 1
    t.rst(RstLevel::vpp);
    t.progPulse(1'000'000);
    EXPECT_TRUE(t.chip.lockBit1());
    // RST is still at 12 V from the lock pulse, so only the mode changes. The 9 ms pulse must
    // leave the byte alone; the next one erases memory and lock bit together.
    t.mode(true, false, false, false);  // chip erase
    t.progPulse(9'000'000);
    EXPECT_EQ(t.chip.memory()[0], 0x00);
    t.progPulse(10'000'000);
    EXPECT_EQ(t.chip.memory()[0], 0xFF);
    EXPECT_FALSE(t.chip.lockBit1());
    EXPECT_EQ(t.chip.erases(), 1u);
}

TEST(Chip20Model, LockBitsStopProgrammingThenReading) {
    Pins t;
    t.powerUp();
    t.program(0x55);
    t.wait(Chip20::writeCycleNs);
    t.mode(true, true, true, true);
    t.rst(RstLevel::vpp);
    t.progPulse(1'000'000);
    // XTAL1 must not pulse at 12 V, so RST goes back to high before the step to address 1, which
    // is still blank.
    t.rst(RstLevel::high);
    t.xtal(1);
    t.program(0x00);  // lock bit 1: no further programming
    t.wait(Chip20::writeCycleNs);
    EXPECT_EQ(t.chip.memory()[1], 0xFF);
    // Low then high returns the counter to 0, where 0x55 was written before locking.
    t.rst(RstLevel::low);
    t.rst(RstLevel::high);
    EXPECT_EQ(t.readAt(), 0x55);       // still verifies
    t.mode(true, true, false, false);  // lock bit 2
    t.rst(RstLevel::vpp);
    t.progPulse(1'000'000);
    t.rst(RstLevel::high);
    EXPECT_TRUE(t.chip.lockBit2());
    EXPECT_EQ(t.readAt(), std::nullopt);  // no verify: P1 left undriven
}

TEST(Chip20Model, FaultsStuckBitAndSlowByte) {
    Pins t;
    // Address 0 has bit 3 stuck at 1, so programming 0x00 leaves 0x08. Address 1 takes its datum
    // only at the third pulse.
    t.chip.setFaults({{0, 3}}, {{1, 3}});
    t.powerUp();
    t.program(0x00);
    t.wait(Chip20::writeCycleNs);
    EXPECT_EQ(t.chip.memory()[0], 0x08);
    t.xtal(1);
    for (int pulse = 1; pulse <= 3; ++pulse) {
        EXPECT_EQ(t.chip.memory()[1], 0xFF) << pulse;
        t.program(0x42);
        t.wait(Chip20::writeCycleNs);
    }
    EXPECT_EQ(t.chip.memory()[1], 0x42);
}

struct BadCase {
    const char* name;
    std::function<void(Pins&)> run;
    const char* what;
};

class Chip20Violations : public ::testing::TestWithParam<BadCase> {};

TEST_P(Chip20Violations, Recorded) {
    Pins t;
    t.powerUp();
    GetParam().run(t);
    // Stops the test here, since front() below needs at least one entry.
    ASSERT_FALSE(t.violations.empty());
    // Only the first violation is compared, so a case must not cause another one on its way to the
    // expected one.
    EXPECT_NE(t.violations.list().front().what.find(GetParam().what), std::string::npos)
        << t.violations.summary();
}

INSTANTIATE_TEST_SUITE_P(Table, Chip20Violations,
                         ::testing::Values(BadCase{"XtalAtTwelveVolts",
                                                   [](Pins& pins) {
                                                       pins.rst(RstLevel::vpp);
                                                       pins.xtal(1);
                                                   },
                                                   "XTAL1 pulse while RST/VPP is at 12 V"},
                                           BadCase{"PulseWithP1Undriven",
                                                   [](Pins& pins) {
                                                       pins.writeCode();
                                                       pins.rst(RstLevel::vpp);
                                                       pins.progPulse(2'000);
                                                   },
                                                   "nothing driving P1"},
                                           BadCase{"PulseDuringWriteCycle",
                                                   [](Pins& pins) {
                                                       pins.program(0x12);
                                                       // With no wait between the calls, the second PROG
                                                       // pulse starts 6 us after the first has ended, one
                                                       // for each pin step in between.
                                                       pins.program(0x12);
                                                   },
                                                   "during a byte write cycle"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace koro::sim
