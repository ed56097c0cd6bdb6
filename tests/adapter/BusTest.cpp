/*
 * Checks the bus routines by the exact register writes they issue and by what the board's latches
 * hold afterwards. Some tests use the simulated board at 0x378; others attach a small PortBackend
 * of their own at 0x278, to script the status lines or to raise a stop midway. Each test first
 * puts port addresses into the rig's state. The vok and mur configurations differ in the control
 * value they leave behind: 0x00 and 0x03.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "adapter/Bus.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

using Writes = std::vector<std::pair<std::uint16_t, std::uint8_t>>;
constexpr std::uint16_t data = 0x378, control = 0x37A;

// config is a function, called when the test builds its rig, and expected is the full list of
// writes in order.
struct LatchWriteCase {
    const char* program;
    const ProgramConfig& (*config)();
    Writes expected;
};

class WriteLatchSequence : public ::testing::TestWithParam<LatchWriteCase> {};

// The byte is on the data port before control goes from 0x0B to 0x0F and back, and is cleared only
// after that pulse on bit 2. The checks that follow confirm that latch 3 kept the byte although
// the data register ended at 0.
TEST_P(WriteLatchSequence, IssuesExactRegisterWrites) {
    Rig rig(GetParam().config());
    rig.state().dataPort = data;
    rig.state().statusPort = data + 1;
    rig.state().controlPort = control;
    writeLatch(rig.machine(), 3, 0x5A);
    EXPECT_EQ(rig.writes(), GetParam().expected);
    EXPECT_EQ(rig.board().latch(3), 0x5A);
    EXPECT_EQ(rig.board().dataRegister(), 0x00);
    EXPECT_TRUE(rig.simulation(1)->violations().empty());
}

// vok makes nine writes, with control 0x00 on both sides of the data clear and again at the end.
// mur makes eight, clearing data first and using control 0x03 before and after. The four writes
// from the first 0x0B to the second are the same.
INSTANTIATE_TEST_SUITE_P(BothPrograms, WriteLatchSequence,
                         ::testing::Values(LatchWriteCase{"vok",
                                                          vokConfig,
                                                          {{control, 0x00},
                                                           {data, 0x00},
                                                           {control, 0x00},
                                                           {control, 0x0B},
                                                           {data, 0x5A},
                                                           {control, 0x0F},
                                                           {control, 0x0B},
                                                           {control, 0x00},
                                                           {data, 0x00}}},
                                           LatchWriteCase{"mur",
                                                          murConfig,
                                                          {{data, 0x00},
                                                           {control, 0x03},
                                                           {control, 0x0B},
                                                           {data, 0x5A},
                                                           {control, 0x0F},
                                                           {control, 0x0B},
                                                           {control, 0x03},
                                                           {data, 0x00}}}),
                         [](const auto& p) { return std::string(p.param.program); });

TEST(WriteLatch, EveryLatchReachesOnlyItself) {
    Rig rig(vokConfig());
    rig.state().dataPort = data;
    rig.state().statusPort = data + 1;
    rig.state().controlPort = control;
    // The values 0x11 to 0x15 all differ, so a byte that lands in the wrong latch shows. The write
    // count of 1 also catches a latch touched on the way to another.
    for (std::uint8_t n = 1; n <= 5; ++n) writeLatch(rig.machine(), n, std::uint8_t(0x10 + n));
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(rig.board().latch(n), 0x10 + n) << "latch " << n;
        EXPECT_EQ(rig.board().latchWrites(n), 1u) << "latch " << n;
    }
}

// A port whose status lines the test sets for each nibble select.
class ScriptedStatus final : public PortBackend {
public:
    std::uint8_t high = 0, low = 0, control = 0;
    std::vector<std::pair<unsigned, std::uint8_t>> writes;
    // Offset 2 is the control register, 0x27A for a port at 0x278; its last value decides what the
    // next read returns.
    void writeRegister(unsigned offset, std::uint8_t v) override {
        writes.emplace_back(offset, v);
        if (offset == 2) control = v;
    }
    // Control bit 2 set selects low, clear selects high, whichever register is read.
    std::uint8_t readRegister(unsigned) override { return (control & 0x04) ? low : high; }
};

struct ReadCase {
    std::uint8_t high, low, expected;
};

// Each status read supplies its top four bits, with bit 7 inverted. For 0x70 and 0x80: 0x70 ^ 0x80
// = 0xF0 gives the upper nibble F, 0x80 ^ 0x80 = 0 gives the lower nibble 0, together 0xF0. The
// pair 0x8F and 0x0F has its low four bits set to show that they are ignored.
TEST(ReadAdapterByte, CombinesNibblesWithBusyInverted) {
    for (auto c : {ReadCase{0x70, 0x80, 0xF0}, ReadCase{0x8F, 0x0F, 0x08},
                   ReadCase{0x00, 0x00, 0x88}, ReadCase{0xF0, 0xF0, 0x77}}) {
        Rig rig(vokConfig(), RigOptions{{"none", "none", "none"}, {}, {}});
        ScriptedStatus port;
        port.high = c.high;
        port.low = c.low;
        rig.port.attach(0x278, port);
        rig.state().dataPort = 0x278;
        rig.state().statusPort = 0x279;
        rig.state().controlPort = 0x27A;
        EXPECT_EQ(readAdapterByte(rig.machine()), c.expected) << int(c.high) << "/" << int(c.low);
        using P = std::pair<unsigned, std::uint8_t>;
        // One control write selects each nibble, then data is set to 0xFF and control goes back to
        // 0x00.
        EXPECT_EQ(port.writes, (std::vector<P>{{2, 0x00}, {2, 0x04}, {0, 0xFF}, {2, 0x00}}));
    }
}

// The closing 0x03 is the same control value that a mur latch write ends on.
TEST(ReadAdapterByte, MurEndsOnItsIdleSelect) {
    Rig rig(murConfig(), RigOptions{{"none", "none", "none"}, {}, {}});
    ScriptedStatus port;
    rig.port.attach(0x278, port);
    rig.state().dataPort = 0x278;
    rig.state().statusPort = 0x279;
    rig.state().controlPort = 0x27A;
    readAdapterByte(rig.machine());
    using P = std::pair<unsigned, std::uint8_t>;
    EXPECT_EQ(port.writes, (std::vector<P>{{2, 0x00}, {2, 0x04}, {0, 0xFF}, {2, 0x03}}));
}

TEST(LatchFour, LevelOperationsMapAsTheBoardExpects) {
    Rig rig(vokConfig());
    auto& m = rig.machine();
    rig.state().dataPort = data;
    rig.state().statusPort = data + 1;
    rig.state().controlPort = control;
    // Starting from zero makes each expected value show just the bits the calls below have set.
    rig.state().latchShadow[4] = 0x00;
    // VPP uses bits 4 and 5: 13 sets both, 21 only bit 4, 25 neither. VCC uses bit 7, set for 6
    // and clear for 5.
    selectVppLevel(m, 13);
    EXPECT_EQ(rig.state().latchShadow[4], 0x30);
    selectVppLevel(m, 21);
    EXPECT_EQ(rig.state().latchShadow[4], 0x10);
    selectVppLevel(m, 25);
    EXPECT_EQ(rig.state().latchShadow[4], 0x00);
    selectVccLevel(m, 6);
    EXPECT_EQ(rig.state().latchShadow[4], 0x80);
    selectVccLevel(m, 5);
    EXPECT_EQ(rig.state().latchShadow[4], 0x00);
    // Both switches are off at 1: disableTarget sets bit 6 and disableDataDrive bit 3, so 0x40 +
    // 0x08 = 0x48. These are checked on the board's own latch, the levels above in the shadow.
    disableTarget(m);
    disableDataDrive(m);
    EXPECT_EQ(rig.board().latch(4), 0x48);
    enableTarget(m);
    enableDataDrive(m);
    EXPECT_EQ(rig.board().latch(4), 0x00);
}

// Raises the stop flag (as a signal handler would) at its third register access.
class SignalMidway final : public PortBackend {
public:
    std::atomic<int> flag{0};
    int accesses = 0;
    void writeRegister(unsigned, std::uint8_t) override { tick(); }
    std::uint8_t readRegister(unsigned) override {
        tick();
        return 0xFF;
    }

private:
    void tick() {
        // Testing for equality raises the flag once, while the operation still has accesses to
        // make.
        if (++accesses == 3) flag.store(15);
    }
};

// StopRequested may come only after the last access of the operation. A mur read makes six, four
// writes and two status reads; a mur latch write makes the eight listed above. A smaller count
// would mean the bus was left halfway.
TEST(Bus, AStopWaitsForTheWholeBusOperation) {
    for (bool read : {false, true}) {
        Rig rig(murConfig(), RigOptions{{"none", "none", "none"}, {}, {}});
        SignalMidway port;
        rig.port.attach(0x278, port);
        rig.port.setStopFlag(&port.flag);
        rig.state().dataPort = 0x278;
        rig.state().statusPort = 0x279;
        rig.state().controlPort = 0x27A;
        try {
            if (read)
                readAdapterByte(rig.machine());
            else
                writeLatch(rig.machine(), 2, 0x42);
            // Reached only when the bus call returns normally, which means the raised flag was not
            // acted on.
            ADD_FAILURE() << "no stop taken";
        } catch (const StopRequested& s) {
            EXPECT_EQ(s.signal, 15);
        }
        EXPECT_EQ(port.accesses, read ? 6 : 8) << (read ? "read" : "latch write");
    }
}

// A data port of 0 means no port: the latch write does nothing, the read gives 0xFF, and the
// access count shows that neither touched a register.
TEST(Bus, NoPortMeansNoRegisterAccess) {
    Rig rig(vokConfig(), RigOptions{{"none", "none", "none"}, {}, {}});
    rig.state().dataPort = 0;
    writeLatch(rig.machine(), 1, 0x12);
    EXPECT_EQ(readAdapterByte(rig.machine()), 0xFF);
    EXPECT_EQ(rig.port.accessCount(), 0u);
}

}  // namespace
}  // namespace koro::test
