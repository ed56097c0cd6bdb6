// Every PROG pulse the driver issues is at least as long as it asked, as the chip
// in the socket sees PROG (the virtual clock also counts each register access).
#include <gtest/gtest.h>

#include "Family40Fixture.h"
#include "family40/Routines40.h"

namespace koro::test {
namespace {

using Mode = sim::Chip40Mode;

TEST(Family40PulseWidth, ProgrammingPulsesGrowAndNeverFallShort) {
    auto options = chipOptions("AT89C51");
    options.slowBytes.push_back({0x0003, 3});  // needs pulses of 1, 2 and 3 ms
    Vok vok(options, false);
    Machine& m = vok.m();
    for (std::int32_t i = 0; i < 8; ++i) m.buffer.set(i, std::uint8_t(0x10 + i));
    ASSERT_GT(family40::programRange(m, 0, 7, 0), 7);

    // Bytes 0-2 at 1 ms; byte 3 at 1, 2, 3 ms; bytes 4-7 keep the 3 ms width.
    const std::vector<unsigned> requestedMs{1, 1, 1, 1, 2, 3, 3, 3, 3, 3};
    const auto& seen = vok.chip().pulsesSeen();
    ASSERT_EQ(seen.size(), requestedMs.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].mode, Mode::writeCode) << "pulse " << i;
        EXPECT_GE(seen[i].widthNs, requestedMs[i] * 1'000'000ull) << "pulse " << i;
        // The pulse is the wait plus the register accesses of one latch write.
        EXPECT_LT(seen[i].widthNs, requestedMs[i] * 1'000'000ull + 50'000) << "pulse " << i;
    }
}

TEST(Family40PulseWidth, EraseAndLockPulses) {
    Vok vok(chipOptions("AT89C52"), false);
    Machine& m = vok.m();
    family40::eraseChip(m);
    family40::lockChip(m, 5);
    const auto& seen = vok.chip().pulsesSeen();
    ASSERT_EQ(seen.size(), 4u);
    const std::pair<Mode, unsigned> requested[] = {
        {Mode::chipErase, 10}, {Mode::writeLock1, 5}, {Mode::writeLock2, 5}, {Mode::writeLock3, 5}};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].mode, requested[i].first) << "pulse " << i;
        EXPECT_GE(seen[i].widthNs, requested[i].second * 1'000'000ull) << "pulse " << i;
    }
}

}  // namespace
}  // namespace koro::test
