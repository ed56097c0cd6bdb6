#include <gtest/gtest.h>

#include <chrono>

#include "platform/Clock.h"
#include "platform/RealPort.h"

namespace koro::test {
namespace {

// A port with a loop-back plug: D0-D4 wired to status bits 3-7 (BUSY, bit 7,
// reads inverted as on every PC port), with a fault on the plug when asked.
class LoopbackPlug final : public PortBackend {
public:
    enum class Fault { none, openBusy, d2ToGround, d1AndD3Crossed };
    explicit LoopbackPlug(Fault fault = Fault::none) : fault_(fault) {}

    void writeRegister(unsigned offset, std::uint8_t value) override {
        if (offset == 0) data_ = value;
        if (offset == 2) controls.push_back(value);
        writes.push_back({offset, value});
    }
    std::uint8_t readRegister(unsigned offset) override {
        if (offset != 1) return 0xFF;
        unsigned lines = data_ & 0x1F;  // bit i: the pin level D(i) drives
        if (fault_ == Fault::openBusy) lines |= 0x10;
        if (fault_ == Fault::d2ToGround) lines &= ~0x04u;
        if (fault_ == Fault::d1AndD3Crossed) {
            const unsigned d1 = lines >> 1 & 1, d3 = lines >> 3 & 1;
            lines = (lines & ~0x0Au) | d3 << 1 | d1 << 3;
        }
        // Bits 0-2 of the status register are not looped; they read high here.
        return std::uint8_t(((lines << 3) ^ 0x80) | 0x07);
    }

    std::vector<std::uint8_t> controls;
    std::vector<std::pair<unsigned, std::uint8_t>> writes;

private:
    Fault fault_;
    std::uint8_t data_ = 0;
};

TEST(RealPortLoopback, AGoodPlugPassesEveryLine) {
    LoopbackPlug plug;
    std::string report;
    EXPECT_TRUE(runLoopbackCheck(plug, report));
    EXPECT_EQ(report,
              "D0 (pin 2) -> ERROR (pin 15): ok\n"
              "D1 (pin 3) -> SELECT (pin 13): ok\n"
              "D2 (pin 4) -> PAPER END (pin 12): ok\n"
              "D3 (pin 5) -> ACK (pin 10): ok\n"
              "D4 (pin 6) -> BUSY (pin 11): ok\n");
    // The control register stays 0x00 (no latch strobe) and the data lines end low.
    EXPECT_EQ(plug.controls, std::vector<std::uint8_t>{0x00});
    EXPECT_EQ(plug.writes.back(), (std::pair<unsigned, std::uint8_t>{0, 0x00}));
    EXPECT_EQ(plug.writes.size(), 1u + 32u + 1u);
}

TEST(RealPortLoopback, FaultsAreNamedPerLine) {
    struct Case {
        LoopbackPlug::Fault fault;
        std::string line;
    };
    const std::vector<Case> cases{
        {LoopbackPlug::Fault::openBusy,
         "D4 (pin 6) -> BUSY (pin 11): always high (open, or no plug)\n"},
        {LoopbackPlug::Fault::d2ToGround,
         "D2 (pin 4) -> PAPER END (pin 12): always low (shorted to ground)\n"},
        {LoopbackPlug::Fault::d1AndD3Crossed,
         "D1 (pin 3) -> SELECT (pin 13): follows D3 (pin 5) (crossed wires)\n"},
    };
    for (const Case& c : cases) {
        LoopbackPlug plug(c.fault);
        std::string report;
        EXPECT_FALSE(runLoopbackCheck(plug, report));
        EXPECT_NE(report.find(c.line), std::string::npos) << report;
    }
}

TEST(RealPortLoopback, NoPlugAtAllFailsEveryLine) {
    // An unplugged port's status inputs float high: BUSY then reads 0 in bit 7.
    class Floating final : public PortBackend {
    public:
        void writeRegister(unsigned, std::uint8_t) override {}
        std::uint8_t readRegister(unsigned) override { return 0x7F; }
    } port;
    std::string report;
    EXPECT_FALSE(runLoopbackCheck(port, report));
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 5);
    EXPECT_EQ(report.find(": ok"), std::string::npos) << report;
}

// The bus's pauses on a real port: the settle wait before the low-nibble read and
// the chip routines' delays are never shorter than asked.
TEST(RealPortPauses, TheRealClockNeverWaitsLessThanAsked) {
    RealClock clock;
    for (unsigned us : {1u, 3u, 20u, 150u, 1200u}) {
        for (int i = 0; i < 20; ++i) {
            const auto start = std::chrono::steady_clock::now();
            clock.delayUs(us);
            const auto took = std::chrono::steady_clock::now() - start;
            ASSERT_GE(took, std::chrono::microseconds(us)) << us << " us";
        }
    }
    const auto start = std::chrono::steady_clock::now();
    clock.delayMs(2);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2));
}

}  // namespace
}  // namespace koro::test
