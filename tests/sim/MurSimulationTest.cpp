// The MUR simulation as the options build it: chip type, identification, faults and
// the chip image file kept across runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Clock.h"
#include "sim/MurSimulation.h"

namespace koro::sim {
namespace {

namespace fs = std::filesystem;

// Checks which options MurSimulation::make accepts, what it reports when it refuses, and that chip
// contents survive a save and a reload. A refusal shows as a null result plus a text in error. The
// file tests keep their images in a TempDir, which gives each test its own directory and deletes
// it on leaving the test. It needs a running test, because the directory name includes the current
// test's name.
class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("mursim-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left, so a test that
        // expects no file really finds none.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    // Only joins the path and creates nothing, so a name with a subdirectory points into a
    // directory that does not exist.
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Replaces existing contents; the stream closes on return, so the bytes are in the file before
// make() reads it.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Stream buffer iterators keep whitespace bytes. A file that cannot be opened gives an empty
// vector, which then fails the caller's comparison.
std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(MurSimulation, ChipTypeFromOptions) {
    VirtualClock clock;
    std::string error;
    SimOptions o;
    auto s = MurSimulation::make(o, clock, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->chip()->type().name, "AT89C2051");
    o.chip = "AT89C1051";
    s = MurSimulation::make(o, clock, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->chip()->memory().size(), 1024u);
    o.chip = "AT89C52";
    EXPECT_FALSE(MurSimulation::make(o, clock, error));
    EXPECT_EQ(error, "unknown 20-pin chip: AT89C52");
}

TEST(MurSimulation, IdentificationMustBeEightHexDigits) {
    VirtualClock clock;
    std::string error;
    // One digit short, one too many, and the right length with a letter outside A to F.
    for (const char* bad : {"1234567", "123456789", "1234567G"}) {
        SimOptions o;
        o.adapterId = bad;
        EXPECT_FALSE(MurSimulation::make(o, clock, error)) << bad;
        EXPECT_NE(error.find("8 hex digits"), std::string::npos);
    }
}

TEST(MurSimulation, BoardAdapterAndSocketFaults) {
    VirtualClock clock;
    std::string error;
    SimOptions o;
    o.noChip = true;
    auto s = MurSimulation::make(o, clock, error);
    EXPECT_EQ(s->chip(), nullptr);
    EXPECT_NE(s->board(), nullptr);
    // Resets noChip, so the next build lacks only the board.
    o = {};
    o.noBoard = true;
    s = MurSimulation::make(o, clock, error);
    EXPECT_EQ(s->board(), nullptr);
    EXPECT_EQ(s->backend().readRegister(1), 0xFF);
}

TEST(MurSimulation, ImageRoundTripWithLockBits) {
    TempDir dir;
    VirtualClock clock;
    std::string error;
    SimOptions o;
    o.imagePath = dir.file("chip.bin");
    auto s = MurSimulation::make(o, clock, error);  // no file yet: a blank chip
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->chip()->memory()[0], 0xFF);
    // The cast keeps the low byte, so 123h holds 23h. That address proves the reload; 1FFh holds
    // FFh, the same as a blank chip.
    for (std::size_t a = 0; a < 2048; ++a) s->chip()->memory()[a] = std::uint8_t(a);
    s->chip()->setLockBits(true, false);
    ASSERT_TRUE(s->saveImage(error)) << error;
    EXPECT_EQ(readFile(o.imagePath).size(), 2048u);
    // Bit 0 stands for lock bit 1 and bit 1 for lock bit 2.
    EXPECT_EQ(readFile(o.imagePath + ".lock"), std::vector<std::uint8_t>{0x01});
    EXPECT_FALSE(fs::exists(o.imagePath + ".tmp"));

    auto again = MurSimulation::make(o, clock, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->chip()->memory()[0x1FF], 0xFF);
    EXPECT_EQ(again->chip()->memory()[0x123], 0x23);
    EXPECT_TRUE(again->chip()->lockBit1());
    EXPECT_FALSE(again->chip()->lockBit2());
}

TEST(MurSimulation, ImageOfTheWrongSizeIsRefused) {
    TempDir dir;
    VirtualClock clock;
    std::string error;
    SimOptions o;
    o.imagePath = dir.file("small.bin");
    o.chip = "AT89C1051";
    writeFile(o.imagePath, std::vector<std::uint8_t>(2048, 0));
    EXPECT_FALSE(MurSimulation::make(o, clock, error));
    EXPECT_EQ(error, "chip image " + o.imagePath + " holds 2048 bytes; an AT89C1051 holds 1024");
    writeFile(o.imagePath, std::vector<std::uint8_t>(1024, 0));
    // 07h sets a third bit, but there are only two lock bits; 03h, both set, is accepted below.
    writeFile(o.imagePath + ".lock", {0x07});
    EXPECT_FALSE(MurSimulation::make(o, clock, error));
    // error still held the size message, which has no ".lock" in it, so a match shows that it was
    // replaced.
    EXPECT_NE(error.find(".lock"), std::string::npos);
    writeFile(o.imagePath + ".lock", {0x03});
    auto s = MurSimulation::make(o, clock, error);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->chip()->lockBit2());
}

TEST(MurSimulation, UnwritableImageIsReported) {
    TempDir dir;
    VirtualClock clock;
    std::string error;
    SimOptions o;
    o.imagePath = dir.file("missing-dir/chip.bin");
    // A missing image counts as a blank chip, even when its directory is missing too, so the
    // failure appears only on saving.
    auto s = MurSimulation::make(o, clock, error);
    ASSERT_TRUE(s) << error;
    EXPECT_FALSE(s->saveImage(error));
    EXPECT_NE(error.find("missing-dir"), std::string::npos) << error;
}

}  // namespace
}  // namespace koro::sim
