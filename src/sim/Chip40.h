#pragma once
// A 40-pin flash 8051 (AT89C51 4 KB, AT89C52 8 KB, AT89C55 20 KB) in its parallel
// programming mode: pins in, data port out, time from the virtual clock.
//
//   P1.0-P1.7   A0-A7             P0.0-P0.7   data in (write modes), data out (read modes)
//   P2.0-P2.3   A8-A11            ALE/PROG    programming pulse, active low
//   P2.4        A12               EA/VPP      H, or 12 V for programming
//   upper lines A13, A14 (AT89C55 only)
//   RST high and PSEN low whenever the socket is powered
//
//   mode             P2.6 P2.7 P3.6 P3.7  ALE/PROG   EA/VPP
//   write code data   L    H    H    H    pulse      12 V  (5 V part: H)
//   read code data    L    L    H    H    H          H
//   write lock bit 1  H    H    H    H    pulse      12 V  (5 V part: H)
//   write lock bit 2  H    H    L    L    pulse      12 V  (5 V part: H)
//   write lock bit 3  H    L    H    L    pulse      12 V  (5 V part: H)
//   chip erase        H    L    L    L    10 ms      12 V  (5 V part: H)
//   read signature    L    L    L    L    H          H
//
// Flash bits only go from 1 to 0 by programming; erase sets every byte to FFh and
// clears the lock bits. A byte write is self-timed: for writeCycleNs after the
// PROG pulse ends, a read gives the written byte with bit 7 inverted (data
// polling). Lock bit 1 stops further programming; lock bit 2 (and 3) also stops
// verification, and a code read then gives FFh. Signature bytes: 30h = 1Eh
// (maker), 31h = 51h/52h/55h (type), 32h = 05h for a 5 V part, FFh for a 12 V
// part. A 5 V part programs with EA/VPP high and accepts 12 V on it as well.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "sim/Violations.h"

namespace koro::sim {

struct Chip40Type {
    std::string_view name;
    std::uint32_t size;
    std::uint8_t signature;
};

// The type of that name (case-blind), or null.
const Chip40Type* findChip40Type(std::string_view name);

enum class Chip40Mode {
    writeCode,
    readCode,
    writeLock1,
    writeLock2,
    writeLock3,
    chipErase,
    readSignature,
    none
};

Chip40Mode decodeChip40Mode(bool p26, bool p27, bool p36, bool p37);

// Pin levels as they reach the socket.
struct Chip40Pins {
    bool powered = false;  // VCC on (with RST high, PSEN low)
    bool p26 = true, p27 = true, p36 = true, p37 = true;
    bool prog = true;            // ALE/PROG level
    bool vpp = false;            // 12 V on EA/VPP; otherwise EA is held high
    std::uint32_t address = 0;   // the levels of the address lines
    bool dataDriven = false;     // the data port is driven from outside
    std::uint8_t dataIn = 0xFF;  // and this is the byte on it

    Chip40Mode mode() const { return decodeChip40Mode(p26, p27, p36, p37); }
};

namespace lockBit {
constexpr std::uint8_t one = 0x01, two = 0x02, three = 0x04;
}

class Chip40 {
public:
    static constexpr std::uint64_t writeCycleNs = 400'000;
    static constexpr std::uint64_t eraseMinNs = 10'000'000;

    Chip40(const Chip40Type& type, int vppVolts, Violations& violations);

    const Chip40Type& type() const { return type_; }
    // After any pin changed.
    void pinsChanged(const Chip40Pins& pins, std::uint64_t nowNs);
    // The byte the chip drives on its data port, or nothing when the port is an input.
    std::optional<std::uint8_t> dataOut(const Chip40Pins& pins, std::uint64_t nowNs) const;

    std::span<std::uint8_t> memory() { return memory_; }
    std::span<const std::uint8_t> memory() const { return memory_; }
    std::uint8_t lockBits() const { return lockBits_; }
    void setLockBits(std::uint8_t bits) { lockBits_ = std::uint8_t(bits & 0x07); }

    // Faults: the bit never programs to 0; the byte holds only after that many pulses.
    // Both return false for an address outside the chip.
    bool addStuckBit(std::uint32_t address, int bit);
    bool addSlowByte(std::uint32_t address, int pulses);

    // What the chip has seen, for tests.
    std::uint64_t programmingPulses() const { return programmingPulses_; }
    std::uint64_t lastPulseNs() const { return lastPulseNs_; }
    std::uint64_t erases() const { return erases_; }
    // Every PROG pulse as the chip saw it: its mode at the falling edge and how long
    // PROG stayed low (the first pulses of a run, up to a bound).
    struct PulseSeen {
        Chip40Mode mode;
        std::uint64_t widthNs;
    };
    const std::vector<PulseSeen>& pulsesSeen() const { return pulseLog_; }

private:
    bool voltageAccepted(const Chip40Pins& pins) const { return pins.vpp || vppVolts_ == 5; }
    void pulseStarted(const Chip40Pins& pins, std::uint64_t nowNs);
    void pulseEnded(const Chip40Pins& pins, std::uint64_t nowNs);
    void writeCode(std::uint64_t nowNs);
    // The memory cell the address lines select, or nothing past the chip's end.
    std::optional<std::size_t> cell(std::uint32_t address) const;
    bool busy(std::uint64_t nowNs) const { return nowNs < busyUntilNs_; }

    const Chip40Type& type_;
    int vppVolts_;
    Violations& violations_;
    std::vector<std::uint8_t> memory_;
    std::vector<std::uint8_t> stuckMask_;      // per address: bits that stay 1
    std::vector<std::uint16_t> pulsesNeeded_;  // per address: 0 or the pulses a write needs
    std::vector<std::uint16_t> pulsesSeen_;
    std::uint8_t lockBits_ = 0;

    bool prog_ = true;
    bool pulseValid_ = false;  // the pulse started with the chip powered
    bool changedInPulse_ = false;
    std::uint64_t pulseStartNs_ = 0;
    Chip40Pins atPulseStart_;
    std::uint64_t busyUntilNs_ = 0;
    std::uint8_t lastWritten_ = 0xFF;

    std::uint64_t programmingPulses_ = 0;
    std::uint64_t lastPulseNs_ = 0;
    std::uint64_t erases_ = 0;
    std::vector<PulseSeen> pulseLog_;
};

}  // namespace koro::sim
