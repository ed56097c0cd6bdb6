#pragma once
// The 20-pin driver on the simulated MUR board without the program around it: the
// machine set up as start-up leaves it (LPT1, idle latches, the chip's deviceLimit),
// the register log cleared, and the log decoded back into latch writes and reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "shell/Program.h"
#include "sim/MurSimulation.h"
#include "support/LatchTrace.h"
#include "support/Rig.h"

namespace koro::test {

struct BusEvent {
    enum Kind { latch, read } kind;
    int latchNumber;  // 1..5 for a latch write
    std::uint8_t value;
    std::uint64_t timeNs;
    bool operator==(const BusEvent& o) const {
        return kind == o.kind && latchNumber == o.latchNumber && value == o.value;
    }
};

inline BusEvent latchWrite(int n, std::uint8_t v) { return {BusEvent::latch, n, v, 0}; }

inline RigOptions socketOptions(const sim::SimOptions& so) {
    RigOptions o;
    o.sim = so;
    return o;
}

class Socket20 {
public:
    explicit Socket20(const sim::SimOptions& so = {}) : rig(murConfig(), socketOptions(so)) {
        Machine& mach = rig.machine();
        selectPort(mach, 0x378);
        const bool small = so.chip == "AT89C1051";
        mach.state.deviceLimit = small ? 0x3FF : 0x7FF;
        mach.state.startDevice = 0;
        mach.state.endDevice = mach.state.deviceLimit;
        resetLatches(mach);
        rig.log.clear();
        // The work area inside the main frame, where the dialogs run.
        rig.console.window(2, 5, 80, 24);
    }

    Rig rig;

    Machine& m() { return rig.machine(); }
    sim::MurSimulation& simulation() {
        return *dynamic_cast<sim::MurSimulation*>(rig.simulation(1));
    }
    sim::Chip20& chip() { return *simulation().chip(); }
    sim::Violations& violations() { return simulation().violations(); }

    // Latch writes (decoded from the strobe's rising edges) and adapter byte reads
    // (one per pair of status reads), in order.
    std::vector<BusEvent> events() const {
        std::vector<BusEvent> out;
        std::uint8_t control = 0x03, data = 0;
        int statusReads = 0;
        for (const auto& a : rig.log.accesses()) {
            if (!a.isWrite) {
                if (++statusReads % 2 == 0) out.push_back({BusEvent::read, 0, 0, a.timeNs});
                continue;
            }
            if (a.port == 0x378) data = a.value;
            if (a.port != 0x37A) continue;
            if ((control & 4) == 0 && (a.value & 4) != 0) {
                const int n = latchAddressed(a.value);
                if (n != 0) out.push_back({BusEvent::latch, n, data, a.timeNs});
            }
            control = a.value;
        }
        return out;
    }
    std::vector<BusEvent> latchWrites() const {
        std::vector<BusEvent> out;
        for (const auto& e : events()) {
            if (e.kind == BusEvent::latch) out.push_back(e);
        }
        return out;
    }
    std::vector<std::uint8_t> valuesOf(int latch) const {
        std::vector<std::uint8_t> out;
        for (const auto& e : latchWrites()) {
            if (e.latchNumber == latch) out.push_back(e.value);
        }
        return out;
    }
    int reads() const {
        int n = 0;
        for (const auto& e : events()) n += e.kind == BusEvent::read ? 1 : 0;
        return n;
    }
    // XTAL1 pulses: latch-1 writes that raise bit 0.
    int xtalPulses() const {
        int n = 0;
        std::uint8_t before = 0;
        for (std::uint8_t v : valuesOf(1)) {
            if ((before & 1) == 0 && (v & 1) != 0) ++n;
            before = v;
        }
        return n;
    }
    // PROG (latch 2 bit 3) pulses low.
    int progPulses() const {
        int n = 0;
        std::uint8_t before = 0xFF;
        for (std::uint8_t v : valuesOf(2)) {
            if ((before & 8) != 0 && (v & 8) == 0) ++n;
            before = v;
        }
        return n;
    }
    // Progress blocks (character 178) on the screen.
    int blocks() const {
        int n = 0;
        for (int r = 1; r <= screenRows; ++r) {
            for (int c = 1; c <= screenColumns; ++c) n += rig.video.charAt(c, r) == 178 ? 1 : 0;
        }
        return n;
    }
    void clearWorkArea() {
        rig.console.setTextAttr(0x1F);
        rig.console.clrScr();
    }
    void fillBuffer(std::uint32_t seed) {
        for (std::int32_t i = 0; i <= m().bufferLast(); ++i) {
            m().buffer.set(i, std::uint8_t((i * 37 + seed * 11 + (i >> 8)) & 0xFF));
        }
    }
    void expectNoViolations() { EXPECT_TRUE(violations().empty()) << violations().summary(); }
};

inline std::ostream& operator<<(std::ostream& os, const BusEvent& e) {
    if (e.kind == BusEvent::read) return os << "read";
    return os << "L" << e.latchNumber << "=" << std::hex << int(e.value) << std::dec;
}

}  // namespace koro::test
