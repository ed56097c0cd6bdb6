#pragma once
// AT89C2051 / AT89C1051 in flash-programming mode, driven through its pins.
//
//   pin  1      RST/VPP   0 V: the chip runs, nothing is programmed
//                         rising edge to 5 V: address counter to 000H
//                         12 V: a PROG pulse programs, erases or sets a lock bit
//   pin  5      XTAL1     rising edge while RST is high: address counter + 1
//   pin  6      P3.2      PROG, active low
//   pins 7-9,11 P3.3, P3.4, P3.5, P3.7: the mode
//   pins 12-19  P1.0-P1.7 data: input while programming, output while reading
//   pin 20      VCC       5 V (the target supply)
//
//   mode              P3.3 P3.4 P3.5 P3.7   RST     PROG
//   write code data    L    H    H    H     12 V    pulse low
//   read code data     L    L    H    H     H       H
//   write lock bit 1   H    H    H    H     12 V    pulse low
//   write lock bit 2   H    H    L    L     12 V    pulse low
//   chip erase         H    L    L    L     12 V    low for 10 ms
//   read signature     L    L    L    L     H       H
//
// A byte write is self-timed and starts when PROG rises; until it ends a read of
// the byte gives the written datum with bit 7 complemented (data polling).
// Programming only clears bits; erase sets every byte to FFh and clears both lock
// bits. Lock bit 1 stops further programming; lock bit 2 also stops reading back
// (P1 is then left undriven). The address counter wraps at the chip's size.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "sim/Simulation.h"
#include "sim/Violations.h"

namespace koro::sim {

struct Chip20Type {
    std::string_view name;
    std::uint32_t size;
    std::array<std::uint8_t, 2> signature;  // bytes at 000H and 001H in read-signature mode
};

// The type by name ("AT89C2051", "AT89C1051"); an empty name is the AT89C2051.
// Null for an unknown name.
const Chip20Type* findChip20Type(std::string_view name);

enum class RstLevel : std::uint8_t { low, high, vpp };

// The levels at the chip's pins. An unpowered chip sees none of them.
struct Chip20Pins {
    bool powered = false;
    RstLevel rst = RstLevel::low;
    bool xtal1 = false;
    bool prog = true;
    bool p33 = true, p34 = true, p35 = true, p37 = true;
    bool p1Driven = false;  // something outside drives P1
    std::uint8_t p1 = 0xFF;
};

enum class Chip20Mode {
    writeCode,
    readCode,
    writeLock1,
    writeLock2,
    chipErase,
    readSignature,
    none
};
Chip20Mode modeOf(const Chip20Pins& pins);

class Chip20 {
public:
    static constexpr std::uint64_t writeCycleNs = 1'200'000;
    static constexpr std::uint64_t eraseLowNs = 10'000'000;

    Chip20(const Chip20Type& type, Violations& violations);

    void setFaults(std::vector<StuckBit> stuckBits, std::vector<SlowByte> slowBytes);

    // After any change at the pins.
    void pinsChanged(const Chip20Pins& pins, std::uint64_t nowNs);
    // The byte the chip drives onto P1 now, or nothing when P1 is an input.
    std::optional<std::uint8_t> output(std::uint64_t nowNs) const;

    const Chip20Type& type() const { return type_; }
    std::span<std::uint8_t> memory() { return {memory_.data(), type_.size}; }
    std::span<const std::uint8_t> memory() const { return {memory_.data(), type_.size}; }
    bool lockBit1() const { return lockBit1_; }
    bool lockBit2() const { return lockBit2_; }
    void setLockBits(bool bit1, bool bit2) {
        lockBit1_ = bit1;
        lockBit2_ = bit2;
    }
    std::uint32_t addressCounter() const { return counter_; }
    std::uint64_t programPulses() const { return programPulses_; }
    std::uint64_t erases() const { return erases_; }
    // Every PROG pulse at 12 V as the chip saw it: its mode and how long PROG stayed
    // low (the first pulses of a run, up to a bound).
    struct PulseSeen {
        Chip20Mode mode;
        std::uint64_t widthNs;
    };
    const std::vector<PulseSeen>& pulsesSeen() const { return pulseLog_; }

private:
    struct Pulse {
        Chip20Mode mode;
        std::uint32_t address;
        std::uint8_t data;
        std::uint64_t startNs;
    };

    static Chip20Pins seen(const Chip20Pins& pins);
    bool busy(std::uint64_t nowNs) const { return nowNs < busyUntilNs_; }
    void progFell(std::uint64_t nowNs);
    void progRose(std::uint64_t nowNs);
    void writeByte(std::uint32_t address, std::uint8_t data, std::uint64_t nowNs);
    void erase();

    const Chip20Type& type_;
    Violations& violations_;
    std::array<std::uint8_t, 2048> memory_{};
    std::vector<StuckBit> stuckBits_;
    std::vector<SlowByte> slowBytes_;
    std::map<std::uint32_t, int> pulsesTaken_;  // slow bytes: pulses so far
    Chip20Pins pins_;                           // as the chip saw them last
    std::uint32_t counter_ = 0;
    bool lockBit1_ = false;
    bool lockBit2_ = false;
    std::optional<Pulse> pulse_;
    std::uint64_t busyUntilNs_ = 0;
    std::uint8_t lastWritten_ = 0xFF;
    std::uint64_t programPulses_ = 0;
    std::uint64_t erases_ = 0;
    std::vector<PulseSeen> pulseLog_;
};

}  // namespace koro::sim
