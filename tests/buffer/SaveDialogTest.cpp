/*
 * Drives the save dialog with typed keys and checks the file it writes, the messages in its window
 * and the screen it leaves behind. The dialog asks for start, end and name in that order, checks
 * the range before the name, asks before overwriting, then writes in blocks of up to 512 bytes.
 * Many tests come in pairs: one run stops with the dialog still waiting, and a second run in a
 * fresh Rig adds the key that should end it. All files live in a temporary directory made current
 * for the test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "LoadTestSupport.h"
#include "buffer/FileDialogs.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

class SaveDialog : public ::testing::Test {
protected:
    // Names typed in the dialogs are relative, so the temporary directory must be current before a
    // dialog runs. The fill adds i / 256 because i * 5 alone repeats every 256 bytes: index 0
    // holds 0 and index 100h holds 1, so a block taken from the wrong page does not match.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        for (std::size_t i = 0; i < maxBufferSize; ++i)
            rig.machine().buffer.storage[i] = std::uint8_t(i * 5 + i / 256);
    }
    // The current directory belongs to the whole process; without this, later tests would start in
    // this test's temporary directory.
    void TearDown() override { std::filesystem::current_path(previous_); }

    // Start, end and name fields, each ended with Enter.
    void fields(std::string_view start, std::string_view end, std::string_view name) {
        rig.keys.type(start)
            .press(key::enter)
            .type(end)
            .press(key::enter)
            .type(name)
            .press(key::enter);
    }
    // True when the dialog ended, false when the keys ran out while it was still waiting. A false
    // result is therefore how the tests show that a question or message holds the screen.
    bool run() { return runDialog(rig.machine(), saveFileDialog); }
    std::string line(int n) { return windowRow(rig.machine(), n); }
    // Both ends are included, as in the dialog: 0 to 200h is 513 bytes.
    std::vector<std::uint8_t> bufferRange(std::size_t from, std::size_t to) {
        return slice(rig.machine().buffer, from, to - from + 1);
    }

    TempDir dir_;
    std::filesystem::path previous_;
    Rig rig{vokConfig()};
};

TEST_F(SaveDialog, WritesTheRangeAsRawBytesInBlocks) {
    // No fault is set here; the double serves to record the size of each write.
    FaultyFiles files;
    rig.machine().files = &files;
    rig.state().fileType = 'H';  // raw bytes whatever the file type
    // Marks a column that the box covers, so the comparison with before shows that the old
    // contents came back and not merely blanks.
    for (int r = 1; r < screenRows; ++r) rig.video.put(60, r, 'z', 0x1F);
    const auto before = rig.video.bytes;
    fields("0", "200", "Out.Bin");
    ASSERT_TRUE(run());
    EXPECT_EQ(readBytes("Out.Bin"), bufferRange(0, 0x200)) << "the name as typed";
    EXPECT_FALSE(std::filesystem::exists("OUT.BIN"));
    // 513 bytes make one full block and a last block of one byte.
    EXPECT_EQ(files.writes, (std::vector<std::size_t>{512, 1}));
    EXPECT_TRUE(rig.video.bytes == before) << "the box is gone";
    EXPECT_EQ(rig.console.textAttr(), 0x0F) << "white on black";
    EXPECT_EQ(rig.video.bells, 0u);
}

// An empty field counts as 0, so two empty fields save the single byte at index 0. Hex digits may
// be in either case. The full buffer of 2000h bytes takes 16 blocks, and 100h to 4FFh is 400h
// bytes, or 2 blocks.
TEST_F(SaveDialog, RangeCases) {
    const struct {
        const char *start, *end;
        std::size_t from, to, blocks;
    } cases[] = {
        {"", "", 0, 0, 1},
        {"1fff", "1FFF", 0x1FFF, 0x1FFF, 1},
        {"0", "1FFF", 0, 0x1FFF, 16},
        {"100", "4ff", 0x100, 0x4FF, 2},
    };
    for (const auto& c : cases) {
        Rig r(vokConfig());
        FaultyFiles files;
        r.machine().files = &files;
        for (std::size_t i = 0; i < maxBufferSize; ++i)
            r.machine().buffer.storage[i] = std::uint8_t(i ^ (i >> 8));
        r.keys.type(c.start)
            .press(key::enter)
            .type(c.end)
            .press(key::enter)
            .type("range.bin")
            .press(key::enter);
        ASSERT_TRUE(runDialog(r.machine(), saveFileDialog)) << c.start;
        EXPECT_EQ(readBytes("range.bin"), slice(r.machine().buffer, c.from, c.to - c.from + 1))
            << c.start;
        EXPECT_EQ(files.writes.size(), c.blocks) << c.start;
        // The next row uses the same name; a file left here would bring up the overwrite question,
        // for which no key is queued.
        std::filesystem::remove("range.bin");
    }
}

// Covers an end below the start, an end one past the last index (2000h, or 800h in the smaller
// buffer), a start past it, an end of five digits and a character that is not hex. The limits in
// the message follow the configuration.
TEST_F(SaveDialog, RangeRefusedRightAfterTheAddressFields) {
    const struct {
        const ProgramConfig& config;
        const char *start, *end, *message;
    } cases[] = {
        {vokConfig(), "10", "F", " Range error 0000-1FFF Strike any key..."},
        {vokConfig(), "0", "2000", " Range error 0000-1FFF Strike any key..."},
        {vokConfig(), "2000", "2000", " Range error 0000-1FFF Strike any key..."},
        {vokConfig(), "0", "FFFFF", " Range error 0000-1FFF Strike any key..."},
        {vokConfig(), "1G", "10", " Range error 0000-1FFF Strike any key..."},
        {murConfig(), "", "800", " Range error 0000-07FF Strike any key..."},
    };
    for (const auto& c : cases) {
        Rig r(c.config);
        r.keys.type(c.start).press(key::enter).type(c.end).press(key::enter);
        // Just the two address fields are typed, so the message must appear before a name is asked
        // for.
        EXPECT_FALSE(runDialog(r.machine(), saveFileDialog)) << c.start << "-" << c.end;
        EXPECT_EQ(windowRow(r.machine(), 3).substr(0, 40), c.message) << c.start << "-" << c.end;
        EXPECT_EQ(r.video.bells, 1u);
        // One key ends the dialog; no name is asked for.
        Rig again(c.config);
        again.keys.type(c.start).press(key::enter).type(c.end).press(key::enter).press('n');
        EXPECT_TRUE(runDialog(again.machine(), saveFileDialog)) << c.start << "-" << c.end;
    }
}

TEST_F(SaveDialog, OverwriteAskedOnlyForAnExistingFile) {
    writeBytes("old.bin", "OLD");
    fields("0", "1", "old.bin");
    // With no answer queued, the dialog is still waiting at the question.
    EXPECT_FALSE(run());
    EXPECT_EQ(line(1).substr(0, 36), " \"old.bin\" is exist Over write Y/N :");

    // x is refused with a bell, N leaves the file as it was.
    Rig no(vokConfig());
    no.keys.type("0")
        .press(key::enter)
        .type("1")
        .press(key::enter)
        .type("old.bin")
        .press(key::enter);
    no.keys.press('x').press('n');
    ASSERT_TRUE(runDialog(no.machine(), saveFileDialog));
    EXPECT_EQ(no.video.bells, 1u);
    EXPECT_EQ(readBytes("old.bin"), bytesOf("OLD"));

    Rig yes(vokConfig());
    yes.keys.type("0")
        .press(key::enter)
        .type("1")
        .press(key::enter)
        .type("old.bin")
        .press(key::enter);
    yes.keys.press('y');
    ASSERT_TRUE(runDialog(yes.machine(), saveFileDialog));
    // The old file has three bytes and the new range two, so a leftover third byte would show that
    // the file was not cut to its new length.
    EXPECT_EQ(readBytes("old.bin"), slice(yes.machine().buffer, 0, 2));
}

// The first name lies in a directory that does not exist, the second is itself a directory.
// Neither leads to the overwrite question, although adir exists: the error text is already on row
// 1 when the keys run out.
TEST_F(SaveDialog, FailedOpenTestOrCreateShowsItsTextAndWaits) {
    std::filesystem::create_directory("adir");
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"nodir/out.bin", " File Not Found"},
        {"adir", " File Access Denied"},
    };
    for (const auto& c : cases) {
        Rig r(vokConfig());
        r.keys.type("0")
            .press(key::enter)
            .type("1")
            .press(key::enter)
            .type(c.name)
            .press(key::enter);
        EXPECT_FALSE(runDialog(r.machine(), saveFileDialog)) << c.name;
        EXPECT_EQ(windowRow(r.machine(), 1).substr(0, std::strlen(c.message)), c.message) << c.name;
        EXPECT_EQ(windowRow(r.machine(), 2).substr(0, 18), " Strike any key...") << c.name;
        Rig again(vokConfig());
        again.keys.type("0")
            .press(key::enter)
            .type("1")
            .press(key::enter)
            .type(c.name)
            .press(key::enter)
            .press('k');
        EXPECT_TRUE(runDialog(again.machine(), saveFileDialog)) << c.name;
    }
    // A failed save must not create the missing directory or replace the existing one.
    EXPECT_FALSE(std::filesystem::exists("nodir"));
    EXPECT_TRUE(std::filesystem::is_directory("adir"));
}

// Opening a FIFO for writing normally waits until a reader opens it. The dialog has to report this
// state instead, or the test would hang in run().
TEST_F(SaveDialog, FifoWithoutReaderIsNotReadyAndDoesNotBlock) {
    ASSERT_EQ(::mkfifo("pipe.bin", 0644), 0);
    fields("0", "1", "pipe.bin");
    EXPECT_FALSE(run());
    EXPECT_EQ(line(1).substr(0, 15), " Drive Not Read");
    EXPECT_EQ(line(2).substr(0, 30), " Stricke any key when ready...");
    Rig again(vokConfig());
    again.keys.type("0")
        .press(key::enter)
        .type("1")
        .press(key::enter)
        .type("pipe.bin")
        .press(key::enter);
    again.keys.press('r').press(key::esc);
    EXPECT_TRUE(runDialog(again.machine(), saveFileDialog)) << "a key tries again, Esc leaves";
}

TEST_F(SaveDialog, FullDiskIsAWriteError) {
    // /dev/full exists, so the question comes first.
    fields("0", "1FFF", "/dev/full");
    // /dev/full accepts the open but fails writes with a disk-full error, so the dialog gets as
    // far as its writing message.
    rig.keys.press('y');
    EXPECT_FALSE(run());
    EXPECT_EQ(line(1).substr(0, 20), " Writing.../dev/full");
    EXPECT_EQ(line(2).substr(0, 26), "  Write Error or Disk Full");
    EXPECT_EQ(line(3).substr(0, 19), "  Strike any key...");
    EXPECT_EQ(rig.video.bells, 1u);
    Rig done(vokConfig());
    done.keys.type("0")
        .press(key::enter)
        .type("1FFF")
        .press(key::enter)
        .type("/dev/full")
        .press(key::enter);
    // The y answers the overwrite question, and Enter is the one key that the error message waits
    // for.
    done.keys.press('y').press(key::enter);
    ASSERT_TRUE(runDialog(done.machine(), saveFileDialog));
    EXPECT_EQ(done.text(46, 9, 15), " SAVE to FILE  ") << "the box stays after a write error";
}

TEST_F(SaveDialog, ShortWriteKeepsWhatWasWritten) {
    FaultyFiles files;
    // The range has 800h bytes, or four blocks. The first block of 512 fits the limit, the second
    // gets only 188 bytes in, and the dialog must stop there: files.writes shows two requests of
    // full size and none after them.
    files.writeLimit = 700;
    rig.machine().files = &files;
    fields("0", "7FF", "short.bin");
    // Ends the wait after the error. The rows can still be read afterwards because the box stays
    // on the screen in this case.
    rig.keys.press('k');
    ASSERT_TRUE(run());
    EXPECT_EQ(line(2).substr(0, 26), "  Write Error or Disk Full");
    EXPECT_EQ(readBytes("short.bin"), bufferRange(0, 699));
    EXPECT_EQ(files.writes, (std::vector<std::size_t>{512, 512}));
}

// Esc is tried in each of the three fields, then Enter on an empty name. Each way out must restore
// the screen and the text colour.
TEST_F(SaveDialog, EscOrEmptyNameLeaves) {
    const struct {
        std::vector<std::uint8_t> keys;
    } cases[] = {
        {{key::esc}},
        {{'0', key::enter, key::esc}},
        {{'0', key::enter, '1', key::enter, key::esc}},
        {{'0', key::enter, '1', key::enter, key::enter}},
    };
    for (const auto& c : cases) {
        Rig r(vokConfig());
        const auto before = r.video.bytes;
        for (auto k : c.keys) r.keys.press(k);
        ASSERT_TRUE(runDialog(r.machine(), saveFileDialog));
        EXPECT_TRUE(r.video.bytes == before);
        EXPECT_EQ(r.console.textAttr(), 0x0F);
    }
    // Leaving early must not create a file, not even an empty one.
    EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

}  // namespace
}  // namespace koro::test
