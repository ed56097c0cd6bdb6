/*
 * Translates the board's latches into the pins of a 40-pin socket, passes each change to the chip
 * and returns what the chip puts on its data port. The socket levels are worked out afresh from
 * the latches on every call, so the adapter itself keeps only the state of its rule checks.
 */
#include "sim/VokAdapter.h"

namespace koro::sim {
namespace {

bool bit(std::uint8_t value, int n) { return ((value >> n) & 1) != 0; }

bool accessSelectOn(const BoardPins& pins) { return !bit(pins.latch[3], 5); }
bool vppOnPin(const BoardPins& pins) { return !bit(pins.latch[1], 6); }

}  // namespace

Chip40Pins vokSocketPins(const BoardPins& pins) {
    const std::uint8_t l1 = pins.latch[1], l3 = pins.latch[3];
    Chip40Pins p;
    p.powered = pins.targetEnabled();
    p.p37 = bit(l1, 0);
    p.p36 = bit(l1, 2);
    p.p26 = bit(l3, 4);
    p.p27 = bit(l3, 6);
    p.prog = bit(l1, 7);
    p.vpp = vppOnPin(pins);
    // A12 is inverted: a 0 in latch 1 bit 1 adds 1000h. Latch 2 at 34h, low nibble 2 in latch 3
    // and that bit at 0 give 1234h.
    p.address = std::uint32_t(pins.latch[2]) | (std::uint32_t(l3 & 0x0F) << 8) |
                (bit(l1, 1) ? 0u : 0x1000u);
    p.dataDriven = pins.targetEnabled() && pins.dataDriveOn() && accessSelectOn(pins);
    p.dataIn = pins.latch[5];
    return p;
}

void VokAdapter::check(Rule& rule, bool broken, std::uint64_t nowNs, const char* what) {
    if (broken && !rule.active) violations_.record(nowNs, what);
    rule.active = broken;
}

void VokAdapter::latchWritten(const BoardPins& pins, int, std::uint64_t nowNs) {
    const bool powered = pins.targetEnabled();
    const bool vpp = vppOnPin(pins);
    check(vppUnpowered_, vpp && !powered, nowNs, "VPP on EA/VPP while the socket is not powered");
    check(vppLevel_, vpp && (pins.latch[4] & 0x30) != 0x30, nowNs,
          "VPP on EA/VPP at a level other than 12 V");
    check(vccLevel_, powered && bit(pins.latch[4], 7), nowNs,
          "socket powered at a VCC other than 5 V");
    if (chip_ == nullptr) return;
    const Chip40Pins socket = vokSocketPins(pins);
    // dataOut judges the pins passed to it, so this sees the new levels although pinsChanged runs
    // only afterwards.
    const bool chipDrives = chip_->dataOut(socket, nowNs).has_value();
    check(contention_, chipDrives && socket.dataDriven, nowNs,
          "data latch drives the data port while the chip outputs on it");
    chip_->pinsChanged(socket, nowNs);
}

std::uint8_t VokAdapter::readPath(const BoardPins& pins, std::uint64_t nowNs) {
    if (chip_ == nullptr || !accessSelectOn(pins)) return 0xFF;
    const Chip40Pins socket = vokSocketPins(pins);
    const auto out = chip_->dataOut(socket, nowNs);
    if (!out) return 0xFF;
    // Reached only when the chip drives the port. Repeated reads under VPP are recorded once,
    // until a chip read without VPP resets the rule.
    check(readUnderVpp_, socket.vpp, nowNs, "chip read with VPP on EA/VPP");
    return *out;
}

}  // namespace koro::sim
