// mur as a whole: the start-up probe of the MUR adapter on LPT1 and LPT2, the
// prompt when neither answers, and device work through the dialogs on the
// simulated board.
#include <gtest/gtest.h>

#include "device/Session.h"
#include "family20/Pins20.h"
#include "sim/MurSimulation.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

sim::SimOptions noAdapter() {
    sim::SimOptions o;
    o.noAdapter = true;
    return o;
}

sim::SimOptions otherAdapter() {
    sim::SimOptions o;
    o.adapterId = "87654321";
    return o;
}

// The cast result is dereferenced at once, so lpt has to name a port whose simulation is a
// MurSimulation. Port 1 is the default because most tests here leave the port list alone.
sim::MurSimulation& murSim(Rig& rig, int lpt = 1) {
    return *dynamic_cast<sim::MurSimulation*>(rig.simulation(lpt));
}

// The text is 51 characters long, which is why the tests compare row(1).substr(0, 51). "MUR
// adapter " begins after "Insert " and so fills columns 8 to 19.
constexpr const char* prompt = "Insert MUR adapter to KORO before executing program";

TEST(MurStartup, FindsItsAdapterOnLpt1) {
    Rig rig(murConfig());
    // Keys are queued before the program starts. runUntilKeysRunOut then stops with Setup still
    // open, so its port line can be read from the screen.
    rig.keys.extended(key::left).extended(key::left).press(key::enter);  // open Setup
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_TRUE(rig.state().adapterPresent);
    EXPECT_EQ(rig.state().dataPort, 0x378);
    EXPECT_EQ(rig.state().adapterId, std::string(family20::expectedAdapterId));
    EXPECT_FALSE(rig.screenHas("Insert "));
    EXPECT_TRUE(rig.screenHas(" Port     LPT1 "));
    EXPECT_EQ(rig.row(1).substr(0, 60),
              "                  AT892051 Programmer with adapter KORO PLUS");
    EXPECT_TRUE(murSim(rig).violations().empty()) << murSim(rig).violations().summary();
}

TEST(MurStartup, FallsBackToLpt2AndSetupShowsIt) {
    const sim::SimOptions none = noAdapter();
    RigOptions o;
    o.lpt = {"sim", "sim", "none"};
    // A null entry leaves the port on the shared o.sim options, while a pointer replaces them for
    // that port. Here only LPT1 loses its adapter. The options object is declared before the rig
    // and therefore outlives it.
    o.simPerPort = {&none, nullptr, nullptr};
    Rig rig(murConfig(), o);
    rig.keys.extended(key::left).extended(key::left).press(key::enter);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_TRUE(rig.state().adapterPresent);
    // The three registers sit at base, base + 1 and base + 2, so a switch to LPT2 has to move them
    // together: 278h, 279h and 27Ah.
    EXPECT_EQ(rig.state().dataPort, 0x278);
    EXPECT_EQ(rig.state().statusPort, 0x279);
    EXPECT_EQ(rig.state().controlPort, 0x27A);
    EXPECT_FALSE(rig.screenHas("Insert "));
    EXPECT_TRUE(rig.screenHas(" Port     LPT2 ")) << rig.screenDump();
    // LPT2's board got its idle latches before the probe: all five, target off.
    EXPECT_EQ(rig.board(2).latch(1), 0x7E);
    EXPECT_EQ(rig.board(2).latch(2), 0xFF);
    EXPECT_EQ(rig.board(2).latch(3), 0xFF);
    EXPECT_EQ(rig.board(2).latch(4), 0x7B);
    EXPECT_EQ(rig.board(2).latch(5), 0xFF);
    // identifyAdapter writes latches 1 to 4 but not latch 5, so the single write counted here is
    // the one that set the idle value.
    EXPECT_EQ(rig.board(2).latchWrites(5), 1u);
    EXPECT_TRUE(murSim(rig, 2).violations().empty()) << murSim(rig, 2).violations().summary();
}

TEST(MurStartup, DeviceWorkGoesToLpt2) {
    const sim::SimOptions none = noAdapter();
    RigOptions o;
    o.lpt = {"sim", "sim", "none"};
    o.simPerPort = {&none, nullptr, nullptr};
    Rig rig(murConfig(), o);
    // Neighbouring bytes differ, so data shifted by one address would fail the check below. The
    // pattern repeats every 256 bytes: addresses 0x3C and 0x13C both get 0x00.
    for (int a = 0; a < 0x800; ++a) rig.machine().buffer.set(a, std::uint8_t(a ^ 0x3C));
    Session s(rig.keys);
    s.open(Dlg::program).run(5).close().quit();
    EXPECT_EQ(rig.run(), 0);
    const auto mem = murSim(rig, 2).chip()->memory();
    for (std::size_t a = 0; a < mem.size(); ++a) ASSERT_EQ(mem[a], std::uint8_t(a ^ 0x3C)) << a;
    // LPT1 has a board and a chip too, only no adapter, so a pulse sent to the wrong port would be
    // counted here.
    EXPECT_EQ(murSim(rig, 1).chip()->programPulses(), 0u);
    EXPECT_TRUE(murSim(rig, 2).violations().empty()) << murSim(rig, 2).violations().summary();
    // Quit leaves LPT2's board released: latch 4 bits 2, 3 and 6 set.
    EXPECT_EQ(rig.board(2).latch(4) & 0x4C, 0x4C);
}

struct NoAdapterCase {
    const char* name;
    sim::SimOptions lpt1;
    bool lpt2;  // a board without adapter on LPT2 too
};

// GoogleTest finds this function by its signature and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const NoAdapterCase& c, std::ostream* os) { *os << c.name; }

class MurWithoutAdapter : public ::testing::TestWithParam<NoAdapterCase> {
protected:
    RigOptions options() const {
        RigOptions o;
        // LPT1 takes its options from here, because its simPerPort entry below stays null.
        o.sim = GetParam().lpt1;
        o.lpt = {"sim", GetParam().lpt2 ? "sim" : "none", "none"};
        o.simPerPort = {nullptr, GetParam().lpt2 ? &lpt2_ : nullptr, nullptr};
        return o;
    }
    // A member rather than a local of options(), since the returned RigOptions holds a pointer to
    // it. The fixture lives until the test body, and with it the rig, is done.
    sim::SimOptions lpt2_ = noAdapter();
};

TEST_P(MurWithoutAdapter, PromptThenAnyOtherKeyEnds) {
    Rig rig(murConfig(), options());
    // Enter is the one key these tests use to go on from the prompt; 'x' stands for the others,
    // and the program then ends with exit code 0.
    rig.keys.press('x');
    EXPECT_EQ(rig.run(), 0);
    EXPECT_TRUE(rig.machine().endedAtPrompt);
    EXPECT_FALSE(rig.state().adapterPresent);
    // The screen stays as it was: the prompt on rows 1 and 2.
    EXPECT_EQ(rig.row(1).substr(0, 51), prompt);
    EXPECT_EQ(rig.attr(1, 1), 0x0F);
    // Blinking is attribute bit 7: 0x0F | 0x80 is 0x8F. Columns 8 and 19 are the first and last of
    // the blinking part, and column 20 is back to steady white.
    EXPECT_EQ(rig.attr(8, 1), 0x8F);  // "MUR adapter " blinks
    EXPECT_EQ(rig.attr(19, 1), 0x8F);
    EXPECT_EQ(rig.attr(20, 1), 0x0F);
    EXPECT_EQ(rig.row(2).substr(0, 26), "Press enter to continue : ");
    EXPECT_EQ(rig.video.bells, 2u);
    // The latches stay as the probe left them: no release writes.
    EXPECT_EQ(rig.board(1).latch(4), 0x7B);
}

TEST_P(MurWithoutAdapter, EnterGoesOnAndTheDialogsAnswerNoAdapter) {
    Rig rig(murConfig(), options());
    rig.keys.press(key::enter);
    Session s(rig.keys);
    s.open(Dlg::read);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_FALSE(rig.state().adapterPresent);
    EXPECT_FALSE(rig.machine().endedAtPrompt);
    EXPECT_TRUE(rig.screenHas("No adapter")) << rig.screenDump();
    // The title has taken the place of the prompt on row 1, so Enter led into the normal screen
    // although adapterPresent stays false.
    EXPECT_EQ(rig.row(1).substr(0, 60),
              "                  AT892051 Programmer with adapter KORO PLUS");
}

INSTANTIATE_TEST_SUITE_P(Table, MurWithoutAdapter,
                         ::testing::Values(NoAdapterCase{"NoAdapterLpt1Only", noAdapter(), false},
                                           NoAdapterCase{"NoAdapterOnEither", noAdapter(), true},
                                           NoAdapterCase{"OtherIdentification", otherAdapter(),
                                                         false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MurStartup, NoBoardAtAllAsksForTheAdapter) {
    RigOptions o;
    o.sim.noBoard = true;
    Rig rig(murConfig(), o);
    rig.keys.press(key::esc);
    EXPECT_EQ(rig.run(), 0);
    // Each of the eight nibbles reads 0111: the status lines are high and the inverted BUSY
    // supplies the 0. The text is stored even though the identification failed.
    EXPECT_EQ(rig.state().adapterId, "77777777");
    EXPECT_EQ(rig.row(1).substr(0, 51), prompt);
}

// Auto Program of the whole AT89C2051 from the dialog: blank check, program, verify
// and both lock bits, on the real driver and board, with no illegal pin state.
TEST(MurProgram, AutoProgramWholeChip) {
    Rig rig(murConfig());
    // The factor 13 is odd, so every block of 256 addresses holds each byte value once, 0xFF
    // included, and neighbours differ by 13.
    for (int a = 0; a < 0x800; ++a) rig.machine().buffer.set(a, std::uint8_t(a * 13 + 7));
    Session s(rig.keys);
    s.open(Dlg::program).run(4).close().quit();
    EXPECT_EQ(rig.run(), 0);
    auto& sim = murSim(rig);
    const auto mem = sim.chip()->memory();
    for (std::size_t a = 0; a < mem.size(); ++a) ASSERT_EQ(mem[a], std::uint8_t(a * 13 + 7)) << a;
    EXPECT_TRUE(sim.chip()->lockBit1());
    EXPECT_TRUE(sim.chip()->lockBit2());
    EXPECT_TRUE(sim.violations().empty()) << sim.violations().summary();
}

TEST(MurProgram, ReadOfAnAt89C1051FromTheDialog) {
    RigOptions o;
    o.sim.chip = "AT89C1051";
    Rig rig(murConfig(), o);
    auto& sim = murSim(rig);
    // The value changes every four addresses and reaches 0xFF at address 1023, so across the 1024
    // bytes no value returns in a later group. A read that wrapped early would show.
    for (std::size_t a = 0; a < 1024; ++a) sim.chip()->memory()[a] = std::uint8_t(a >> 2);
    Session s(rig.keys);
    // The type has to be chosen before the read dialog opens, because it brings the address limit
    // down to 3FFh, checked below.
    s.cycleDeviceType(1);  // Setup: Type 89C1051
    s.open(Dlg::read).run(4).close().quit();
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.state().deviceLimit, 0x3FF);
    for (int a = 0; a < 1024; ++a)
        ASSERT_EQ(rig.machine().buffer.get(a), std::uint8_t(a >> 2)) << a;
    // The first buffer byte past the limit still has its erased value, so the read stopped after
    // 1024 bytes.
    EXPECT_EQ(rig.machine().buffer.get(0x400), 0xFF);
    EXPECT_TRUE(sim.violations().empty()) << sim.violations().summary();
}

}  // namespace
}  // namespace koro::test
