// The routines stay inside DeviceBuffer and inside what the adapter can address,
// and their progress bars never draw more blocks than they start with.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Family40Fixture.h"
#include "family40/Routines40.h"

namespace koro::test {
namespace {

using namespace family40;

// Chip addresses output to the socket, from the latch-2 writes.
int addressOutputs(const Vok& v) {
    // Each setAddress call strobes latch 2 exactly once, so this counts the addresses sent. The
    // log is cumulative: calls made earlier on the same Vok are included, and the log has to be
    // kept in memory for the count to mean anything.
    const auto w = v.writes();
    return int(std::count_if(w.begin(), w.end(), [](const auto& x) { return x.first == 2; }));
}

// Returning the first address is also what a mismatch at that byte would give, so the unchanged
// access count is what shows that the socket was not touched. Index 2000h is the first one past
// the buffer's last byte, 1FFFh.
TEST(Family40Mends, BufferIndexOutsideTheBufferIsRefusedBeforeAnyPortAccess) {
    for (std::int32_t index : {-32768, -1, 0x2000, 0x7FFF}) {
        Vok v;
        Machine& m = v.m();
        m.buffer.set(0, 0x12);
        const auto before = m.buffer.storage;
        const auto accesses = v.rig.port.accessCount();
        EXPECT_EQ(programRange(m, 0x10, 0x1F, index), 0x10) << index;
        EXPECT_EQ(compareRange(m, 0x10, 0x1F, index), 0x10) << index;
        readRange(m, 0x10, 0x1F, index);
        EXPECT_EQ(v.rig.port.accessCount(), accesses) << index;
        EXPECT_EQ(m.buffer.storage, before) << index;
        EXPECT_EQ(v.blocks(), 0) << index;
    }
}

TEST(Family40Mends, FirstAddressOutsideTheChipIsRefused) {
    // The AT89C55's own limit is 4FFFh, so 2000h and 3000h are valid chip addresses; they are
    // refused because of the adapter's reach.
    Vok v(chipOptions("AT89C55"));
    Machine& m = v.m();
    const auto accesses = v.rig.port.accessCount();
    // From 2000h up an AT89C55 address would land on a lower one in the socket.
    EXPECT_EQ(compareRange(m, 0x2000, 0x2FFF, 0), 0x2000);
    EXPECT_EQ(programRange(m, 0x3000, 0x3001, 0), 0x3000);
    EXPECT_EQ(compareRange(m, -5, 0x10, 0), -5);
    EXPECT_EQ(v.rig.port.accessCount(), accesses);
}

TEST(Family40Mends, ReadRangeStopsAtTheBufferEnd) {
    Vok v;
    Machine& m = v.m();
    for (std::size_t a = 0; a < 0x100; ++a) v.chip().memory()[a] = std::uint8_t(a);
    readRange(m, 0x0000, 0x00FF, 0x1FF0);
    for (std::int32_t i = 0; i < 16; ++i) EXPECT_EQ(m.buffer.get(0x1FF0 + i), i);
    EXPECT_EQ(addressOutputs(v), 16);
    // The step is (256 + 2) >> 4 = 16 and the first block needs a 17th byte. Only 16 bytes fit in
    // the buffer, so the loop draws no block and the routine's end draws all 15.
    EXPECT_EQ(v.blocks(), 15);
}

TEST(Family40Mends, CompareRangeComparesOnlyWhatTheBufferHolds) {
    Vok v;
    Machine& m = v.m();
    for (std::size_t a = 0; a < 0x100; ++a) v.chip().memory()[a] = 0x00;
    for (std::int32_t i = 0x1FF0; i <= 0x1FFF; ++i) m.buffer.set(i, 0x00);
    EXPECT_EQ(compareRange(m, 0x0000, 0x00FF, 0x1FF0), 0x1000);
    EXPECT_EQ(addressOutputs(v), 16);
    m.buffer.set(0x1FFE, 0x01);
    // Buffer index 1FFEh stands for chip address 1FFEh - 1FF0h = 0Eh; the result is a chip
    // address, not a buffer index.
    EXPECT_EQ(compareRange(m, 0x0000, 0x00FF, 0x1FF0), 0x000E);
}

TEST(Family40Mends, At89C55IsKeptBelow2000h) {
    Vok v(chipOptions("AT89C55"), false);
    Machine& m = v.m();
    EXPECT_EQ(m.state.deviceLimit, 0x4FFF);
    // Mixing in the high byte makes neighbouring pages differ (0012h gives 12h, 0112h gives 13h),
    // so a wrong high address line shows up in the comparison.
    for (std::int32_t a = 0; a <= 0x1FFF; ++a) m.buffer.set(a, std::uint8_t(a ^ (a >> 8)));
    EXPECT_EQ(programRange(m, 0, 0x4FFF, 0), 0x5000);
    const auto mem = v.chip().memory();
    EXPECT_TRUE(std::equal(mem.begin(), mem.begin() + 0x2000, m.buffer.bytes().begin()));
    EXPECT_TRUE(
        std::all_of(mem.begin() + 0x2000, mem.end(), [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(compareRange(m, 0, 0x4FFF, 0), 0x5000);

    // mem is a view of the chip model's memory, so this fill erases the chip itself.
    std::fill(mem.begin(), mem.end(), std::uint8_t{0xFF});
    mem[0x3000] = 0x00;  // out of the adapter's reach
    // Logging starts only here so that the address count covers the blank check alone.
    v.rig.log.keepInMemory(true);
    std::int32_t address = 0;
    EXPECT_TRUE(blankCheck(m, address, 0x4FFF));
    EXPECT_EQ(address, 0x5000);
    EXPECT_EQ(addressOutputs(v), 0x2000);
    EXPECT_EQ(v.blocks() - 15 - 16, 16);  // program and compare bars drew before
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
}

TEST(Family40Mends, RangeEndingAt7FFFhEnds) {
    Vok v;
    Machine& m = v.m();
    // 7FFFh is the largest signed 16-bit value, one that a 16-bit counter can never pass. The
    // range is cut at the chip's limit, 0FFFh, and 1000h is the answer for no mismatch.
    EXPECT_EQ(compareRange(m, 0, 0x7FFF, 0), 0x1000);
    EXPECT_EQ(addressOutputs(v), 0x1000);
}

struct BarCase {
    const char* routine;
    std::int32_t count;
};

// However long the range, each bar ends with exactly the number of blocks it
// started with: 15 for read and compare, 16 for program and blank check.
TEST(Family40Progress, BarsDrawTheirStartNumberOfBlocks) {
    const std::function<int(Machine&, std::int32_t)> routines[] = {
        [](Machine& m, std::int32_t c) {
            readRange(m, 0, c - 1, 0);
            return 15;
        },
        [](Machine& m, std::int32_t c) {
            compareRange(m, 0, c - 1, 0);
            return 15;
        },
        [](Machine& m, std::int32_t c) {
            programRange(m, 0, c - 1, 0);
            return 16;
        },
    };
    // The short counts give a step of 0 (for programRange, 15 >> 4), 16 gives its first step of 1,
    // and 1000h is the whole AT89C51.
    for (std::int32_t count : {1, 2, 15, 16, 17, 30, 33, 45, 47, 100, 257, 0x0FFF, 0x1000}) {
        for (std::size_t r = 0; r < std::size(routines); ++r) {
            Vok v({}, false);
            const int expected = routines[r](v.m(), count);
            EXPECT_EQ(v.blocks(), expected) << "routine " << r << ", count " << count;
        }
    }
}

TEST(Family40Progress, BlankCheckBarIsSizedFromTheWholeChip) {
    for (const char* chip : {"AT89C51", "AT89C52", "AT89C55"}) {
        for (std::int32_t last : {0x0000, 0x01FF, 0x0FFF}) {
            Vok v(chipOptions(chip), false);
            std::int32_t address = 0x0100;
            EXPECT_TRUE(blankCheck(v.m(), address, last));
            EXPECT_EQ(v.blocks(), 16) << chip << " " << last;
        }
    }
}

TEST(Family40Progress, BarsEndFullWhenTheRoutineStopsEarly) {
    Vok v;
    Machine& m = v.m();
    v.chip().memory()[0x0003] = 0x00;
    std::int32_t address = 0;
    EXPECT_FALSE(blankCheck(m, address, 0x01FF));
    // blankCheck leaves address one past the failing byte, 3 + 1 = 4, while compareRange below
    // returns the failing address itself.
    EXPECT_EQ(address, 4);
    EXPECT_EQ(v.blocks(), 16);
    m.buffer.set(0x0800, 0x00);
    EXPECT_EQ(compareRange(m, 0x0800, 0x0FFF, 0x0800), 0x0800);
    EXPECT_EQ(v.blocks(), 16 + 15);
}

}  // namespace
}  // namespace koro::test
