// The chip image file that keeps a simulated 40-pin chip across runs, and the
// options that choose the chip.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Clock.h"
#include "sim/VokSimulation.h"

namespace koro::test {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory, named after the process and the test, so that tests running
// in parallel do not share image files.
class Chip40Image : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("koro-chip40-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an earlier run with the same process number may have left. The image itself
        // is not created, so a test starts without one unless it writes it.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "chip.bin").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // On failure the result is null and error holds the reason.
    std::unique_ptr<sim::Simulation> make(const std::string& chip, std::string& error) {
        sim::SimOptions o;
        o.chip = chip;
        o.imagePath = path;
        return sim::makeVokSimulation(o, clock, error);
    }
    // Needs a simulation with a chip in the socket, because the pointer from chip() is
    // dereferenced. A simulation of another kind would throw at the cast.
    static sim::Chip40& chipOf(sim::Simulation& s) {
        return *dynamic_cast<sim::VokSimulation&>(s).chip();
    }
    void writeFile(const std::string& p, std::size_t size, char fill) {
        std::ofstream out(p, std::ios::binary);
        const std::string bytes(size, fill);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }

    VirtualClock clock;
    fs::path dir;
    std::string path;
};

TEST_F(Chip40Image, RoundTripKeepsMemoryAndLockBits) {
    std::string error;
    auto first = make("AT89C52", error);
    ASSERT_NE(first, nullptr) << error;
    auto& chip = chipOf(*first);
    EXPECT_EQ(chip.memory().size(), 0x2000u);
    EXPECT_EQ(chip.memory()[0x1FFF], 0xFF);  // no file yet: a blank chip
    chip.memory()[0x0000] = 0x12;
    chip.memory()[0x1FFF] = 0x34;
    chip.setLockBits(0x03);
    ASSERT_TRUE(first->saveImage(error)) << error;
    // The image is one raw byte per address; the lock bits go to a separate file of one byte.
    EXPECT_EQ(fs::file_size(path), 0x2000u);
    EXPECT_EQ(fs::file_size(path + ".lock"), 1u);
    // A finished save leaves no temporary files behind.
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(fs::exists(path + ".lock.tmp"));

    // The second simulation has only the path in common with the first, so matching values must
    // have come through the files.
    auto second = make("AT89C52", error);
    ASSERT_NE(second, nullptr) << error;
    auto& again = chipOf(*second);
    EXPECT_EQ(again.memory()[0x0000], 0x12);
    EXPECT_EQ(again.memory()[0x1FFF], 0x34);
    EXPECT_EQ(again.lockBits(), 0x03);
}

TEST_F(Chip40Image, ImageWithoutLockFileHasNoLockBits) {
    // Filled with 0x00 because a blank chip reads 0xFF; the check below can then tell a loaded
    // image from an ignored one.
    writeFile(path, 0x1000, '\x00');
    std::string error;
    auto s = make("AT89C51", error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(chipOf(*s).memory()[0x0FFF], 0x00);
    EXPECT_EQ(chipOf(*s).lockBits(), 0);
}

TEST_F(Chip40Image, WrongSizeIsAClearError) {
    // 0x1000 bytes suit an AT89C51 but not the AT89C52 asked for. The message must name both
    // sizes, 4096 and 8192, and the path.
    writeFile(path, 0x1000, '\x00');
    std::string error;
    EXPECT_EQ(make("AT89C52", error), nullptr);
    EXPECT_NE(error.find("4096"), std::string::npos) << error;
    EXPECT_NE(error.find("8192"), std::string::npos) << error;
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST_F(Chip40Image, BadLockFileIsAClearError) {
    // The image has the right size, which leaves the two-byte lock file as the only cause of the
    // failure.
    writeFile(path, 0x1000, '\xFF');
    writeFile(path + ".lock", 2, '\x01');
    std::string error;
    EXPECT_EQ(make("AT89C51", error), nullptr);
    EXPECT_NE(error.find(".lock"), std::string::npos) << error;
}

TEST_F(Chip40Image, ChipTypeComesFromTheOptions) {
    std::string error;
    for (auto [name, size] : {std::pair{"", 0x1000u}, {"AT89C51", 0x1000u}, {"AT89C55", 0x5000u}}) {
        sim::SimOptions o;
        o.chip = name;
        auto s = sim::makeVokSimulation(o, clock, error);
        ASSERT_NE(s, nullptr) << error;
        EXPECT_EQ(chipOf(*s).memory().size(), size) << name;
    }
    sim::SimOptions unknown;
    // A 20-pin type, which this 40-pin simulation must refuse by name.
    unknown.chip = "AT89C2051";
    EXPECT_EQ(sim::makeVokSimulation(unknown, clock, error), nullptr);
    EXPECT_NE(error.find("AT89C2051"), std::string::npos);
    sim::SimOptions badVolts;
    badVolts.vppVolts = 21;
    EXPECT_EQ(sim::makeVokSimulation(badVolts, clock, error), nullptr);
    sim::SimOptions farFault;
    // One past the end of a 4 KB chip, whose last address is 0x0FFF.
    farFault.stuckBits.push_back({0x1000, 0});
    EXPECT_EQ(sim::makeVokSimulation(farFault, clock, error), nullptr);
    EXPECT_NE(error.find("outside"), std::string::npos);
}

TEST_F(Chip40Image, EmptySocketWritesNoImage) {
    sim::SimOptions o;
    o.noChip = true;
    o.imagePath = path;
    std::string error;
    auto s = sim::makeVokSimulation(o, clock, error);
    ASSERT_NE(s, nullptr) << error;
    // With no chip there is nothing to save, which counts as success and not as an error.
    EXPECT_TRUE(s->saveImage(error));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(Chip40Image, UnwritablePlaceIsReported) {
    sim::SimOptions o;
    // A missing image is no error when the simulation is made, so the absent directory shows up
    // only on saving.
    o.imagePath = (dir / "missing-dir" / "chip.bin").string();
    std::string error;
    auto s = sim::makeVokSimulation(o, clock, error);
    ASSERT_NE(s, nullptr) << error;
    EXPECT_FALSE(s->saveImage(error));
    EXPECT_NE(error.find("missing-dir"), std::string::npos) << error;
}

}  // namespace
}  // namespace koro::test
