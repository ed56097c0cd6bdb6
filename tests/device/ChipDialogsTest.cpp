// The Blank check, Erase and Lock boxes of the Program menu, on a chip driver double.
#include <gtest/gtest.h>

#include "FakeDriver.h"
#include "Session.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

// Member order matters: options() runs while rig is being built, writes to driver and hands over
// its address, so driver must be declared, and thus constructed, before rig. It is also destroyed
// after rig. s is built on rig.keys and so comes last.
struct Fixture {
    explicit Fixture(const ProgramConfig& config = vokConfig(), bool adapter = true)
        : rig(config, options(adapter, config)) {
        // Queued ahead of whatever the test adds, so the test's own first key reaches the menu and
        // not the adapter prompt.
        if (config.probesAdapter && !adapter) rig.keys.press(key::enter);  // go on without it
    }
    RigOptions options(bool adapter, const ProgramConfig& config) {
        driver.adapterAnswers = adapter;
        driver.levels = config.family == Family::forty ? 3 : 2;
        RigOptions o;
        o.driver = &driver;
        return o;
    }
    FakeChipDriver driver;
    Rig rig;
    Session s{rig.keys};
};

// The screen with the Program pull-down open on `item`, before any box opened.
std::array<std::uint8_t, 4000> pullDownScreen(const ProgramConfig& config, int item) {
    // Enter opens the pull-down on item 1, so item n takes n - 1 Downs: none for Blank check, five
    // for Lock (6). Tests compare these bytes with their own screen after closing a box, which
    // covers each character and attribute at once.
    Fixture f(config);
    f.rig.keys.press(key::enter);
    for (int i = 1; i < item; ++i) f.rig.keys.extended(key::down);
    // EXPECT and not ASSERT: ASSERT returns without a value, which does not compile in a function
    // that returns a result.
    EXPECT_TRUE(f.rig.runUntilKeysRunOut());
    return f.rig.video.bytes;
}

// The Blank check and Erase boxes draw in the Program menu's window (origin screen 2, 5).
constexpr int menuColumn(int x) { return 1 + x; }
constexpr int menuRow(int y) { return 4 + y; }

TEST(BlankDialog, BlankChipFillsTheBarAndSaysSo) {
    Fixture f;
    // The fields are narrowed to 100..1FF first, so a check that used them would record something
    // other than 0..FFF.
    f.s.open(Dlg::read).range("100", "1FF").close().menu(1);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    // The whole chip, whatever the fields hold.
    EXPECT_EQ(f.driver.calls, (std::vector<DriverCall>{{"blankCheck", 0, 0xFFF, 0}}));
    // For 4096 bytes the double draws 15 blocks while stepping and the sixteenth when it finishes.
    for (int x = 27; x < 27 + 16; ++x) {
        EXPECT_EQ(f.rig.video.charAt(menuColumn(x), menuRow(5)), FakeChipDriver::block) << x;
        EXPECT_EQ(f.rig.attr(menuColumn(x), menuRow(5)), 0x7E) << x;  // yellow over the blue
    }
    EXPECT_EQ(f.rig.text(menuColumn(28), menuRow(6), 11), "Blank ok...");
    EXPECT_EQ(f.rig.attr(menuColumn(28), menuRow(6)), 0x70);
    EXPECT_EQ(f.rig.video.bells, 0u);
    EXPECT_EQ(f.rig.video.charAt(menuColumn(24), menuRow(3)), 218);  // frame corners
    EXPECT_EQ(f.rig.video.charAt(menuColumn(45), menuRow(7)), 217);
    EXPECT_EQ(f.rig.attr(menuColumn(24), menuRow(3)), 0x7F);
    EXPECT_EQ(f.rig.video.cursorStart, 1);
}

TEST(BlankDialog, NamesTheFirstByteThatIsNotErased) {
    // The first, the last and a middle address. 7F differs from FF in a single bit, which is
    // enough to count as not erased. The second bad byte at FFF must not be reported instead of
    // the earlier one; when `at` is FFF itself, it merely overwrites the first value.
    for (std::size_t at : {std::size_t(0), std::size_t(0x1000 - 1), std::size_t(0x123)}) {
        Fixture f;
        f.driver.chip[at] = 0x7F;
        f.driver.chip[0xFFF] = 0x00;
        f.s.menu(1);
        ASSERT_TRUE(f.rig.runUntilKeysRunOut());
        char expected[16];
        std::snprintf(expected, sizeof expected, "Error at %04zX", at);
        EXPECT_EQ(f.rig.text(menuColumn(28), menuRow(6), 13), expected);
        EXPECT_EQ(f.rig.video.bells, 1u);
    }
}

TEST(BlankDialog, KeyRestoresTheScreen) {
    Fixture f;
    f.s.menu(1).press(' ');
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(f.rig.video.bytes, pullDownScreen(vokConfig(), 1));
}

TEST(BlankDialog, MurWithoutAdapterRefuses) {
    Fixture f(murConfig(), false);
    f.s.menu(1);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(f.rig.text(menuColumn(30), menuRow(5), 13), "No adapter...");
    EXPECT_EQ(f.rig.attr(menuColumn(30), menuRow(5)), 0x7E);
    // The double does not record identifyAdapter, so the probe itself leaves this list empty while
    // a blank check would show up in it.
    EXPECT_TRUE(f.driver.calls.empty());
}

struct EraseCase {
    const char* name;
    const char* keys;  // typed at "y/n : "
    bool erases;
    friend void PrintTo(const EraseCase& c, std::ostream* os) { *os << c.name; }
};

// The instantiation prefix puts the TEST_P cases in the suite Table/EraseDialog. The plain
// TEST(EraseDialog, ...) cases use the default fixture, and gtest does not allow two fixture
// classes in one suite.
class EraseDialog : public ::testing::TestWithParam<EraseCase> {};

TEST(EraseDialog, AsksFirst) {
    Fixture f;
    // No answer is queued, so the run stops with the question still on screen.
    f.s.menu(2);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(f.rig.text(menuColumn(26), menuRow(4), 18), "Erase flash memory");
    EXPECT_EQ(f.rig.attr(menuColumn(26), menuRow(4)), 0x74);
    EXPECT_EQ(f.rig.text(menuColumn(26), menuRow(5), 6), "y/n : ");
    EXPECT_EQ(f.rig.attr(menuColumn(26), menuRow(5)), 0x70);
    EXPECT_TRUE(f.driver.calls.empty());
}

TEST_P(EraseDialog, ErasesOnlyOnYes) {
    const EraseCase& c = GetParam();
    Fixture f;
    // A programmed byte makes the erase visible in the chip image as well as in the call list: it
    // turns to FF only if eraseChip ran.
    f.driver.chip[5] = 0;
    f.s.menu(2).type(c.keys);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    if (c.erases) {
        EXPECT_EQ(f.driver.names(), (std::vector<std::string>{"eraseChip"}));
        EXPECT_EQ(f.driver.chip[5], 0xFF);
        EXPECT_EQ(f.rig.text(menuColumn(26), menuRow(6), 10), "Already...");
        EXPECT_EQ(f.rig.video.bells, 1u);
    } else {
        EXPECT_TRUE(f.driver.calls.empty());
        EXPECT_EQ(f.driver.chip[5], 0x00);
    }
    // Closed, after the key that "Already..." waits for: the screen is as before.
    Fixture g;
    // A second run is needed because the first one stops at "Already..." when it erases. The extra
    // key is sent only in that case; after a refusal the box is already closed and the key would
    // go to the pull-down.
    g.s.menu(2).type(c.keys);
    if (c.erases) g.rig.keys.press(' ');
    ASSERT_TRUE(g.rig.runUntilKeysRunOut());
    EXPECT_EQ(g.rig.video.bytes, pullDownScreen(vokConfig(), 2));
}

// Enter alone and other letters count as a no, just as n and Esc do.
INSTANTIATE_TEST_SUITE_P(
    Table, EraseDialog,
    ::testing::Values(EraseCase{"LowerY", "y\r", true}, EraseCase{"UpperY", "Y\r", true},
                      EraseCase{"No", "n\r", false}, EraseCase{"Esc", "\x1b", false},
                      EraseCase{"EnterAlone", "\r", false}, EraseCase{"OtherLetter", "j\r", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(EraseDialog, MurOpensTheBlankCheckWhateverTheAnswer) {
    // The space after "y\r" answers the "Already..." wait, so the run gets as far as the Blank
    // check. "n\r" needs no such key.
    for (const char* answer : {"n\r", "y\r "}) {
        Fixture f(murConfig());
        // This byte tells the two paths apart: it survives a no, giving "Error at 0010", and is
        // wiped by a yes, giving "Blank ok...".
        f.driver.chip[0x10] = 0x00;
        f.s.menu(2).type(answer);
        ASSERT_TRUE(f.rig.runUntilKeysRunOut());
        const bool erased = answer[0] == 'y';
        EXPECT_EQ(f.driver.names(), erased ? (std::vector<std::string>{"eraseChip", "blankCheck"})
                                           : (std::vector<std::string>{"blankCheck"}));
        EXPECT_EQ(f.driver.calls.back(), (DriverCall{"blankCheck", 0, 0x7FF, 0}));
        // Both outcomes are read as 13 columns, hence the two trailing spaces after the 11
        // characters of "Blank ok...".
        EXPECT_EQ(f.rig.text(menuColumn(28), menuRow(6), 13),
                  erased ? "Blank ok...  " : "Error at 0010");
    }
}

// An arrow key is one key press (0 and its scan code): answering "Already..." with
// it must not also answer the Blank check that follows in mur.
TEST(EraseDialog, ArrowKeyAtTheWaitIsOneKey) {
    Fixture f(murConfig());
    f.s.menu(2).type("y\r");
    f.rig.keys.extended(key::down);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(f.driver.names(), (std::vector<std::string>{"eraseChip", "blankCheck"}));
    // Had the scan code been left over as a second key, it would have closed this box and the text
    // would be gone.
    EXPECT_EQ(f.rig.text(menuColumn(28), menuRow(6), 11), "Blank ok...");
}

// The Lock box is drawn on the whole screen.
struct LockCase {
    const char* name;
    const ProgramConfig& (*config)();
    const char* keys;
    int level;  // 0: nothing programmed
    friend void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }
};

class LockDialog : public ::testing::TestWithParam<LockCase> {};

// The call list is compared whole, so refused answers must leave no trace in it: "4\rx\r\r2\r" has
// three refusals (4, x and an empty line) and still yields the single call lock 2. The runs end
// before the key that closes the box, so "Ready..." can be read.
TEST_P(LockDialog, ProgramsOnlyAnOfferedLevel) {
    const LockCase& c = GetParam();
    Fixture f(c.config());
    f.s.menu(6).type(c.keys);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    if (c.level == 0) {
        EXPECT_TRUE(f.driver.calls.empty());
        EXPECT_FALSE(f.rig.screenHas("Ready..."));
    } else {
        EXPECT_EQ(f.driver.calls, (std::vector<DriverCall>{{"lock", c.level}}));
        EXPECT_EQ(f.rig.text(23, 11, 8), "Ready...");
        EXPECT_EQ(f.rig.video.bells, 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LockDialog,
    ::testing::Values(LockCase{"Vok1", vokConfig, "1\r", 1}, LockCase{"Vok2", vokConfig, "2\r", 2},
                      LockCase{"Vok3", vokConfig, "3\r", 3},
                      LockCase{"VokAsksAgainUntilADigit", vokConfig, "4\rx\r\r2\r", 2},
                      LockCase{"VokEsc", vokConfig, "\x1b", 0},
                      LockCase{"VokRefusedThenEsc", vokConfig, "9\r\x1b", 0},
                      LockCase{"Mur1", murConfig, "1\r", 1}, LockCase{"Mur2", murConfig, "2\r", 2},
                      LockCase{"MurRefusesThree", murConfig, "3\r\x1b", 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(LockDialog, PromptAndBoxPerProgram) {
    struct Case {
        const ProgramConfig& (*config)();
        int levels;
        const char* prompt;
        // Listed and not computed, because the margin differs: the 31-character vok prompt puts
        // the answer at column 54 with the frame at 56, the 22-character mur prompt at 45 with the
        // frame at 49.
        int right;  // frame's right column
    };
    for (const Case& c : {Case{vokConfig, 3, "Lock 1=Bit or 2=Bit or 3=Bit : ", 56},
                          Case{murConfig, 2, "Lock 1=Bit or 2=Bit : ", 49}}) {
        Fixture f(c.config());
        ASSERT_EQ(f.driver.levels, c.levels);
        f.s.menu(6).type("4");  // a refused digit, typed but not yet entered
        ASSERT_TRUE(f.rig.runUntilKeysRunOut());
        const std::string prompt = c.prompt;
        EXPECT_EQ(f.rig.text(23, 10, int(prompt.size())), prompt);
        EXPECT_EQ(f.rig.attr(23, 10), 0x70);  // words black
        // "Lock " fills columns 23 to 27, so the first digit is at 28 and its "=" at 29.
        EXPECT_EQ(f.rig.attr(28, 10), 0x74);  // digits red
        EXPECT_EQ(f.rig.attr(29, 10), 0x70);
        const int answerColumn = 23 + int(prompt.size());
        EXPECT_EQ(f.rig.video.charAt(answerColumn, 10), '4');
        EXPECT_EQ(f.rig.attr(answerColumn, 10), 0x7F);  // typed in white
        EXPECT_EQ(f.rig.video.charAt(21, 9), 218);
        EXPECT_EQ(f.rig.video.charAt(c.right, 9), 191);
        EXPECT_EQ(f.rig.video.charAt(c.right, 13), 217);
        EXPECT_EQ(f.rig.attr(21, 9), 0x7E);                // yellow frame on light grey
        // One column right of and one row below the frame's corner. The mask keeps only the
        // background bits, which are 0 for black.
        EXPECT_EQ(f.rig.attr(c.right + 1, 14) & 0x70, 0);  // shadow
    }
}

TEST(LockDialog, KeyRestoresTheScreen) {
    for (auto config : {vokConfig, murConfig}) {
        Fixture f(config());
        // The final space answers the wait at "Ready...".
        f.s.menu(6).type("1\r ");
        ASSERT_TRUE(f.rig.runUntilKeysRunOut());
        const auto before = pullDownScreen(config(), 6);
        // Compared byte by byte so that a failure names each differing cell. Even bytes are
        // characters and odd ones attributes, 160 to a row: i = 325 is the attribute at column 3,
        // row 3.
        for (int i = 0; i < 4000; ++i) {
            if (f.rig.video.bytes[std::size_t(i)] != before[std::size_t(i)])
                ADD_FAILURE() << config().name << " column " << (i / 2) % 80 + 1 << " row "
                              << i / 160 + 1 << (i % 2 ? " attr" : " char");
        }
    }
}

TEST(EraseDialog, WithoutAdapterRefusesAndErasesNothing) {
    Fixture f(murConfig(), false);
    f.s.menu(2);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    EXPECT_EQ(f.rig.text(menuColumn(30), menuRow(5), 13), "No adapter...");
    // The Blank check box shows the same refusal at the same place, so the absent question is the
    // part of this test that is specific to Erase.
    EXPECT_FALSE(f.rig.screenHas("Erase flash memory"));
    EXPECT_TRUE(f.driver.calls.empty());
}

TEST(LockDialog, MurWithoutAdapterRefuses) {
    Fixture f(murConfig(), false);
    f.s.menu(6);
    ASSERT_TRUE(f.rig.runUntilKeysRunOut());
    // Absolute screen coordinates, unlike the refusals of the other two boxes, which are placed in
    // the menu window.
    EXPECT_EQ(f.rig.text(27, 11, 13), "No adapter...");
    EXPECT_FALSE(f.rig.screenHas("Lock 1"));
    EXPECT_TRUE(f.driver.calls.empty());
}

}  // namespace
}  // namespace koro::test
