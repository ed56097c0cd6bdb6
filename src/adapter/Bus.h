#pragma once
// The adapter bus: five write-only latches and a four-bit read path on the
// KORO PLUS board, reached through the data, status and control registers of a
// PC parallel port. Nothing else in the system touches those registers.
#include <array>
#include <cstdint>

namespace koro {

struct Machine;

// Control register values: bits 0, 1 and 3 carry the latch address, bit 2 is the
// write strobe (and the nibble select on the read address).
constexpr std::array<std::uint8_t, 8> controlSelectTable{0x03, 0x05, 0x0D, 0x0F,
                                                         0x06, 0x0E, 0x04, 0x00};
constexpr std::uint8_t readLowSelect = controlSelectTable[6];
constexpr std::uint8_t readHighSelect = controlSelectTable[7];

// The control value the bus leaves between accesses.
std::uint8_t idleSelect(const Machine& m);

// Settle pause before the low-nibble read, in microseconds.
constexpr unsigned settleMicroseconds = 3;

// Write one byte into latch 1..5. Does not touch the shadow. Nothing is written
// while the program has no port (base 0).
void writeLatch(Machine& m, std::uint8_t latch, std::uint8_t value);
// The byte the adapter presents on its read path (0xFF when there is no port).
std::uint8_t readAdapterByte(Machine& m);

// Change bits of a shadowed latch and write the whole shadow.
void updateLatch(Machine& m, std::uint8_t latch, std::uint8_t andMask, std::uint8_t orMask);

// Latch 4, the board's control latch.
void enableTarget(Machine& m);
void disableTarget(Machine& m);
void enableDataDrive(Machine& m);
void disableDataDrive(Machine& m);
void selectVppLevel(Machine& m, std::uint8_t volts);
void selectVccLevel(Machine& m, std::uint8_t volts);

}  // namespace koro
