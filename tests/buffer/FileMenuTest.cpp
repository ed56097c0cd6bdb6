// The File pull-down's exits and what the main loop does with its result word.
#include <gtest/gtest.h>

#include <string>

#include "buffer/EditorKeys.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

using editkeys::script;

struct ExitCase {
    const char* name;
    const char* keys;  // inside the pull-down, on Load
    std::int16_t barMove;
    std::int16_t barSelection;  // where the bar goes
    bool programOpen;           // Program opens at once when Left lands on it
};

class FileMenuExits : public ::testing::TestWithParam<ExitCase> {};

TEST_P(FileMenuExits, ResultWordForTheMainLoop) {
    const ExitCase& c = GetParam();
    Rig rig(vokConfig());
    script(rig.keys, editkeys::toFileItem(vokConfig(), 1) + c.keys);
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(rig.machine().barMove, c.barMove);
    EXPECT_EQ(rig.machine().barSelection, c.barSelection);
    // The File box (frame corner at screen column 17, row 5) is gone either way.
    EXPECT_NE(rig.video.charAt(17, 5), 218) << rig.screenDump();
    EXPECT_EQ(rig.video.charAt(2, 5) == 218, c.programOpen) << rig.screenDump();
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileMenuExits,
    ::testing::Values(ExitCase{"Esc", "Esc", 0, 2, false},
                      ExitCase{"EscOnFill", "Down Down Esc", 0, 2, false},
                      ExitCase{"Exit", "Up Enter", 0, 2, false},
                      ExitCase{"ExitByDowns", "Down Down Down Down Enter", 0, 2, false},
                      ExitCase{"Left", "Left", -1, 1, true},
                      ExitCase{"Right", "Right", 1, 3, false},
                      ExitCase{"RightFromShell", "Down Down Down Right", 1, 3, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(FileMenu, AsDrawnAndRestored) {
    Rig bar(vokConfig());
    script(bar.keys, "Right");
    ASSERT_TRUE(bar.runUntilKeysRunOut());
    Rig rig(vokConfig());
    script(rig.keys, "Right Enter");
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_EQ(rig.text(18, 6, 10), "   Load   ");
    EXPECT_EQ(rig.attr(18, 6), 0x4F);  // highlighted white on red
    EXPECT_EQ(rig.text(18, 10, 10), "   Exit   ");
    EXPECT_EQ(rig.text(3, 24, 34), " : Load file from disk to buffer  ");
    // Esc puts back what the box covered: the screen is the bar's again but for the
    // help line, which the bar rewrites when it next waits.
    Rig closed(vokConfig());
    script(closed.keys, "Right Enter Esc");
    ASSERT_TRUE(closed.runUntilKeysRunOut());
    for (int r = 5; r <= 23; ++r) EXPECT_EQ(closed.row(r), bar.row(r)) << "row " << r;
    EXPECT_EQ(closed.row(24), bar.row(24));
}

TEST(FileMenu, ExitThenQuitEndsTheProgram) {
    Rig rig(vokConfig());
    script(rig.keys, editkeys::toFileItem(vokConfig(), 5) + "Enter Left Left Enter");
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.machine().menus.file.headerText, "5");
}

}  // namespace
}  // namespace koro::test
