#pragma once
// A vok machine on the simulated board, started as far as resetLatches, so the
// 40-pin routines can be called directly and their latch writes, the board's
// state and the chip model's memory inspected.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/Program.h"
#include "sim/VokSimulation.h"
#include "support/LatchTrace.h"
#include "support/Rig.h"

namespace koro::test {

// Latch number and value of every strobe, in order, decoded from the register log.
inline std::vector<std::pair<int, std::uint8_t>> latchWrites(const RegisterLog& log,
                                                             std::uint16_t base = 0x378) {
    return latchStrobes(log, base);
}

inline sim::SimOptions chipOptions(std::string chip, int vppVolts = 5) {
    sim::SimOptions o;
    o.chip = std::move(chip);
    o.vppVolts = vppVolts;
    return o;
}

inline std::int16_t limitOf(const std::string& chip) {
    if (chip == "AT89C52") return 0x1FFF;
    if (chip == "AT89C55") return 0x4FFF;
    return 0x0FFF;
}

struct Vok {
    explicit Vok(sim::SimOptions options = {}, bool keepLog = true)
        : rig(vokConfig(), RigOptions{{"sim", "none", "none"}, options, {}}) {
        rig.log.keepInMemory(keepLog);
        Machine& m = rig.machine();
        selectPort(m, 0x378);
        m.state.deviceLimit = limitOf(options.chip.empty() ? "AT89C51" : options.chip);
        m.state.startDevice = 0;
        m.state.endDevice = m.state.deviceLimit;
        m.state.startBuffer = 0;
        resetLatches(m);
        rig.log.clear();
        rig.console.gotoXY(1, 10);
    }

    Machine& m() { return rig.machine(); }
    sim::VokSimulation& simulation() {
        return dynamic_cast<sim::VokSimulation&>(*rig.simulation(1));
    }
    sim::Chip40& chip() { return *simulation().chip(); }
    const sim::Violations& violations() { return simulation().violations(); }
    std::vector<std::pair<int, std::uint8_t>> writes() const { return latchWrites(rig.log); }
    // Blocks of character 178 anywhere on the screen.
    int blocks() const {
        int n = 0;
        for (int r = 1; r <= screenRows; ++r) {
            for (int c = 1; c <= screenColumns; ++c) n += rig.video.charAt(c, r) == 178 ? 1 : 0;
        }
        return n;
    }
    // As every routine leaves the board: PROG high, VPP off, access select off,
    // target off, the data latch cut off.
    void expectBoardLeftSafe(const char* after) {
        const auto& b = rig.board();
        EXPECT_EQ(b.latch(1) & 0xC0, 0xC0) << after << ": PROG high, VPP off";
        EXPECT_EQ(b.latch(3) & 0x20, 0x20) << after << ": access select off";
        EXPECT_EQ(b.latch(4) & 0x48, 0x48) << after << ": target off, data drive off";
        for (int n : {1, 3, 4})
            EXPECT_EQ(b.latch(n), m().state.latchShadow[std::size_t(n)]) << after;
    }

    Rig rig;
};

}  // namespace koro::test
