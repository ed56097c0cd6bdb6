/*
 * Runs the whole program on queued keystrokes and checks what Load and Save in the File pull-down
 * do to real files, the editing address and the screen. The keys are queued before each run; the
 * program then uses them up, ending either by its own Quit or when the script runs out with a
 * message still showing. The fixture makes a temporary directory current, so the bare names typed
 * in the dialogs and those used by the checks mean the same files.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "LoadTestSupport.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

// The whole program: File on the bar, Load or Save in its pull-down, real files in a
// directory of the test's own.
class FileMenuDialogs : public ::testing::Test {
protected:
    // The old directory is saved before the change, and TearDown returns to it before dir_ is
    // destroyed, so the directory being removed is no longer the current one.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    void openFileMenu() { rig.keys.extended(key::right).press(key::enter); }
    // Esc out of the pull-down, then Left twice to Quit.
    void quit() {
        rig.keys.press(key::esc).extended(key::left).extended(key::left).press(key::enter);
    }

    TempDir dir_;
    std::filesystem::path previous_;
    Rig rig{vokConfig()};
};

TEST_F(FileMenuDialogs, LoadThenSaveFromTheMenu) {
    writeBytes("Prog.hex",
               ":020000040000FA\r\n:0400100001020304E2\r\n:04000005000000CD2A\r\n:00000001FF\r\n");
    openFileMenu();
    // The typed 100 is added to the file address 0010h, so the four data bytes land at 110h-113h,
    // the range the save below names.
    rig.keys.press(key::enter)
        .type("Prog.hex")
        .press(key::enter)
        .type("100")
        .press(key::enter)
        .press(key::esc);
    rig.keys.extended(key::down).press(key::enter);
    rig.keys.type("110")
        .press(key::enter)
        .type("113")
        .press(key::enter)
        .type("Copy.bin")
        .press(key::enter);
    quit();
    EXPECT_EQ(rig.run(), 0);
    EXPECT_EQ(rig.state().editAddress, 0x110);
    EXPECT_EQ(readBytes("Copy.bin"), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST_F(FileMenuDialogs, ErrorTextsOnTheScreen) {
    std::filesystem::create_directory("adir");
    const struct {
        bool save;
        const char* name;
        int row;
        const char* text;
    } cases[] = {
        {false, "gone.hex", 10, " File Not Found"},
        {false, "gone.hex", 11, "   \"gone.hex\""},
        {false, "nodir/a.hex", 10, " File Not Found"},
        {false, "nodir/a.hex", 11, "   \"nodir/a.hex\""},
        {false, "adir", 11, " File Access Denied"},
        {true, "nodir/a.bin", 10, " File Not Found"},
        {true, "adir", 10, " File Access Denied"},
    };
    for (const auto& c : cases) {
        Rig r(vokConfig());
        r.keys.extended(key::right).press(key::enter);
        if (c.save) {
            r.keys.extended(key::down)
                .press(key::enter)
                .type("0")
                .press(key::enter)
                .type("F")
                .press(key::enter);
            r.keys.type(c.name).press(key::enter);
        } else {
            // Load asks for a second value after the name; the extra Enter leaves it blank, and
            // the keys end with the error still displayed.
            r.keys.press(key::enter).type(c.name).press(key::enter).press(key::enter);
        }
        ASSERT_TRUE(r.runUntilKeysRunOut()) << c.name;
        EXPECT_EQ(r.text(29, c.row, int(std::strlen(c.text))), c.text) << c.name << "\n"
                                                                       << r.screenDump();
    }
}

TEST_F(FileMenuDialogs, FullDiskOnSave) {
    openFileMenu();
    rig.keys.extended(key::down)
        .press(key::enter)
        .type("0")
        .press(key::enter)
        .type("1FFF")
        .press(key::enter);
    // /dev/full exists on Linux and fails every write for lack of space; 'y' answers the question
    // that comes before the write is tried.
    rig.keys.type("/dev/full").press(key::enter).press('y');
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    EXPECT_TRUE(rig.screenHas("  Write Error or Disk Full")) << rig.screenDump();
    EXPECT_TRUE(rig.screenHas("  Strike any key...")) << rig.screenDump();

    // The program goes on after the key.
    Rig after(vokConfig());
    after.keys.extended(key::right).press(key::enter).extended(key::down).press(key::enter);
    after.keys.type("0")
        .press(key::enter)
        .type("1FFF")
        .press(key::enter)
        .type("/dev/full")
        .press(key::enter);
    // The extra Enter ends the wait for a key; without it the Esc below would be spent there.
    after.keys.press('y').press(key::enter);
    after.keys.press(key::esc).extended(key::left).extended(key::left).press(key::enter);
    EXPECT_EQ(after.run(), 0);
}

}  // namespace
}  // namespace koro::test
