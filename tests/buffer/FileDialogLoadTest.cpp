/*
 * Drives the load file dialog through scripted keys and checks its screen, the buffer and the
 * machine state. Each test writes its files into a temporary current directory, queues the keys,
 * then runs the dialog. A run is expected to return true when Esc closes the dialog and false when
 * the keys run out first, which leaves the box on screen to be examined. Fake file systems stand
 * in for read errors and a drive that is not ready.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>

#include "LoadTestSupport.h"
#include "buffer/FileDialogs.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

// Each test works in a directory of its own, so names are typed as a user types them.
class LoadDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The current directory belongs to the whole process, so the old one is saved before the
        // change. TearDown goes back to it before dir_ is destroyed, as fixture members outlive
        // TearDown.
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    // Name, Enter, value, Enter: one pass of the dialog.
    void pass(std::string_view name, std::string_view value) {
        // Only queues keys; nothing happens until run(). An empty value leaves a bare Enter in the
        // second field, which the tests expect to act as offset 0.
        rig.keys.type(name).press(key::enter).type(value).press(key::enter);
    }
    bool run() { return runDialog(rig.machine(), loadFileDialog); }
    std::string line(int n) { return windowRow(rig.machine(), n); }

    TempDir dir_;
    std::filesystem::path previous_;
    Rig rig{vokConfig()};
};

TEST_F(LoadDialog, TwoLoadsInOneDialogThenEsc) {
    writeBytes("first.hex", ":0400100001020304E2\r\n:00000001FF\r\n");
    // Two bytes at 0x11, inside the four that the first file puts at 0x10. The result 1, 0A, 0B, 4
    // shows that the second load overwrites only its own addresses and keeps the rest of the
    // buffer.
    writeBytes("second.hex", ihexLine({2, 0x00, 0x11, 0, 0x0A, 0x0B}) + "\n:00000001FF\n");
    // Something under the box, to see it come back.
    for (int r = 1; r < screenRows; ++r) rig.video.put(40, r, std::uint8_t('A' + r % 26), 0x1F);
    const auto before = rig.video.bytes;
    pass("first.hex", "");
    pass("second.hex", "0");
    rig.keys.press(key::esc);
    ASSERT_TRUE(run());
    EXPECT_EQ(slice(rig.machine().buffer, 0x10, 4), (std::vector<std::uint8_t>{1, 0x0A, 0x0B, 4}));
    EXPECT_EQ(rig.state().editAddress, 0x11) << "the last load's first record";
    EXPECT_TRUE(rig.video.bytes == before) << "the screen area is restored";
    EXPECT_EQ(rig.console.textAttr() >> 4, 1) << "background blue";
    EXPECT_EQ(rig.video.bells, 2u) << "one bell a load";
}

TEST_F(LoadDialog, BoxTitleAndLabels) {
    rig.keys.type("x");
    EXPECT_FALSE(run());
    EXPECT_EQ(rig.text(46, 9, 11), " LOAD FILE ");
    EXPECT_EQ(rig.attr(46, 9), 0x3E) << "yellow on cyan";
    // 201 and 188 are the top left and bottom right double-line corners of the PC character set,
    // so the frame spans columns 28 to 77 and rows 9 to 13.
    EXPECT_EQ(rig.video.charAt(28, 9), 201);
    EXPECT_EQ(rig.video.charAt(77, 13), 188);
    EXPECT_EQ(rig.attr(28, 9), 0x7F);
    EXPECT_EQ(rig.attr(78, 12) >> 4, 0) << "shadow";
    EXPECT_EQ(rig.attr(50, 14) >> 4, 0) << "shadow";
    EXPECT_EQ(line(1).substr(0, 13), " FILE NAME :x");
    EXPECT_EQ(rig.attr(29, 10), 0x7E) << "the first prompt is yellow on light grey";

    const struct {
        char fileType;
        const char* label;
    } labels[] = {{'H', " Offset    : "}, {'S', " Offset    : "}, {'B', " Start Address :"}};
    for (const auto& l : labels) {
        Rig r(vokConfig());
        r.state().fileType = l.fileType;
        // The keys end at the second prompt, before any load, so a.bin need not exist.
        r.keys.type("a.bin").press(key::enter);
        EXPECT_FALSE(runDialog(r.machine(), loadFileDialog));
        EXPECT_EQ(windowRow(r.machine(), 2).substr(0, std::strlen(l.label)), l.label) << l.fileType;
        EXPECT_EQ(r.attr(29, 11), 0x7B) << "light cyan from the second field on";
    }
}

TEST_F(LoadDialog, OpenErrorsShowTheirTextAndAskAgain) {
    std::filesystem::create_directory("adir");
    // Opening a pipe for reading would normally block until a writer comes, so the dialog has to
    // refuse it rather than wait. Mode 0644 grants reading: the expected denial is about the kind
    // of file.
    ASSERT_EQ(::mkfifo("pipe.hex", 0644), 0);
    writeBytes("Mixed.Hex", ":0100000042BD\n");
    const struct {
        const char* name;
        std::string line1, line2;
    } cases[] = {
        {"Missing.hex", " File Not Found", "   \"Missing.hex\""},
        {"nodir/x.hex", " File Not Found", "   \"nodir/x.hex\""},
        {"adir", " Offset    : ", " File Access Denied"},
        {"pipe.hex", " Offset    : ", " File Access Denied"},
        {"MIXED.HEX", " File Not Found", "   \"MIXED.HEX\""},
    };
    for (const auto& c : cases) {
        Rig r(vokConfig());
        r.keys.type(c.name).press(key::enter).press(key::enter);
        EXPECT_FALSE(runDialog(r.machine(), loadFileDialog)) << c.name;
        const Machine& m = r.machine();
        // The box has three text rows and scrolls. "File Not Found" takes two lines with the
        // quoted name and pushes the Offset prompt out; "File Access Denied" takes one, so that
        // prompt is still in row 1.
        EXPECT_EQ(windowRow(m, 1).substr(0, c.line1.size()), c.line1) << c.name;
        EXPECT_EQ(windowRow(m, 2).substr(0, c.line2.size()), c.line2) << c.name;
        EXPECT_EQ(windowRow(m, 3).substr(0, 13), " FILE NAME : ") << c.name;
        EXPECT_EQ(r.video.bells, 0u) << c.name;
    }
    // The name as typed opens the file that has it.
    pass("Mixed.Hex", "");
    rig.keys.press(key::esc);
    ASSERT_TRUE(run());
    EXPECT_EQ(rig.machine().buffer.get(0), 0x42);
}

TEST_F(LoadDialog, RefusedRecordWaitsForAKey) {
    // The second record is the bad one: 01 + 00 + 01 + 00 + 22 is 24 hex, which needs the checksum
    // DC, not DD. The third is valid, so its address 2 staying 0xFF proves that reading ended at
    // the error.
    writeBytes("bad.hex", ":0100000011EE\n:0100010022DD\n:0100020033CA\n");
    pass("bad.hex", "");
    EXPECT_FALSE(run());
    EXPECT_EQ(line(1).substr(0, 35), " Loading...Checksum error in line 2");
    EXPECT_EQ(line(3).substr(0, 18), " Strike any key...");
    EXPECT_EQ(rig.machine().buffer.get(0), 0x11) << "bytes before the refused line stay";
    EXPECT_EQ(rig.machine().buffer.get(2), 0xFF) << "reading stopped";
    EXPECT_TRUE(rig.state().loadError);
    EXPECT_EQ(rig.video.bells, 2u);

    // Any key but Esc goes on to the next pass; Esc leaves.
    Rig next(vokConfig());
    // The 'x' answers the wait and no name follows, so the dialog stops at a fresh prompt with the
    // error flag cleared again.
    next.keys.type("bad.hex").press(key::enter).press(key::enter).press('x');
    EXPECT_FALSE(runDialog(next.machine(), loadFileDialog));
    EXPECT_EQ(windowRow(next.machine(), 1).substr(0, 13), " FILE NAME : ");
    EXPECT_FALSE(next.state().loadError);
    Rig leave(vokConfig());
    // A single Esc, given at the wait, closes the whole dialog.
    leave.keys.type("bad.hex").press(key::enter).press(key::enter).press(key::esc);
    EXPECT_TRUE(runDialog(leave.machine(), loadFileDialog));
}

TEST_F(LoadDialog, SRecordAndBinaryLoads) {
    writeBytes("prog.s19", "S0030000FC\r\nS107001001020304DE\r\nS9030000FC\r\n");
    // The explicit length 5 is needed because the data begins with a zero byte, which would
    // otherwise end the string at once.
    writeBytes("half.bin", std::string("\x00\x11\x22\x33\x44", 5));
    rig.state().fileType = 'S';
    // The value is read as hex and added to the record address: 0x100 + 0x10 gives 0x110.
    pass("prog.s19", "100");
    rig.keys.press(key::esc);
    ASSERT_TRUE(run());
    EXPECT_EQ(slice(rig.machine().buffer, 0x110, 4), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(rig.state().editAddress, 0x110);

    rig.state().fileType = 'B';
    rig.state().loadMethod = 1;
    // Method 1 keeps the odd offsets, so 0x11 and 0x33 land at 0x1FF and 0x200, and 0x201 keeps
    // its 0xFF. Here the typed value is the start address itself.
    pass("half.bin", "1ff");
    rig.keys.press(key::esc);
    ASSERT_TRUE(run());
    EXPECT_EQ(slice(rig.machine().buffer, 0x1FF, 3), (std::vector<std::uint8_t>{0x11, 0x33, 0xFF}));
    EXPECT_EQ(rig.state().editAddress, 0x1FF);
}

TEST_F(LoadDialog, BadNumberReadErrorAndDriveNotReady) {
    writeBytes("a.hex", ":0100000042BD\n");
    FaultyFiles faulty;
    rig.machine().files = &faulty;

    pass("a.hex", "1G");
    EXPECT_FALSE(run());
    EXPECT_EQ(line(2).substr(0, 23), " Invalid Numeric Format");
    // The number is checked before the file is opened, so a bad one costs no file access.
    EXPECT_EQ(faulty.openReadCalls, 0);

    Rig reading(vokConfig());
    FaultyFiles failing;
    failing.readFailure = dos::diskReadError;
    reading.machine().files = &failing;
    reading.keys.type("a.hex").press(key::enter).press(key::enter);
    EXPECT_FALSE(runDialog(reading.machine(), loadFileDialog));
    EXPECT_EQ(windowRow(reading.machine(), 2).substr(0, 16), " Disk Read Error");
    EXPECT_EQ(windowRow(reading.machine(), 3).substr(0, 12), " FILE NAME :");

    Rig retry(vokConfig());
    FaultyFiles notReady;
    notReady.openReadResults = {dos::driveNotReady};
    retry.machine().files = &notReady;
    retry.keys.type("a.hex").press(key::enter).press(key::enter);
    EXPECT_FALSE(runDialog(retry.machine(), loadFileDialog));
    EXPECT_EQ(windowRow(retry.machine(), 1).substr(0, 15), " Drive Not Read");
    EXPECT_EQ(windowRow(retry.machine(), 2).substr(0, 18), " Strike any key...");

    // Any key but Esc tries the same file again.
    Rig again(vokConfig());
    FaultyFiles onceNotReady;
    // One queued failure: the first open reports the drive as not ready, the second goes through.
    onceNotReady.openReadResults = {dos::driveNotReady};
    again.machine().files = &onceNotReady;
    // 'r' answers the wait and the name is not typed again, so the two opens and the loaded 0x42
    // show that the dialog kept it. The final Esc then closes the dialog.
    again.keys.type("a.hex").press(key::enter).press(key::enter).press('r').press(key::esc);
    EXPECT_TRUE(runDialog(again.machine(), loadFileDialog));
    EXPECT_EQ(onceNotReady.openReadCalls, 2);
    EXPECT_EQ(again.machine().buffer.get(0), 0x42);
}

}  // namespace
}  // namespace koro::test
