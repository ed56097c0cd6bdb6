/*
 * Models the flash chip as a state machine driven by pin levels and time. Every pin change goes
 * through pinsChanged, which finds the edges of PROG: the falling edge stores the pins, and the
 * rising edge carries out the operation they selected. dataOut changes no state; it works out the
 * port byte from the pins it is given, the memory, the lock bits and the end of the last write
 * cycle. Times passed in must not run backwards, since pulse widths are differences between them.
 */
#include "sim/Chip40.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace koro::sim {
namespace {

constexpr std::array<Chip40Type, 3> chip40Types{{
    {"AT89C51", 0x1000, 0x51},
    {"AT89C52", 0x2000, 0x52},
    {"AT89C55", 0x5000, 0x55},
}};

// The casts are needed because std::toupper is undefined for negative values other than EOF, and a
// plain char can be negative.
bool sameNameCaseBlind(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

bool isReadMode(Chip40Mode mode) {
    return mode == Chip40Mode::readCode || mode == Chip40Mode::readSignature;
}

// The data byte counts only while it is driven, so a new dataIn behind an undriven port is no
// change.
bool sameInputs(const Chip40Pins& a, const Chip40Pins& b) {
    return a.mode() == b.mode() && a.address == b.address && a.vpp == b.vpp &&
           a.dataDriven == b.dataDriven && (!a.dataDriven || a.dataIn == b.dataIn);
}

}  // namespace

const Chip40Type* findChip40Type(std::string_view name) {
    for (const auto& t : chip40Types) {
        if (sameNameCaseBlind(t.name, name)) return &t;
    }
    return nullptr;
}

Chip40Mode decodeChip40Mode(bool p26, bool p27, bool p36, bool p37) {
    // P2.6 is the highest bit, so each case reads like a row of the header's table: L H H H gives
    // 0111, write code data.
    const int pattern = (p26 ? 8 : 0) | (p27 ? 4 : 0) | (p36 ? 2 : 0) | (p37 ? 1 : 0);
    switch (pattern) {
        case 0b0111:
            return Chip40Mode::writeCode;
        case 0b0011:
            return Chip40Mode::readCode;
        case 0b1111:
            return Chip40Mode::writeLock1;
        case 0b1100:
            return Chip40Mode::writeLock2;
        case 0b1010:
            return Chip40Mode::writeLock3;
        case 0b1000:
            return Chip40Mode::chipErase;
        case 0b0000:
            return Chip40Mode::readSignature;
        default:
            return Chip40Mode::none;
    }
}

Chip40::Chip40(const Chip40Type& type, int vppVolts, Violations& violations)
    : type_(type),
      vppVolts_(vppVolts),
      violations_(violations),
      memory_(type.size, 0xFF),
      stuckMask_(type.size, 0x00),
      pulsesNeeded_(type.size, 0),
      pulsesSeen_(type.size, 0) {}

bool Chip40::addStuckBit(std::uint32_t address, int bit) {
    if (address >= type_.size || bit < 0 || bit > 7) return false;
    stuckMask_[address] = std::uint8_t(stuckMask_[address] | (1u << bit));
    return true;
}

// The upper limit is what the 16-bit counters can hold. A count of 1 behaves like a byte without
// the fault.
bool Chip40::addSlowByte(std::uint32_t address, int pulses) {
    if (address >= type_.size || pulses < 1 || pulses > 0xFFFF) return false;
    pulsesNeeded_[address] = std::uint16_t(pulses);
    return true;
}

std::optional<std::size_t> Chip40::cell(std::uint32_t address) const {
    // The chip decodes as many address lines as its size needs; a line it does
    // not have is ignored, so a 4 KB part sees 1000h as 0000h.
    std::uint32_t lines = 1;
    while (lines < type_.size) lines <<= 1;
    // For the 5000h-byte type the loop stops at 8000h: address 9000h folds to 1000h, while 6000h
    // stays past the end and selects no cell.
    const std::uint32_t a = address & (lines - 1);
    if (a >= type_.size) return std::nullopt;
    return a;
}

void Chip40::pinsChanged(const Chip40Pins& pins, std::uint64_t nowNs) {
    const bool falling = prog_ && !pins.prog;
    const bool rising = !prog_ && pins.prog;
    // The level is tracked without power too, so a socket powered up with PROG already low sees no
    // falling edge and starts no pulse. Losing power in mid-pulse cancels the operation.
    prog_ = pins.prog;
    if (!pins.powered) {
        pulseValid_ = false;
        return;
    }
    if (falling) {
        pulseStarted(pins, nowNs);
    } else if (rising) {
        if (pulseValid_) pulseEnded(pins, nowNs);
        pulseValid_ = false;
    } else if (!pins.prog && pulseValid_ && !changedInPulse_ && !sameInputs(pins, atPulseStart_)) {
        // The flag limits this to one record per pulse, however many inputs move.
        changedInPulse_ = true;
        violations_.record(nowNs, "mode, address, data or EA/VPP changed during a PROG pulse");
    }
}

void Chip40::pulseStarted(const Chip40Pins& pins, std::uint64_t nowNs) {
    pulseValid_ = true;
    changedInPulse_ = false;
    pulseStartNs_ = nowNs;
    atPulseStart_ = pins;
    const Chip40Mode mode = pins.mode();
    if (pins.vpp && (isReadMode(mode) || mode == Chip40Mode::none)) {
        violations_.record(nowNs, "PROG pulsed with 12 V on EA/VPP outside a write mode");
    }
    // This only records; if the voltage and lock bits allow it, the write still happens at the
    // rising edge and restarts the cycle.
    if (mode == Chip40Mode::writeCode && busy(nowNs)) {
        violations_.record(nowNs, "PROG pulsed while the last byte's write cycle still runs");
    }
}

namespace {
constexpr std::size_t maxPulsesLogged = 1 << 16;
}  // namespace

void Chip40::pulseEnded(const Chip40Pins&, std::uint64_t nowNs) {
    // The operation uses the levels stored at the falling edge, so whatever the pins show at the
    // end of the pulse has no effect.
    const Chip40Pins& p = atPulseStart_;
    lastPulseNs_ = nowNs - pulseStartNs_;
    // Logged ahead of the voltage check, so pulses the chip then ignores appear as well.
    if (pulseLog_.size() < maxPulsesLogged) pulseLog_.push_back({p.mode(), lastPulseNs_});
    if (!voltageAccepted(p)) return;
    switch (p.mode()) {
        case Chip40Mode::writeCode:
            // Counted even when a lock bit keeps the byte from being written.
            ++programmingPulses_;
            if (lockBits_ == 0) writeCode(nowNs);
            break;
        case Chip40Mode::writeLock1:
            lockBits_ |= lockBit::one;
            break;
        case Chip40Mode::writeLock2:
            lockBits_ |= lockBit::two;
            break;
        case Chip40Mode::writeLock3:
            lockBits_ |= lockBit::three;
            break;
        case Chip40Mode::chipErase:
            // A pulse under 10 ms erases nothing. A full one also restarts the pulse counts, so a
            // slow byte needs all its pulses again.
            if (lastPulseNs_ >= eraseMinNs) {
                std::fill(memory_.begin(), memory_.end(), std::uint8_t{0xFF});
                std::fill(pulsesSeen_.begin(), pulsesSeen_.end(), std::uint16_t{0});
                lockBits_ = 0;
                ++erases_;
            }
            break;
        default:
            break;
    }
}

void Chip40::writeCode(std::uint64_t nowNs) {
    // With nothing driving the data port its lines float high.
    const std::uint8_t data = atPulseStart_.dataDriven ? atPulseStart_.dataIn : std::uint8_t{0xFF};
    // The cycle starts before the address and the slow-byte count are looked at, so polling
    // behaves the same for a byte that did not take.
    busyUntilNs_ = nowNs + writeCycleNs;
    lastWritten_ = data;
    const auto c = cell(atPulseStart_.address);
    if (!c) return;
    // With 3 pulses needed, the first two return here and the third stores the byte; later writes
    // store at once until an erase.
    if (pulsesNeeded_[*c] != 0) {
        if (pulsesSeen_[*c] < pulsesNeeded_[*c]) ++pulsesSeen_[*c];
        if (pulsesSeen_[*c] < pulsesNeeded_[*c]) return;
    }
    // ANDing can only clear bits: F0h over 3Ch leaves 30h. A stuck bit 2 (mask 04h) turns a write
    // of 00h over FFh into 04h.
    memory_[*c] = std::uint8_t(memory_[*c] & (data | stuckMask_[*c]));
}

std::optional<std::uint8_t> Chip40::dataOut(const Chip40Pins& pins, std::uint64_t nowNs) const {
    if (!pins.powered) return std::nullopt;
    switch (pins.mode()) {
        case Chip40Mode::readCode: {
            // After writing 3Ch a read gives BCh until the cycle ends, whatever address is
            // selected; this comes before the lock bit test.
            if (busy(nowNs)) return std::uint8_t(lastWritten_ ^ 0x80);
            if ((lockBits_ & (lockBit::two | lockBit::three)) != 0) return std::uint8_t{0xFF};
            const auto c = cell(pins.address);
            return c ? memory_[*c] : std::uint8_t{0xFF};
        }
        case Chip40Mode::readSignature:
            switch (pins.address & 0xFF) {
                case 0x30:
                    return std::uint8_t{0x1E};
                case 0x31:
                    return type_.signature;
                case 0x32:
                    return std::uint8_t(vppVolts_ == 5 ? 0x05 : 0xFF);
                default:
                    return std::uint8_t{0xFF};
            }
        default:
            return std::nullopt;
    }
}

}  // namespace koro::sim
