// The device dialogs of vok on the simulated board with its 40-pin chip model: keys
// in, the screen, the chip and the register trace out, on the virtual clock.
#include <gtest/gtest.h>

#include <functional>

#include "Session.h"
#include "sim/VokSimulation.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

// Screen character code that the progress bars are drawn with; the tests count or rule out bar
// cells by it.
constexpr std::uint8_t block = 178;

// The rig's simulation must be the vok kind for the cast to succeed. The chip is reached by
// reference, so bytes planted in its memory before the run are what the dialogs then find.
sim::Chip40& chipOf(Rig& rig) {
    auto* vok = dynamic_cast<sim::VokSimulation*>(rig.simulation(1));
    EXPECT_NE(vok, nullptr);
    EXPECT_NE(vok->chip(), nullptr);
    return *vok->chip();
}

// The step 7 is odd, so each run of 256 addresses holds every byte value once. Some tests lean on
// single values: pattern(0x10) is 73h, with bit 2 low, and pattern(0x21) is EAh, not the erased
// value FFh.
std::uint8_t pattern(std::size_t i) { return std::uint8_t(i * 7 + 3); }

// The 40-pin chip sees power only while latch 4 bit 6 is 0 (enableTarget).
bool targetEverEnabled(const Rig& rig) {
    // Replays the trace to know what both ports held at each moment. The data value has to be
    // remembered because the latch takes it over later, when the control port is written.
    std::uint8_t control = 0, data = 0;
    for (const auto& a : rig.log.accesses()) {
        if (!a.isWrite) continue;
        if (a.port == 0x378) data = a.value;
        if (a.port == 0x37A) {
            // Looks for the write that raises control bit 2 while bits 0, 1 and 3 select latch 4,
            // with data bit 6 low. For example control going from 02 to 06 with 3F on the data
            // port counts; with 40 on the data port it does not.
            if ((control & 4) == 0 && (a.value & 4) && (a.value & 0x0B) == 0x02 &&
                (data & 0x40) == 0)
                return true;
            // Stored after the test above, which needs the previous value to tell a rising bit 2
            // from one that was already high.
            control = a.value;
        }
    }
    return false;
}

std::string at(const Rig& rig, int x, int y, int length) {
    return rig.text(dialogColumn(x), dialogRow(y), length);
}

// A run checked at several places: for checkpoint i the program runs from the start
// with the keys of steps 0..i, each step but the last followed by the key that
// ends its wait, and stops at the wait of step i.
struct Step {
    // Keys for this step alone. They start from where the previous step's wait was ended, which is
    // why later steps often begin with close().
    std::function<void(Session&)> keys;
    std::function<void(Rig&)> check;
};

// Nothing carries over between checkpoints: each one gets a new rig, a new setUp and the whole key
// history again. Three steps therefore mean three runs, with the keys of one, two and three steps.
// A fatal assertion in here returns from this function, not from the calling test.
void runSteps(const std::function<void(Rig&)>& setUp, const std::vector<Step>& steps,
              RigOptions options = {}) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        Rig rig(vokConfig(), options);
        setUp(rig);
        // One Session for all steps of a run, because it remembers where the highlights were left;
        // a new one per step would press the wrong number of arrow keys.
        Session s(rig.keys);
        for (std::size_t j = 0; j <= i; ++j) {
            // Answers the wait that the previous step left open. The last step gets no such key,
            // so its result is still on the screen when the keys run out.
            if (j > 0) rig.keys.press(' ');
            steps[j].keys(s);
        }
        ASSERT_TRUE(rig.runUntilKeysRunOut());
        // Just the last step is checked; the earlier ones had their checks in their own, shorter
        // runs.
        steps[i].check(rig);
        EXPECT_TRUE(rig.simulation(1)->violations().empty())
            << rig.simulation(1)->violations().summary();
    }
}

// Fills the 4 KB that the AT89C51 holds, which is the lower half of the 8 KB vok buffer.
void patternIntoBuffer(Rig& rig) {
    for (std::size_t i = 0; i < 0x1000; ++i) rig.machine().buffer.set(std::int64_t(i), pattern(i));
}

TEST(VokBoard, ProgramVerifyReadBackAndCompare) {
    // Expected checksum, kept to 16 bits. Each 256 bytes of the pattern add up to 7F80h, and
    // sixteen such blocks give 7F800h, so F800 is what the dialog must show.
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < 0x1000; ++i) sum = std::uint16_t(sum + pattern(i));
    runSteps(
        patternIntoBuffer,
        {
            {[](Session& s) { s.open(Dlg::program).run(5, false); },
             [](Rig& rig) {
                 EXPECT_EQ(at(rig, 1, 9, 18), " Programming Ok...");
                 // The comparison covers the full row width, trailing blanks included, so bar
                 // cells left behind the text would fail.
                 EXPECT_EQ(at(rig, 1, 10, 31), " Verify Ok                     ");
                 EXPECT_EQ(rig.video.bells, 1u);
                 const auto memory = chipOf(rig).memory();
                 for (std::size_t i = 0; i < 0x1000; ++i) ASSERT_EQ(memory[i], pattern(i)) << i;
             }},
            // Clear the buffer with File > Fill, then read the chip back into it.
            {[](Session& s) { s.close().fill("0", "1FFF", "FF").open(Dlg::read).run(4, false); },
             [sum](Rig& rig) {
                 EXPECT_EQ(at(rig, 1, 9, 11), " Read Ok...");
                 // The Fill has overwritten the pattern with FF, so finding it here proves that it
                 // came back from the chip.
                 for (std::size_t i = 0; i < 0x1000; ++i)
                     ASSERT_EQ(rig.machine().buffer.get(std::int64_t(i)), pattern(i)) << i;
                 // Read must stay inside its range: the upper half still holds the FF of the Fill.
                 for (std::size_t i = 0x1000; i < 0x2000; ++i)
                     ASSERT_EQ(rig.machine().buffer.get(std::int64_t(i)), 0xFF) << i;
                 char line[40];
                 std::snprintf(line, sizeof line, " Check Sum                %04X", sum);
                 EXPECT_EQ(at(rig, 1, 4, 30), line);
                 // Counts over the row from column 16 to 37 instead of testing fixed cells, so a
                 // bar that is too long fails as well as one that is too short.
                 int blocks = 0;
                 for (int x = 16; x <= 37; ++x)
                     blocks += rig.video.charAt(dialogColumn(x), dialogRow(6)) == block;
                 EXPECT_EQ(blocks, 15);
             }},
            {[](Session& s) { s.close().open(Dlg::compare).run(4, false); },
             [](Rig& rig) { EXPECT_EQ(at(rig, 1, 8, 14), " Compare ok..."); }},
            // One buffer byte changed: Compare names its address and rings once.
            {[](Session& s) { s.close().fill("123", "123", "0").open(Dlg::compare).run(4, false); },
             [](Rig& rig) {
                 // The chip holds pattern(0x123), which is F8h, and the buffer byte was filled
                 // with 0, so this is the one address that differs.
                 EXPECT_EQ(at(rig, 1, 8, 14), " Error at 0123");
                 const auto bells = rig.video.bells;
                 // The count covers the whole replayed run, earlier steps included. The successful
                 // Compare in between adds no bell.
                 EXPECT_EQ(bells, 1u + 1u + 1u);  // Programming Ok, Read Ok, this one
             }},
        });
}

TEST(VokBoard, BlankCheckOnABlankAndOnAProgrammedChip) {
    // 0 stands for a chip left blank, not for a dirty byte at address 0. The other two put the
    // byte in the middle and at the very last address, where a check that ends one byte early
    // would miss it.
    for (std::size_t dirty : {std::size_t(0), std::size_t(0x800), std::size_t(0xFFF)}) {
        const bool blank = dirty == 0;
        Rig rig(vokConfig());
        if (!blank) chipOf(rig).memory()[dirty] = 0x5A;
        // The temporary Session may go at once: it just queues keys in rig.keys, which the run
        // reads afterwards.
        Session(rig.keys).menu(1);
        ASSERT_TRUE(rig.runUntilKeysRunOut());
        char expected[16];
        std::snprintf(expected, sizeof expected, "Error at %04zX", dirty);
        EXPECT_EQ(rig.text(29, 10, 13),
                  blank ? std::string("Blank ok...  ") : std::string(expected));
        EXPECT_EQ(rig.video.bells, blank ? 0u : 1u);
        // Counts cells that have both the bar character and the expected attribute. The full 16
        // are demanded for a blank chip alone, as a check that finds an error need not complete
        // its bar.
        int yellow = 0;
        for (int c = 28; c < 28 + 16; ++c)
            yellow += rig.video.charAt(c, 9) == block && rig.attr(c, 9) == 0x7E;
        if (blank) {
            EXPECT_EQ(yellow, 16);
        }
        EXPECT_TRUE(rig.simulation(1)->violations().empty());
    }
}

// Starts from a chip that is both full and locked, so the erase has to undo both. The second step
// goes straight to menu item 1, as the key that ends the erase's wait already leads back to the
// pull-down.
TEST(VokBoard, EraseThenBlankCheck) {
    runSteps(
        [](Rig& rig) {
            auto memory = chipOf(rig).memory();
            // Runs to memory.size(), so the whole chip model is dirty and not just the range a
            // dialog would show.
            for (std::size_t i = 0; i < memory.size(); ++i) memory[i] = pattern(i);
            chipOf(rig).setLockBits(sim::lockBit::one | sim::lockBit::two);
        },
        {
            {[](Session& s) { s.menu(2).type("y\r"); },
             [](Rig& rig) {
                 EXPECT_EQ(rig.text(27, 10, 10), "Already...");
                 EXPECT_EQ(chipOf(rig).erases(), 1u);
                 for (std::uint8_t b : chipOf(rig).memory()) ASSERT_EQ(b, 0xFF);
                 // Erasing releases the lock bits along with the contents.
                 EXPECT_EQ(chipOf(rig).lockBits(), 0);
             }},
            {[](Session& s) { s.menu(1); },
             [](Rig& rig) { EXPECT_EQ(rig.text(29, 10, 11), "Blank ok..."); }},
        });
}

// Lock levels 1 to 3 after programming 0..Fh: what the chip then refuses.
struct LockCase {
    int level;
    // Lock bits accumulate with the level: 1 gives 01, 2 gives 03 and 3 gives 07.
    std::uint8_t bits;
    // With the first bit alone the chip can still be read and Compare succeeds. From level 2 on
    // reading back is refused, so Compare already fails at the first address.
    const char* compare;  // Compare of 0..Fh afterwards
    friend void PrintTo(const LockCase& c, std::ostream* os) { *os << "level " << c.level; }
};

class VokLock : public ::testing::TestWithParam<LockCase> {};

// Programs and verifies while the chip is still open, then locks it, then tries Compare and a
// further Program. The order matters: once locked, the chip would not take the bytes that Compare
// needs.
TEST_P(VokLock, ChipRefusesWhatItsLockBitsForbid) {
    const LockCase& c = GetParam();
    runSteps(
        patternIntoBuffer,
        {
            {[](Session& s) { s.open(Dlg::program).range("0", "F").run(5, false); },
             [](Rig& rig) { EXPECT_EQ(at(rig, 1, 10, 9), " Verify O"); }},
            {[c](Session& s) { s.close().menu(6).type(std::to_string(c.level) + "\r"); },
             [c](Rig& rig) {
                 EXPECT_EQ(rig.text(23, 11, 8), "Ready...");
                 EXPECT_EQ(chipOf(rig).lockBits(), c.bits);
             }},
            {[](Session& s) { s.open(Dlg::compare).range("0", "F").run(4, false); },
             [c](Rig& rig) { EXPECT_EQ(at(rig, 1, 8, 14), c.compare); }},
            // Lock bit 1 stops programming: erased byte 20h no longer takes buffer byte 21h.
            {[](Session& s) { s.close().open(Dlg::program).range("20", "20", "21").run(5, false); },
             [](Rig& rig) {
                 // Guards the next check: if the buffer byte were FF, the erased chip byte would
                 // match it already and no programming error could appear.
                 ASSERT_NE(rig.machine().buffer.get(0x21), 0xFF);
                 EXPECT_EQ(at(rig, 1, 9, 24), " Programming error 0020 ");
                 EXPECT_EQ(chipOf(rig).memory()[0x20], 0xFF);
             }},
        });
}

INSTANTIATE_TEST_SUITE_P(Levels, VokLock,
                         ::testing::Values(LockCase{1, 0x01, " Compare ok..."},
                                           LockCase{2, 0x03, " Error at 0000"},
                                           LockCase{3, 0x07, " Error at 0000"}));

TEST(VokBoard, AutoProgramBlankChip) {
    runSteps(patternIntoBuffer,
             {
                 {[](Session& s) { s.open(Dlg::program).range("0", "FF").run(4, false); },
                  [](Rig& rig) {
                      EXPECT_EQ(at(rig, 1, 9, 31), " Blank check Ok...             ");
                      EXPECT_EQ(at(rig, 1, 10, 31), " Programming Ok...             ");
                      EXPECT_EQ(at(rig, 1, 11, 31), " Verify Ok...                  ");
                      EXPECT_EQ(at(rig, 1, 12, 31), " Locked Ok...                  ");
                      // Auto Program finishes without a bell, whereas the plain Program item rings
                      // once on success.
                      EXPECT_EQ(rig.video.bells, 0u);
                      const auto memory = chipOf(rig).memory();
                      for (std::size_t i = 0; i < 0x100; ++i) ASSERT_EQ(memory[i], pattern(i)) << i;
                      // The buffer holds the pattern up to FFF, so FF here shows that programming
                      // stopped at the end of the range.
                      for (std::size_t i = 0x100; i < 0x1000; ++i) ASSERT_EQ(memory[i], 0xFF) << i;
                      // Auto Program locks with all three bits, the same value as lock level 3.
                      EXPECT_EQ(chipOf(rig).lockBits(), 0x07);
                  }},
             });
}

TEST(VokBoard, AutoProgramStopsOnAChipThatIsNotBlank) {
    Rig rig(vokConfig());
    patternIntoBuffer(rig);
    // The blank check looks at the whole chip and not just at 0..F, so this byte alone must stop
    // the sequence.
    chipOf(rig).memory()[0xF00] = 0x00;  // far outside the range
    Session(rig.keys).open(Dlg::program).range("0", "F").run(4, false);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(at(rig, 1, 9, 31), " Blank check error...          ");
    // An empty row 10 means that the programming stage was never announced; the pulse count below
    // confirms that the chip received nothing.
    EXPECT_EQ(at(rig, 1, 10, 31), std::string(31, ' '));
    EXPECT_EQ(rig.video.bells, 1u);
    EXPECT_EQ(chipOf(rig).programmingPulses(), 0u);
    EXPECT_EQ(chipOf(rig).lockBits(), 0);
}

TEST(VokBoard, OneByteAutoProgramKeepsEveryBarOnItsRow) {
    // The blank check covers all 4 KB while the range is one byte: its bar is sized
    // from the whole chip, so nothing runs past the result text or onto the next row.
    runSteps(patternIntoBuffer,
             {
                 {[](Session& s) { s.open(Dlg::program).range("7", "7", "7").run(4, false); },
                  [](Rig& rig) {
                      EXPECT_EQ(at(rig, 1, 12, 13), " Locked Ok...");
                      // Searches rows 1 to 12 across the window for bar cells, since a bar of the
                      // wrong length could end up on a row other than its own.
                      for (int y = 1; y <= 12; ++y) {
                          for (int x = 1; x <= 37; ++x)
                              EXPECT_NE(rig.video.charAt(dialogColumn(x), dialogRow(y)), block)
                                  << x << "," << y;
                      }
                      EXPECT_EQ(chipOf(rig).memory()[7], pattern(7));
                  }},
                 // Closed: the screen under the box is as it was, Program pull-down open.
                 {[](Session& s) { s.close(); },
                  [](Rig& rig) {
                      // A second program that merely opens and closes the same dialog supplies the
                      // reference screen. Its highlight also ends on menu item 5, so the two
                      // screens can be compared byte for byte.
                      Rig fresh(vokConfig());
                      Session(fresh.keys).menu(5).close();
                      ASSERT_TRUE(fresh.runUntilKeysRunOut());
                      EXPECT_EQ(rig.video.bytes, fresh.video.bytes) << rig.screenDump();
                  }},
             });
}

TEST(VokBoard, ByteThatNeverProgramsIsReportedWithItsAddress) {
    RigOptions options;
    // Address 10h, bit 2: the simulated chip never lets this bit go low.
    options.sim.stuckBits = {{0x10, 2}};
    // Program item: the error names 0010h; what came before stays programmed.
    runSteps(
        patternIntoBuffer,
        {
            {[](Session& s) { s.open(Dlg::program).range("0", "1F").run(5, false); },
             [](Rig& rig) {
                 // Guards the choice of address: pattern(0x10) is 73h, 0111 0011, whose bit 2 is
                 // 0. If the pattern had a 1 there, the stuck bit would do no harm and the test
                 // would prove nothing.
                 EXPECT_EQ(rig.machine().buffer.get(0x10) & 4,
                           0);  // the pattern needs bit 2 low here
                 EXPECT_EQ(at(rig, 1, 9, 24), " Programming error 0010 ");
                 EXPECT_EQ(rig.attr(dialogColumn(1), dialogRow(9)), 0x74);
                 EXPECT_EQ(rig.video.bells, 2u);
                 EXPECT_EQ(at(rig, 1, 10, 13), "             ");  // no verify
                 const auto memory = chipOf(rig).memory();
                 for (std::size_t i = 0; i < 0x10; ++i) EXPECT_EQ(memory[i], pattern(i)) << i;
                 // Programming ends at the failing byte: the rest of the range stays erased. The
                 // pattern has no FF between 11h and 1Fh, so a byte programmed there would be
                 // noticed.
                 for (std::size_t i = 0x11; i < 0x20; ++i) EXPECT_EQ(memory[i], 0xFF) << i;
             }},
            // Auto Program on a fresh (erased) chip stops at the same byte and locks nothing.
            {[](Session& s) { s.close().menu(2).type("y\r").press(' ').menu(5).run(4, false); },
             [](Rig& rig) {
                 // This step reopens the dialog with menu(5), and the Session still has its
                 // highlight on item 5 from the first step, so run(4) moves up one row.
                 EXPECT_EQ(at(rig, 1, 9, 18), " Blank check Ok...");
                 EXPECT_EQ(at(rig, 1, 10, 31), " Programming error at 0010     ");
                 EXPECT_EQ(at(rig, 1, 11, 31), std::string(31, ' '));
                 // The failure comes before the locking stage, so the chip stays open.
                 EXPECT_EQ(chipOf(rig).lockBits(), 0);
             }},
        },
        options);
}

// Every range the check refuses reaches neither the chip nor the buffer.
struct RefusedCase {
    // The cases break one limit at a time or several: with the AT89C52, 0..1FFF from buffer 1
    // would end at 2000, one past the buffer, although the chip range itself is fine.
    const char* name;
    int typeSteps;
    const char *start, *end, *buffer;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class VokRefusedRange : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(VokRefusedRange, NeitherChipNorBufferIsTouched) {
    const RefusedCase& c = GetParam();
    // Each item gets its own rig, so a trace that shows power to the chip belongs to that item
    // alone.
    for (int item : {4, 5}) {  // Auto Program and Program; Read below
        RigOptions options;
        // The simulated socket has to hold the type that two presses in Setup select.
        if (c.typeSteps == 2) options.sim.chip = "AT89C55";
        Rig rig(vokConfig(), options);
        patternIntoBuffer(rig);
        Session s(rig.keys);
        s.cycleDeviceType(c.typeSteps)
            .open(Dlg::program)
            .range(c.start, c.end, c.buffer)
            .run(item, false);
        ASSERT_TRUE(rig.runUntilKeysRunOut());
        EXPECT_EQ(at(rig, 15, item == 4 ? 6 : 7, 13), " Range error ") << item;
        // Stricter than looking at the chip's contents, which a mere read would leave unchanged:
        // the chip must not even have been powered.
        EXPECT_FALSE(targetEverEnabled(rig)) << item;
        EXPECT_EQ(chipOf(rig).programmingPulses(), 0u);
    }
    RigOptions options;
    if (c.typeSteps == 2) options.sim.chip = "AT89C55";
    Rig rig(vokConfig(), options);
    // For Read the buffer is the side at risk. No pattern is loaded this time, because the last
    // loop expects the buffer to be FF throughout, as it is at the start.
    Session s(rig.keys);
    s.cycleDeviceType(c.typeSteps).open(Dlg::read).range(c.start, c.end, c.buffer).run(4, false);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(at(rig, 16, 6, 13), " Range error ");
    EXPECT_FALSE(targetEverEnabled(rig));
    for (std::uint8_t b : rig.machine().buffer.bytes()) ASSERT_EQ(b, 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Table, VokRefusedRange,
                         ::testing::Values(RefusedCase{"StartAboveEnd", 0, "11", "10", "0"},
                                           RefusedCase{"StartAboveLimit", 0, "1000", "1000", "0"},
                                           RefusedCase{"EndAboveLimit", 0, "0", "1000", "0"},
                                           RefusedCase{"StartNegative", 0, "8000", "10", "0"},
                                           RefusedCase{"EndWraps", 0, "FF0", "7FFF", "0"},
                                           RefusedCase{"BufferNegative", 0, "0", "F", "FFF0"},
                                           RefusedCase{"BufferPastItsEnd", 1, "0", "1FFF", "1"},
                                           RefusedCase{"C55WholeChip", 2, "0", "4FFF", "0"},
                                           RefusedCase{"C55UpperPart", 2, "2000", "20FF", "0"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(VokBoard, C55ReachablePartProgramsAndReadsBack) {
    RigOptions options;
    // Must agree with the two Setup steps below, which select the AT89C55 in the program.
    options.sim.chip = "AT89C55";
    Rig rig(vokConfig(), options);
    for (std::size_t i = 0; i < 0x2000; ++i) rig.machine().buffer.set(std::int64_t(i), pattern(i));
    // End Device alone is typed: Setup leaves it at 4FFF, which would be refused, while the start
    // is already 0. The 8 KB up to 1FFF also use the buffer to its last byte.
    Session(rig.keys).cycleDeviceType(2).open(Dlg::program).field(2, "1FFF").run(5, false);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(rig.text(24, 21, 26), " Only 0000-1FFF reachable ");
    EXPECT_EQ(at(rig, 1, 9, 18), " Programming Ok...");
    EXPECT_EQ(at(rig, 1, 10, 10), " Verify Ok");
    const auto memory = chipOf(rig).memory();
    for (std::size_t i = 0; i < 0x2000; ++i) ASSERT_EQ(memory[i], pattern(i)) << i;
    // The part of the chip above the reachable 8 KB must remain erased; an address that ran on
    // past 1FFF would show here.
    for (std::size_t i = 0x2000; i < memory.size(); ++i) ASSERT_EQ(memory[i], 0xFF) << i;
    EXPECT_TRUE(rig.simulation(1)->violations().empty())
        << rig.simulation(1)->violations().summary();
}

}  // namespace
}  // namespace koro::test
