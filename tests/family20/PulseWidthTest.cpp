// Every PROG pulse the 20-pin driver issues is at least as long as it asks, as the
// chip in the socket sees PROG: 2 ms per byte, 10 ms to erase, 1 ms per lock bit.
#include <gtest/gtest.h>

#include "Socket20.h"
#include "family20/Routines20.h"

namespace koro::test {
namespace {

using Mode = sim::Chip20Mode;

TEST(Family20PulseWidth, EveryPulseAtLeastItsWidth) {
    Socket20 s;
    Machine& m = s.m();
    for (std::int32_t i = 0; i < 4; ++i) m.buffer.set(i, std::uint8_t(0x30 + i));
    ASSERT_GT(family20::programRange(m, 0, 3, 0), 3);
    family20::writeLockBit(m, 0xFF);
    family20::writeLockBit(m, 0x3F);
    family20::eraseChip(m);

    const std::vector<std::pair<Mode, unsigned>> requested{
        {Mode::writeCode, 2},  {Mode::writeCode, 2},  {Mode::writeCode, 2}, {Mode::writeCode, 2},
        {Mode::writeLock1, 1}, {Mode::writeLock2, 1}, {Mode::chipErase, 10}};
    const auto& seen = s.chip().pulsesSeen();
    ASSERT_EQ(seen.size(), requested.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].mode, requested[i].first) << "pulse " << i;
        EXPECT_GE(seen[i].widthNs, requested[i].second * 1'000'000ull) << "pulse " << i;
        // The wait plus the register accesses of one latch write.
        EXPECT_LT(seen[i].widthNs, requested[i].second * 1'000'000ull + 50'000) << "pulse " << i;
    }
    s.expectNoViolations();
}

}  // namespace
}  // namespace koro::test
