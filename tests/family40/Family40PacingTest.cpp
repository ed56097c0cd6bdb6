// The pace of the 40-pin progress bar: when its blocks are drawn against the bytes
// read, for each range routine.
#include <gtest/gtest.h>

#include "Family40Fixture.h"
#include "VokSpy.h"
#include "family40/Routines40.h"

namespace koro::test {
namespace {

using namespace family40;

void fillBuffer(Machine& m, std::uint8_t value) {
    for (std::int32_t i = 0; i <= m.bufferLast(); ++i) m.buffer.set(i, value);
}

struct BarCase {
    const char* name;
    const char* chip;
    int routine;  // 0 readRange, 1 compareRange, 2 programRange, 3 blankCheck
    std::int32_t first, last, bufferIndex;
    std::vector<std::pair<std::uint32_t, int>> blocksAtRead;  // address, blocks shown
    int blocksAtEnd;
    friend void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }
};

class ProgressPace : public ::testing::TestWithParam<BarCase> {};

// The step n comes from the count of the arguments (end - start + 1): a range that the
// buffer's end cuts short draws the blocks it has reached and the rest at once.
TEST_P(ProgressPace, BlocksAgainstTheBytesRead) {
    const BarCase& c = GetParam();
    Vok v(chipOptions(c.chip));
    Machine& m = v.m();
    fillBuffer(m, c.routine == 2 ? 0x00 : 0xFF);
    Spy spy(v);
    std::int32_t address = 0;
    switch (c.routine) {
        case 0:
            readRange(m, c.first, c.last, c.bufferIndex);
            break;
        case 1:
            EXPECT_EQ(compareRange(m, c.first, c.last, c.bufferIndex), m.noResult());
            break;
        case 2:
            EXPECT_EQ(programRange(m, c.first, c.last, c.bufferIndex), m.noResult());
            break;
        default:
            EXPECT_TRUE(blankCheck(m, address, c.last));
            break;
    }
    for (const auto& [a, blocks] : c.blocksAtRead) {
        ASSERT_TRUE(spy.blocksAt.count(a)) << "address " << a << " was not read";
        EXPECT_EQ(spy.blocksAt[a], blocks) << "blocks when address " << a << " was read";
    }
    EXPECT_EQ(v.blocks(), c.blocksAtEnd);
    EXPECT_TRUE(v.violations().empty()) << v.violations().summary();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressPace,
    ::testing::Values(
        // c = 30: n = 32 >> 4 = 2; one more, then a block when the counter passes 2.
        BarCase{"ReadRange30",
                "AT89C51",
                0,
                0,
                29,
                0,
                {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {29, 9}},
                15},
        // n = 2; a block when the counter is past 2, then one more: steps 4, 7, 10 ...
        BarCase{"CompareRange30",
                "AT89C51",
                1,
                0,
                29,
                0,
                {{0, 0}, {3, 0}, {4, 1}, {6, 1}, {7, 2}, {29, 9}},
                15},
        // n = 30 >> 4 = 1: a block every second byte, 15 in the loop and one at the end.
        BarCase{"ProgramRange30",
                "AT89C51",
                2,
                0,
                29,
                0,
                {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {29, 14}},
                16},
        // The Blank check dialog's range, 0 to 0FFFh: n = 4098 >> 4 = 256.
        BarCase{"BlankCheckWholeAt89C51",
                "AT89C51",
                3,
                0,
                0x0FFF,
                0,
                {{257, 0}, {258, 1}, {514, 1}, {515, 2}, {0x0FFF, 15}},
                16},
        // 8192 bytes asked, 4096 left in the buffer: n = 8194 >> 4 = 512, so the loop
        // draws 7 blocks and the end the other 8.
        BarCase{"ReadRangeCutByTheBuffer",
                "AT89C52",
                0,
                0,
                0x1FFF,
                0x1000,
                {{512, 0}, {513, 1}, {0x0FFF, 7}},
                15},
        // n = 8192 >> 4 = 512 likewise.
        BarCase{"ProgramRangeCutByTheBuffer",
                "AT89C52",
                2,
                0,
                0x1FFF,
                0x1000,
                {{512, 0}, {513, 1}, {0x0FFF, 7}},
                16}));

}  // namespace
}  // namespace koro::test
