// Shell from the File pull-down with a stand-in command interpreter: the screen is
// handed over cleared with the banner, and comes back as it was.
#include <gtest/gtest.h>

#include <string>

#include "buffer/EditorKeys.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

using editkeys::script;

// Records what the screen held when the interpreter was started.
class StandInShell final : public CommandShell {
public:
    // Keeps a reference to the rig's video memory, so the rig must outlive this object. The reason
    // matters only when starts is false.
    StandInShell(VideoMemory& video, bool starts, std::string reason)
        : video_(video), starts_(starts), reason_(std::move(reason)) {}
    // Takes its copies during the call, because the program puts the old screen back once the
    // interpreter returns and the banner could not be seen later. whyNot is written only on
    // failure.
    bool run(std::string& whyNot) override {
        ++runs;
        firstRow = video_.rowText(1);
        secondRow = video_.rowText(2);
        cursorRow = video_.cursorRow;
        attrOfBanner = video_.attrAt(1, 1);
        if (!starts_) whyNot = reason_;
        return starts_;
    }
    int runs = 0;
    std::string firstRow, secondRow;
    int cursorRow = 0;
    std::uint8_t attrOfBanner = 0;

private:
    VideoMemory& video_;
    bool starts_;
    std::string reason_;
};

// Fills a text up to a full screen row: the 21 characters of the VOK banner get 59 blanks. The
// text must not exceed 80 characters, since the subtraction is unsigned.
std::string padded80(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

// The File pull-down with Shell highlighted, as it stands before Enter.
VideoMemory pullDownOnShell(const ProgramConfig& cfg) {
    // A separate program without a shell provides the reference screen, so the tests compare
    // against a screen that no shell run has touched.
    RigOptions o;
    o.sim.noAdapter = true;
    Rig rig(cfg, o);
    script(rig.keys, editkeys::toFileItem(cfg, 4));
    // EXPECT rather than ASSERT: the ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(rig.runUntilKeysRunOut());
    return rig.video;
}

struct BannerCase {
    const char* name;
    bool mur;
    const char* banner;
};

// Runs the same check for both configurations, whose banners name different programs.
class ShellRuns : public ::testing::TestWithParam<BannerCase> {};

TEST_P(ShellRuns, BannerThenTheSameScreenBack) {
    const BannerCase& c = GetParam();
    const ProgramConfig& cfg = c.mur ? murConfig() : vokConfig();
    RigOptions o;
    o.sim.noAdapter = true;
    Rig rig(cfg, o);
    StandInShell shell(rig.video, true, "");
    // Must be set before the keys run, as Enter on the item starts the shell at once.
    rig.machine().commandShell = &shell;
    script(rig.keys, editkeys::toFileItem(cfg, 4) + "Enter");
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(shell.runs, 1);
    EXPECT_EQ(shell.firstRow, padded80(c.banner));
    EXPECT_EQ(shell.secondRow, std::string(80, ' '));
    EXPECT_EQ(shell.cursorRow, 2);        // the interpreter starts below the banner
    EXPECT_EQ(shell.attrOfBanner, 0x07);  // light grey on black
    // The whole screen is compared, colours included, so the pull-down must be open again with
    // Shell highlighted.
    EXPECT_EQ(rig.video.bytes, pullDownOnShell(cfg).bytes);
    EXPECT_EQ(rig.machine().menus.file.headerText, "4");
}

INSTANTIATE_TEST_SUITE_P(Table, ShellRuns,
                         ::testing::Values(BannerCase{"Vok", false, "Exit Return to VOK..."},
                                           BannerCase{"Mur", true, "Exit Return to TALAN..."}),
                         [](const auto& p) { return std::string(p.param.name); });

// Shares its name with the fixture above without a clash, as the parameterised suite is registered
// as Table/ShellRuns. The second Enter works without moving the highlight, so the menu must be
// back on Shell after the first run.
TEST(ShellRuns, TwiceInARow) {
    Rig rig(vokConfig());
    StandInShell shell(rig.video, true, "");
    rig.machine().commandShell = &shell;
    script(rig.keys, editkeys::toFileItem(vokConfig(), 4) + "Enter Enter");
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(shell.runs, 2);
    EXPECT_EQ(rig.video.bytes, pullDownOnShell(vokConfig()).bytes);
}

// Three runs follow the failure: one stops at the message, one dismisses it, and one goes on to
// leave the program.
TEST(ShellFails, ReasonShownAndTheProgramGoesOn) {
    Rig rig(vokConfig());
    StandInShell shell(rig.video, false, "/no/sh: No such file or directory");
    rig.machine().commandShell = &shell;
    script(rig.keys, editkeys::toFileItem(vokConfig(), 4) + "Enter");
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(rig.row(1), padded80("Exit Return to VOK..."));
    EXPECT_EQ(rig.row(2), padded80("The command shell could not be started:"));
    EXPECT_EQ(rig.row(3), padded80("/no/sh: No such file or directory"));
    EXPECT_EQ(rig.text(1, 4, 26), "Press any key to return...");

    // A key brings the screen back; Esc then Quit ends the program normally.
    Rig after(vokConfig());
    StandInShell failing(after.video, false, "gone");
    after.machine().commandShell = &failing;
    // Right would move to another menu if it reached the pull-down. The unchanged screen shows
    // that the wait used up the key.
    script(after.keys, editkeys::toFileItem(vokConfig(), 4) + "Enter Right");
    ASSERT_TRUE(after.runUntilKeysRunOut());
    EXPECT_EQ(after.video.bytes, pullDownOnShell(vokConfig()).bytes);
    Rig quits(vokConfig());
    StandInShell failingToo(quits.video, false, "gone");
    quits.machine().commandShell = &failingToo;
    // The x ends the wait, Esc closes the pull-down, and the remaining keys choose Quit; run()
    // then returns the exit code 0.
    script(quits.keys, editkeys::toFileItem(vokConfig(), 4) + "Enter x Esc Left Left Enter");
    EXPECT_EQ(quits.run(), 0);
}

TEST(ShellFails, NoShellServiceIsSaidSo) {
    Rig rig(vokConfig());  // the rig gives the program no command shell
    script(rig.keys, editkeys::toFileItem(vokConfig(), 4) + "Enter");
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(rig.row(2), padded80("The command shell is not available."));
}

}  // namespace
}  // namespace koro::test
