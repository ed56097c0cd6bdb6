#pragma once
// The simulated VOK board driven latch by latch through the adapter bus, with raw
// latch values taken from the adapter's wiring, not from the chip driver.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "adapter/Bus.h"
#include "shell/Program.h"
#include "sim/VokSimulation.h"
#include "support/Rig.h"

namespace koro::test {

// Latch values for the usual pin states (1 in a latch is a high pin unless noted).
namespace vokLatch {
// Latch 1: bit 7 PROG, bit 6 VPP off (1), bits 4-5 1, bit 2 P3.6, bit 1 A12 inverted, bit 0 P3.7.
constexpr std::uint8_t p36p37High = 0xF7, p36p37HighVpp = 0xB7, p36p37HighVppProgLow = 0x37;
// Latch 3: bit 6 P2.7, bit 5 access select (0 on), bit 4 P2.6, bits 0-3 A8-A11.
constexpr std::uint8_t readCode = 0x00, writeCode = 0x40;
// Latch 4: bit 7 VCC (0: 5 V), bit 6 target (0: on), bits 4-5 VPP 12 V, bit 3 data drive (0: on).
constexpr std::uint8_t targetOn = 0x3F, targetOnDataDrive = 0x37, targetOff = 0x7F;
}  // namespace vokLatch

struct VokTestBoard {
    explicit VokTestBoard(sim::SimOptions options = {})
        : rig(vokConfig(), RigOptions{{"sim", "none", "none"}, options, {}}) {
        selectPort(rig.machine(), 0x378);
    }

    void set(std::initializer_list<std::pair<int, std::uint8_t>> writes) {
        for (const auto& [latch, value] : writes)
            writeLatch(rig.machine(), std::uint8_t(latch), value);
    }
    std::uint8_t read() { return readAdapterByte(rig.machine()); }
    void waitUs(unsigned us) { rig.clock.delayUs(us); }
    void waitMs(unsigned ms) { rig.clock.delayMs(ms); }

    // Socket powered, read code data at the address, VPP off, PROG high.
    void readModeAt(std::uint16_t address) {
        set({{4, vokLatch::targetOn},
             {1, std::uint8_t(vokLatch::p36p37High & ((address & 0x1000) ? 0xFD : 0xFF))},
             {2, std::uint8_t(address & 0xFF)},
             {3, std::uint8_t(vokLatch::readCode | ((address >> 8) & 0x0F))}});
    }
    std::uint8_t readAt(std::uint16_t address) {
        readModeAt(address);
        return read();
    }
    // The write code data pattern with the byte on the data port, a PROG pulse of
    // the width given with VPP on EA, then back to VPP off and data drive off.
    void programAt(std::uint16_t address, std::uint8_t data, unsigned pulseUs = 1000,
                   bool vpp = true, bool dataDrive = true) {
        const std::uint8_t a12 = (address & 0x1000) ? 0xFD : 0xFF;
        const std::uint8_t vppMask = vpp ? 0x00 : 0x40;  // OR-ed in: bit 6 high holds EA high
        set({{4, vokLatch::targetOn},
             {1, std::uint8_t(vokLatch::p36p37High & a12)},
             {2, std::uint8_t(address & 0xFF)},
             {3, std::uint8_t(vokLatch::writeCode | ((address >> 8) & 0x0F))},
             {5, data},
             {4, dataDrive ? vokLatch::targetOnDataDrive : vokLatch::targetOn},
             {1, std::uint8_t((vokLatch::p36p37HighVpp | vppMask) & a12)},
             {1, std::uint8_t((vokLatch::p36p37HighVppProgLow | vppMask) & a12)}});
        waitUs(pulseUs);
        set({{1, std::uint8_t((vokLatch::p36p37HighVpp | vppMask) & a12)},
             {1, std::uint8_t(vokLatch::p36p37High & a12)},
             {4, vokLatch::targetOn}});
    }

    sim::VokSimulation& simulation() {
        return dynamic_cast<sim::VokSimulation&>(*rig.simulation(1));
    }
    sim::Chip40& chip() { return *simulation().chip(); }
    const sim::Violations& violations() { return simulation().violations(); }

    Rig rig;
};

}  // namespace koro::test
