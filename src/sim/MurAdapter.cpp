/*
 * Translates the board's latches into the levels at a 20-pin socket and answers reads of the
 * board's data path. Each latch write checks the supply rules, passes the new levels to the chip
 * and then looks for two drivers on P1. Reads rely on the chip state left by the last latch write,
 * so latchWritten has to follow every change of the latches.
 */
#include "sim/MurAdapter.h"

namespace koro::sim {
namespace {

std::uint8_t hexValue(char c) {
    if (c >= '0' && c <= '9') return std::uint8_t(c - '0');
    if (c >= 'A' && c <= 'F') return std::uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return std::uint8_t(c - 'a' + 10);
    return 0x0F;
}

bool accessOn(const BoardPins& p) { return (p.latch[1] & 0x02) == 0; }
bool twelveVolts(const BoardPins& p) {
    return (p.latch[4] & 0x01) == 0 && (p.latch[1] & 0x08) != 0;
}
bool identificationSelected(const BoardPins& p) { return (p.latch[3] & 0x60) == 0; }

}  // namespace

MurAdapter::MurAdapter(std::string_view identification, Chip20* chip, Violations& violations)
    : chip_(chip), violations_(violations) {
    // Missing digits and characters that are not hex become Fh, the value a floating nibble would
    // read as.
    for (std::size_t i = 0; i < nibbles_.size(); ++i) {
        nibbles_[i] = i < identification.size() ? hexValue(identification[i]) : std::uint8_t(0x0F);
    }
}

Chip20Pins MurAdapter::socketPins(const BoardPins& p) {
    Chip20Pins c;
    c.powered = p.targetEnabled();
    // Without power or access the control inputs keep the defaults of Chip20Pins; only the P1 side
    // is still filled in.
    if (!c.powered || !accessOn(p)) {
        c.p1Driven = c.powered && p.dataDriveOn();
        c.p1 = p.latch[5];
        return c;
    }
    const std::uint8_t l1 = p.latch[1];
    const std::uint8_t l2 = p.latch[2];
    c.rst = (l1 & 0x08) == 0 ? RstLevel::low : twelveVolts(p) ? RstLevel::vpp : RstLevel::high;
    c.xtal1 = (l1 & 0x01) != 0;
    c.prog = (l2 & 0x08) != 0;
    c.p33 = (l2 & 0x10) != 0;
    c.p34 = (l2 & 0x20) != 0;
    c.p35 = (l2 & 0x40) != 0;
    c.p37 = (l2 & 0x80) != 0;
    c.p1Driven = p.dataDriveOn();
    c.p1 = p.latch[5];
    return c;
}

// Records only when the condition turns true, so a fault that lasts over many latch writes is
// listed once, and again only after it has cleared.
void MurAdapter::check(bool& active, bool condition, std::uint64_t nowNs, const char* what) {
    if (condition && !active) violations_.record(nowNs, what);
    active = condition;
}

void MurAdapter::latchWritten(const BoardPins& pins, int, std::uint64_t nowNs) {
    const bool target = pins.targetEnabled();
    const bool vpp = twelveVolts(pins);
    check(vppWithoutTarget_, vpp && !target, nowNs, "12 V on RST/VPP while the target is off");
    check(vppLevelWrong_, vpp && (pins.latch[4] & 0x30) != 0x30, nowNs,
          "RST/VPP switched to a VPP level other than 12 V");
    check(vccWrong_, target && (pins.latch[4] & 0x80) != 0, nowNs,
          "target powered with VCC other than 5 V");
    bool chipDrives = false;
    if (chip_ != nullptr) {
        // The chip must get the new levels before it is asked for its output, or contention would
        // be judged on the old ones.
        chip_->pinsChanged(socketPins(pins), nowNs);
        chipDrives = chip_->output(nowNs).has_value();
    }
    check(contention_, chipDrives && pins.dataDriveOn(), nowNs,
          "data drive on while the chip drives P1");
}

std::uint8_t MurAdapter::readPath(const BoardPins& pins, std::uint64_t nowNs) {
    if (!pins.targetEnabled()) return 0xFF;
    // The order sets the priority: identification hides the chip, and the chip hides the data
    // latch. With latch 2 at 60h, nibble 3 is selected; if it is Ah, the read gives FAh.
    if (identificationSelected(pins)) return std::uint8_t(0xF0 | nibbles_[pins.latch[2] >> 5]);
    if (chip_ != nullptr && accessOn(pins)) {
        if (auto b = chip_->output(nowNs)) return *b;
    }
    if (pins.dataDriveOn()) return pins.latch[5];
    return 0xFF;
}

}  // namespace koro::sim
