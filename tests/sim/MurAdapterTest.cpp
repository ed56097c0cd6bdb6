// The MUR adapter model on the board: latch bits to socket pins, the read path and
// the states it refuses. Latches are strobed here by register writes, not through
// the programs' bus code.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "sim/MurAdapter.h"

namespace koro::sim {
namespace {

// Checks how latch bytes turn into socket pin levels and what comes back through the status
// register. The pin table calls the static mapping directly, with no bus involved. The other tests
// build a MurBoard, whose latch() and read() work through registers 0, 1 and 2, and then look at
// the violations that chip, adapter and board share. They start from idle(), so a test lists only
// the writes that differ from it. The array below holds control values by latch number; entry 0 is
// filler because latches count from 1.
constexpr std::array<std::uint8_t, 6> latchAddress{0, 0x01, 0x09, 0x0B, 0x02, 0x0A};

class MurBoard {
public:
    // Members are initialised in declaration order, whatever order is written here. violations has
    // to come before chip, and chip before adapter and adapter before board, since each is handed
    // the one before it.
    MurBoard() : adapter("1234ABCD", &chip, violations), board(clock, violations, &adapter) {}

    VirtualClock clock;
    Violations violations;
    Chip20 chip{*findChip20Type(""), violations};
    MurAdapter adapter;
    Board board;

    // n must be 1 to 5, because the array index is unchecked. For latch 4 the control register
    // takes 02h, 06h, 02h, 03h, and the data byte must already be in register 0 when 06h arrives.
    void latch(int n, std::uint8_t value) {
        clock.onBusAccess();
        board.writeRegister(0, value);
        board.writeRegister(2, latchAddress[std::size_t(n)]);
        // The rising edge of bit 2 loads the latch, so the address is put out first with that bit
        // low and is held while it is high.
        board.writeRegister(2, std::uint8_t(latchAddress[std::size_t(n)] | 4));
        board.writeRegister(2, latchAddress[std::size_t(n)]);
        // 03h selects none of the five latches and keeps the strobe low.
        board.writeRegister(2, 0x03);
    }
    // The byte arrives as two nibbles in status bits 4 to 7, with control bit 2 choosing the half.
    // Bit 7 is inverted on the way, hence the XOR: for 3Ch the status shows B0h, then 40h, which
    // become 30h and 0Ch.
    std::uint8_t read() {
        board.writeRegister(2, 0x00);
        const std::uint8_t high = std::uint8_t((board.readRegister(1) & 0xF0) ^ 0x80);
        board.writeRegister(2, 0x04);
        const std::uint8_t low = std::uint8_t(((board.readRegister(1) & 0xF0) ^ 0x80) >> 4);
        board.writeRegister(2, 0x03);
        return std::uint8_t(high | low);
    }
    // The idle latches of start-up.
    void idle() {
        // Bit 1 high means access off. The tests switch it on with 7Ch or 74h, where bit 3 makes
        // RST high or low.
        latch(1, 0x7E);
        latch(2, 0xFF);
        latch(3, 0xFF);
        // Bit 6 high keeps the target off and bit 0 high keeps 12 V off RST. 3Bh changes only bit
        // 6 and so powers the socket.
        latch(4, 0x7B);
        latch(5, 0xFF);
    }
};

struct PinCase {
    // Becomes part of the test name through the generator at the end of the table, so it must be
    // unique there and use only letters and digits.
    const char* name;
    std::array<std::uint8_t, 5> latches;  // 1..5
    bool powered;
    RstLevel rst;
    bool xtal1, prog, p33, p34, p35, p37, p1Driven;
};

class SocketPins : public ::testing::TestWithParam<PinCase> {};

TEST_P(SocketPins, FromLatches) {
    const PinCase& c = GetParam();
    BoardPins b;
    // The case array counts from 0 and the board's latches from 1, so latch 1 comes from
    // c.latches[0].
    for (int n = 1; n <= 5; ++n) b.latch[std::size_t(n)] = c.latches[std::size_t(n - 1)];
    const Chip20Pins p = MurAdapter::socketPins(b);
    EXPECT_EQ(p.powered, c.powered);
    EXPECT_EQ(p.rst, c.rst);
    EXPECT_EQ(p.xtal1, c.xtal1);
    EXPECT_EQ(p.prog, c.prog);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array<bool, 4>{p.p33, p.p34, p.p35, p.p37}),
              (std::array<bool, 4>{c.p33, c.p34, c.p35, c.p37}));
    EXPECT_EQ(p.p1Driven, c.p1Driven);
}

// In latch 2, bit 3 is PROG, bit 4 P3.3 and bit 5 P3.4: CFh pulls both P3 pins low, E7h pulls PROG
// and P3.3 low. These levels reach the socket only with access on, which is why AccessOffIsolates
// has CFh but expects high pins. RST low in latch 1 wins over the 12 V switch, as 74h with 3Ah
// shows.
INSTANTIATE_TEST_SUITE_P(Table, SocketPins,
                         ::testing::Values(PinCase{"IdleTargetOff",
                                                   {0x7E, 0xFF, 0xFF, 0x7B, 0xFF},
                                                   false,
                                                   RstLevel::low,
                                                   false,
                                                   true,
                                                   true,
                                                   true,
                                                   true,
                                                   true,
                                                   false},
                                           PinCase{"AccessOffIsolates",
                                                   {0x7E, 0xCF, 0xFF, 0x3B, 0xFF},
                                                   true,
                                                   RstLevel::low,
                                                   false,
                                                   true,
                                                   true,
                                                   true,
                                                   true,
                                                   true,
                                                   false},
                                           PinCase{"ReadCode",
                                                   {0x7C, 0xCF, 0xFF, 0x3B, 0xFF},
                                                   true,
                                                   RstLevel::high,
                                                   false,
                                                   true,
                                                   false,
                                                   false,
                                                   true,
                                                   true,
                                                   false},
                                           PinCase{"XtalHigh",
                                                   {0x7D, 0xCF, 0xFF, 0x3B, 0xFF},
                                                   true,
                                                   RstLevel::high,
                                                   true,
                                                   true,
                                                   false,
                                                   false,
                                                   true,
                                                   true,
                                                   false},
                                           PinCase{"TwelveVoltsProgLowDataOn",
                                                   {0x7C, 0xE7, 0xFF, 0x32, 0xA5},
                                                   true,
                                                   RstLevel::vpp,
                                                   false,
                                                   false,
                                                   false,
                                                   true,
                                                   true,
                                                   true,
                                                   true},
                                           PinCase{"RstLowWithSwitchOn",
                                                   {0x74, 0xFF, 0xFF, 0x3A, 0xFF},
                                                   true,
                                                   RstLevel::low,
                                                   false,
                                                   true,
                                                   true,
                                                   true,
                                                   true,
                                                   true,
                                                   false},
                                           PinCase{"Erase",
                                                   {0x7C, 0x17, 0xFF, 0x3A, 0xFF},
                                                   true,
                                                   RstLevel::vpp,
                                                   false,
                                                   false,
                                                   true,
                                                   false,
                                                   false,
                                                   false,
                                                   false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MurAdapter, IdentificationNibblesOnTheLowHalf) {
    MurBoard t;
    t.idle();
    t.latch(4, 0x3B);  // target on
    // 9Fh holds bits 5 and 6 low, and both are needed to select the identification.
    t.latch(3, 0x9F);
    const char* expected = "1234ABCD";
    for (int k = 0; k < 8; ++k) {
        // The top three bits pick the digit: k = 5 gives BFh and should return 'B', that is 11.
        // Only the low nibble is compared.
        t.latch(2, std::uint8_t((k << 5) | 0x1F));
        EXPECT_EQ(t.read() & 0x0F, expected[k] <= '9' ? expected[k] - '0' : expected[k] - 'A' + 10)
            << k;
    }
    t.latch(3, 0xBF);  // only one of the two select bits low: no identification
    EXPECT_EQ(t.read(), 0xFF);
    t.latch(3, 0x9F);
    t.latch(4, 0x7B);  // target off: the read path floats
    EXPECT_EQ(t.read(), 0xFF);
    EXPECT_TRUE(t.violations.empty()) << t.violations.summary();
}

TEST(MurAdapter, ChipByteOnTheReadPathOnlyWithTargetAndAccess) {
    MurBoard t;
    // XTAL1 is never pulsed in this test, so the byte at address 0 is the one to expect.
    t.chip.memory()[0] = 0x3C;
    t.idle();
    t.latch(1, 0x74);           // access on, RST low
    t.latch(2, 0xCF);           // read code
    t.latch(1, 0x7C);           // RST high
    // The latches already hold the read code pattern, so only the missing target power keeps 3Ch
    // off the read path.
    EXPECT_EQ(t.read(), 0xFF);  // target off
    t.latch(4, 0x3B);
    EXPECT_EQ(t.read(), 0x3C);
    t.latch(1, 0x7E);  // access off
    EXPECT_EQ(t.read(), 0xFF);
    EXPECT_TRUE(t.violations.empty()) << t.violations.summary();
}

struct RefusedState {
    const char* name;
    std::vector<std::pair<int, std::uint8_t>> writes;
    // A part of the expected message, not the whole text.
    const char* what;
};

class MurRefused : public ::testing::TestWithParam<RefusedState> {};

TEST_P(MurRefused, Recorded) {
    MurBoard t;
    t.idle();
    // The order matters: a state may be refused only because of what earlier writes left in the
    // other latches.
    for (auto [n, v] : GetParam().writes) t.latch(n, v);
    // ASSERT rather than EXPECT, since front() on an empty list would be undefined. Only the first
    // record is compared, so the setup writes must not cause one of their own.
    ASSERT_FALSE(t.violations.empty());
    EXPECT_NE(t.violations.list().front().what.find(GetParam().what), std::string::npos)
        << t.violations.summary();
}

// Each case turns on one bad bit pattern. 7Ah switches 12 V on while bit 6 still holds the target
// off; BBh powers the target with bit 7 high. In the last case 3Bh becomes 33h, which turns the
// data drive on while the chip is already in read mode.
INSTANTIATE_TEST_SUITE_P(
    Table, MurRefused,
    ::testing::Values(RefusedState{"TwelveVoltsTargetOff",
                                   {{4, 0x7A}},
                                   "12 V on RST/VPP while the target is off"},
                      RefusedState{"VppLevel21", {{4, 0x1A}}, "VPP level other than 12 V"},
                      RefusedState{"VccNotFive", {{4, 0xBB}}, "VCC other than 5 V"},
                      RefusedState{"DataDriveWhileChipReads",
                                   {{1, 0x74}, {2, 0xCF}, {1, 0x7C}, {4, 0x3B}, {4, 0x33}},
                                   "data drive on while the chip drives P1"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace koro::sim
