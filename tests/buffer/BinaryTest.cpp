/*
 * Checks the raw binary loader at two levels. Most tests call loadBinaryBytes on bytes held in
 * memory and look at which cells of a 0xFF-filled buffer changed, how many bytes were stored and
 * why loading stopped. The last test runs loadBinary on a real file inside a whole machine, where
 * screen text, key wait, bells and edit address count as well.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "LoadTestSupport.h"
#include "buffer/Binary.h"
#include "buffer/BinaryLanes.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

using Cells = std::vector<std::pair<std::size_t, std::uint8_t>>;

// Byte i is (3i + 1) mod 256. As 3 is odd, the values repeat only after 256 bytes, so a neighbour
// stored by mistake shows up.
std::vector<std::uint8_t> counting(std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = std::uint8_t(i * 3 + 1);
    return v;
}

struct LaneResult {
    BinaryLoadResult result;
    DeviceBuffer buffer;
};

LaneResult loadLane(const std::vector<std::uint8_t>& file, std::uint16_t method, std::uint32_t size,
                    std::int64_t start) {
    LaneResult out;
    out.buffer.size = size;
    // The whole storage is filled, not just the first `size` bytes, so that a write beyond the
    // size given to the loader can be seen too.
    out.buffer.storage.fill(0xFF);
    MemorySource source(file);
    out.result = loadBinaryBytes(source, method, out.buffer, start);
    return out;
}

TEST(Binary, LanesTakeOddEvenOrAllBytes) {
    // None of the five values equals the 0xFF fill, so a stored byte differs from an untouched
    // cell. Kept bytes are packed: the odd lane puts offsets 1 and 3 at 0x100 and 0x101. Methods 0
    // and 4 keep nothing yet still end as complete.
    const std::vector<std::uint8_t> five{0x00, 0x11, 0x22, 0x33, 0x44};
    const struct {
        const char* name;
        std::uint16_t method;
        std::int64_t start;
        Cells cells;
    } cases[] = {
        {"odd", 1, 0x100, {{0x100, 0x11}, {0x101, 0x33}}},
        {"even", 2, 0x100, {{0x100, 0x00}, {0x101, 0x22}, {0x102, 0x44}}},
        {"all",
         3,
         0x7FB,
         {{0x7FB, 0x00}, {0x7FC, 0x11}, {0x7FD, 0x22}, {0x7FE, 0x33}, {0x7FF, 0x44}}},
        {"no lane", 0, 0, {}},
        {"no lane", 4, 0, {}},
    };
    for (const auto& c : cases) {
        LaneResult got = loadLane(five, c.method, 0x800, c.start);
        EXPECT_EQ(written(got.buffer), c.cells) << c.name;
        EXPECT_EQ(got.result.stop, BinaryStop::complete) << c.name;
    }
}

TEST(Binary, LaneCountsFromTheFirstByteOfTheFileAcrossBlocks) {
    // 513 bytes: block 2 holds the byte at offset 512, which the odd lane drops.
    const auto file = counting(513);
    LaneResult odd = loadLane(file, 1, 0x2000, 0);
    EXPECT_EQ(odd.result.stored, 256u);
    // Odd-lane cell k comes from file offset 2k + 1, so cell 255 holds offset 511; even-lane cell
    // k comes from 2k, so cell 256 holds offset 512.
    EXPECT_EQ(odd.buffer.storage[255], file[511]);
    EXPECT_EQ(odd.buffer.storage[256], 0xFF);
    LaneResult even = loadLane(file, 2, 0x2000, 0);
    EXPECT_EQ(even.result.stored, 257u);
    EXPECT_EQ(even.buffer.storage[256], file[512]);
}

TEST(Binary, EveryKeptByteOutsideTheBufferIsAnOverflow) {
    // Only kept bytes count against the size. From 0x700 in a 0x800 buffer 256 of 300 bytes fit;
    // 0x2002 bytes in the odd lane give 0x1001 kept, one more than 0x1000 cells.
    const struct {
        const char* name;
        std::size_t fileSize;
        std::uint16_t method;
        std::uint32_t size;
        std::int64_t start;
        std::uint32_t stored;
        BinaryStop stop;
    } cases[] = {
        {"exact fit", 0x2000, 3, 0x2000, 0, 0x2000, BinaryStop::complete},
        {"tail past a block end", 9000, 3, 0x2000, 0, 0x2000, BinaryStop::overflow},
        {"tail inside a block", 0x2000, 3, 0x2000, 0x100, 0x1F00, BinaryStop::overflow},
        {"mur, 300 bytes at 0700", 300, 3, 0x800, 0x700, 256, BinaryStop::overflow},
        {"odd lane past the end", 0x1001 * 2, 1, 0x800 * 2, 0, 0x1000, BinaryStop::overflow},
        {"even lane exact fit", 0x1000 * 2, 2, 0x800 * 2, 0, 0x1000, BinaryStop::complete},
        {"start at the end", 1, 3, 0x2000, 0x2000, 0, BinaryStop::overflow},
        {"start at the end, empty file", 0, 3, 0x2000, 0x2000, 0, BinaryStop::complete},
        {"odd lane, one dropped byte past the end", 1, 1, 0x2000, 0x2000, 0, BinaryStop::complete},
    };
    for (const auto& c : cases) {
        const auto file = counting(c.fileSize);
        LaneResult got = loadLane(file, c.method, c.size, c.start);
        EXPECT_EQ(got.result.stored, c.stored) << c.name;
        EXPECT_EQ(got.result.stop, c.stop) << c.name;
        // Nothing past the program's buffer is touched.
        for (std::size_t i = c.size; i < got.buffer.storage.size(); ++i) {
            ASSERT_EQ(got.buffer.storage[i], 0xFF) << c.name << " at " << i;
        }
    }
}

TEST(Binary, DialogTextsKeyWaitAndBell) {
    TempDir dir;
    const auto file = counting(300);
    writeBytes(dir / "image.bin", std::string(file.begin(), file.end()));
    Rig rig(murConfig());
    Machine& m = rig.machine();
    m.console.window(29, 10, 76, 12);
    m.console.setTextAttr(0x7B);
    rig.keys.press('x');
    // Starts at a value that is no success code, so the 0 expected below must come from the call.
    int io = -1;
    loadBinary(m, dir / "image.bin", 0x700, io);
    EXPECT_EQ(io, 0);
    EXPECT_EQ(rig.keys.pending(), 0u) << "the overflow waits for one key";
    EXPECT_EQ(rig.text(29, 11, 30), " Loading...Exceed buffer error");
    EXPECT_EQ(rig.attr(29, 11), 0x7B) << "the second Loading... is steady";
    // " Loading..." fills columns 29 to 39, so the error text starts at 40. Its attribute is 0x7B
    // with the blink bit 0x80 added.
    EXPECT_EQ(rig.attr(40, 11), 0xFB) << "the error text blinks";
    EXPECT_EQ(rig.video.bells, 2u);
    EXPECT_EQ(m.state.editAddress, 0x700);
    EXPECT_EQ(m.buffer.get(0x7FF), file[255]);

    // A missing file: nothing shown, nothing changed.
    m.state.editAddress = 5;
    loadBinary(m, dir / "none.bin", 0, io);
    EXPECT_EQ(io, dos::fileNotFound);
    EXPECT_EQ(m.state.editAddress, 5);
    EXPECT_EQ(rig.video.bells, 2u);
}

}  // namespace
}  // namespace koro::test
