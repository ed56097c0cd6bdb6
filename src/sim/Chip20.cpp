/*
 * Simulates the chip by comparing each new set of pin levels with the last one and acting on the
 * edges. RST and XTAL1 edges move the address counter; a falling PROG at 12 V captures a pulse,
 * and the rising edge carries it out. output works from the stored pins, counter and busy time, so
 * pinsChanged must be told of every pin change first. Times passed in must not run backwards, as
 * pulse widths are unsigned differences.
 */
#include "sim/Chip20.h"

#include <algorithm>

namespace koro::sim {
namespace {

constexpr std::array<Chip20Type, 2> chipTypes{{
    {"AT89C2051", 2048, {0x1E, 0x21}},
    {"AT89C1051", 1024, {0x1E, 0x11}},
}};

}  // namespace

const Chip20Type* findChip20Type(std::string_view name) {
    if (name.empty()) return &chipTypes[0];
    for (const auto& t : chipTypes) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

Chip20Mode modeOf(const Chip20Pins& p) {
    // Packs P3.3, P3.4, P3.5 and P3.7 from bit 3 down, so each case reads like a row of the mode
    // table.
    const int code = (p.p33 ? 8 : 0) | (p.p34 ? 4 : 0) | (p.p35 ? 2 : 0) | (p.p37 ? 1 : 0);
    switch (code) {
        case 0b0111:
            return Chip20Mode::writeCode;
        case 0b0011:
            return Chip20Mode::readCode;
        case 0b1111:
            return Chip20Mode::writeLock1;
        case 0b1100:
            return Chip20Mode::writeLock2;
        case 0b1000:
            return Chip20Mode::chipErase;
        case 0b0000:
            return Chip20Mode::readSignature;
        default:
            return Chip20Mode::none;
    }
}

Chip20::Chip20(const Chip20Type& type, Violations& violations)
    : type_(type), violations_(violations) {
    memory_.fill(0xFF);
}

void Chip20::setFaults(std::vector<StuckBit> stuckBits, std::vector<SlowByte> slowBytes) {
    stuckBits_ = std::move(stuckBits);
    slowBytes_ = std::move(slowBytes);
}

// Without power the chip sees every input low and PROG at rest.
Chip20Pins Chip20::seen(const Chip20Pins& pins) {
    if (pins.powered) return pins;
    return Chip20Pins{};
}

void Chip20::pinsChanged(const Chip20Pins& pins, std::uint64_t nowNs) {
    const Chip20Pins before = pins_;
    const Chip20Pins now = seen(pins);
    // Stored before the edge handlers run, because progFell and progRose read the new levels from
    // pins_.
    pins_ = now;
    if (!now.powered) {
        pulse_.reset();
        return;
    }
    // Only leaving 0 V clears the counter; going from 5 V to 12 V keeps the address. An XTAL1 edge
    // in the same change still counts, leaving 1.
    if (before.rst == RstLevel::low && now.rst != RstLevel::low) counter_ = 0;
    if (!before.xtal1 && now.xtal1 && now.rst != RstLevel::low) {
        if (now.rst == RstLevel::vpp) {
            violations_.record(nowNs, "XTAL1 pulse while RST/VPP is at 12 V");
        }
        counter_ = (counter_ + 1) % type_.size;
    }
    if (before.prog && !now.prog) progFell(nowNs);
    // Stands between the two edge checks so that a pulse losing 12 V in the same change as PROG
    // rises is dropped, not carried out.
    if (pulse_ && now.rst != RstLevel::vpp) pulse_.reset();  // 12 V gone before PROG rose
    if (!before.prog && now.prog) progRose(nowNs);
}

void Chip20::progFell(std::uint64_t nowNs) {
    if (pins_.rst != RstLevel::vpp) return;
    const Chip20Mode mode = modeOf(pins_);
    if (mode == Chip20Mode::writeCode) {
        if (!pins_.p1Driven) violations_.record(nowNs, "programming pulse with nothing driving P1");
        if (busy(nowNs)) violations_.record(nowNs, "programming pulse during a byte write cycle");
    }
    // Address and data are fixed here, so later changes on P1 do not alter the write. Undriven P1
    // counts as 0xFF, which clears no bits.
    pulse_ = Pulse{mode, counter_, pins_.p1Driven ? pins_.p1 : std::uint8_t(0xFF), nowNs};
}

void Chip20::progRose(std::uint64_t nowNs) {
    if (!pulse_) return;
    const Pulse p = *pulse_;
    pulse_.reset();
    constexpr std::size_t maxPulsesLogged = 1 << 16;
    if (pulseLog_.size() < maxPulsesLogged) pulseLog_.push_back({p.mode, nowNs - p.startNs});
    // A pulse whose mode pins changed while PROG was low is logged but has no effect.
    if (modeOf(pins_) != p.mode) return;
    switch (p.mode) {
        case Chip20Mode::writeCode:
            ++programPulses_;
            if (!lockBit1_ && !lockBit2_) writeByte(p.address, p.data, nowNs);
            break;
        case Chip20Mode::writeLock1:
            lockBit1_ = true;
            break;
        case Chip20Mode::writeLock2:
            lockBit2_ = true;
            break;
        case Chip20Mode::chipErase:
            if (nowNs - p.startNs >= eraseLowNs) erase();
            break;
        default:
            break;
    }
}

void Chip20::writeByte(std::uint32_t address, std::uint8_t data, std::uint64_t nowNs) {
    // The busy time starts even for a pulse a slow byte ignores, so polling looks the same as for
    // a real write.
    busyUntilNs_ = nowNs + writeCycleNs;
    lastWritten_ = data;
    for (const auto& s : slowBytes_) {
        // With pulses at 3, the first two pulses return here and the third reaches the cell.
        if (s.address == address && ++pulsesTaken_[address] < s.pulses) return;
    }
    std::uint8_t& cell = memory_[address];
    std::uint8_t keep = 0;
    for (const auto& s : stuckBits_) {
        if (s.address == address) keep |= std::uint8_t(1u << s.bit);
    }
    // Programming can only clear bits, and stuck bits keep their old value: cell 0xFF, data 0x0F
    // and bit 7 stuck give 0x8F.
    cell = std::uint8_t((cell & data) | (cell & keep));
}

void Chip20::erase() {
    std::fill(memory_.begin(), memory_.end(), std::uint8_t(0xFF));
    lockBit1_ = false;
    lockBit2_ = false;
    // Slow bytes need their full number of pulses again after an erase; the configured faults
    // themselves stay.
    pulsesTaken_.clear();
    busyUntilNs_ = 0;
    ++erases_;
}

std::optional<std::uint8_t> Chip20::output(std::uint64_t nowNs) const {
    if (!pins_.powered || pins_.rst != RstLevel::high || !pins_.prog) return std::nullopt;
    switch (modeOf(pins_)) {
        case Chip20Mode::readCode:
            if (lockBit2_) return std::nullopt;
            // While busy, every address answers with the last datum, bit 7 flipped: 0x55 reads as
            // 0xD5.
            if (busy(nowNs)) return std::uint8_t(lastWritten_ ^ 0x80);
            return memory_[counter_];
        case Chip20Mode::readSignature:
            return counter_ < 2 ? type_.signature[counter_] : std::uint8_t(0xFF);
        default:
            return std::nullopt;
    }
}

}  // namespace koro::sim
