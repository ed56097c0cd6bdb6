#pragma once
// Pin control of the MUR adapter's 20-pin socket (AT89C2051/1051).
//
//   latch 1  bit 0  XTAL1: a pulse is 1 then 0; each pulse advances the chip's address counter
//            bit 1  access select: 0 on, 1 off
//            bit 3  RST/VPP logic level: 1 high (5 V, or 12 V while latch 4 bit 0 is 0), 0 at 0 V
//            bits 2, 4-6 stay 1, bit 7 stays 0
//   latch 2  bit 3  P3.2 (PROG): a programming pulse is a time at 0
//            bit 4  P3.3   bit 5  P3.4   bit 6  P3.5   bit 7  P3.7   (the mode pins)
//            bits 5-7 also select the identification nibble; bits 0-2 stay 1
//   latch 3  bits 5 and 6 both 0: the read path shows the identification nibble
//   latch 4  bit 0  0 puts 12 V on RST/VPP (the board's other bits: adapter/Bus.h)
//   latch 5  the byte to program, onto P1 while latch 4 bit 3 (data drive) is 0
//
// The chip has no address pins in programming mode: a rising edge on RST resets its
// address counter to 0 and each XTAL1 pulse moves it on by one.
//
// Every operation changes bits of a latch shadow and writes the whole shadow.
#include <cstdint>
#include <string_view>

namespace koro {
struct Machine;
}

namespace koro::family20 {

// The identification a MUR adapter presents: 8 upper-case hex digits, set when the
// system is built.
inline constexpr std::string_view expectedAdapterId = KORO_MUR_ADAPTER_ID;

constexpr bool isAdapterIdText(std::string_view text) {
    if (text.size() != 8) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}
static_assert(isAdapterIdText(expectedAdapterId),
              "KORO_MUR_ADAPTER_ID must be 8 upper-case hex digits");

// Mode patterns for setModePins: bits 4-7 are P3.3, P3.4, P3.5, P3.7.
inline constexpr std::uint8_t readCodePattern = 0xCF;   // P3.3 L, P3.4 L, P3.5 H, P3.7 H
inline constexpr std::uint8_t writeCodePattern = 0xEF;  // P3.3 L, P3.4 H, P3.5 H, P3.7 H
inline constexpr std::uint8_t chipErasePattern = 0x1F;  // P3.3 H, P3.4 L, P3.5 L, P3.7 L
inline constexpr std::uint8_t lockBit1Pattern = 0xFF;   // P3.3 H, P3.4 H, P3.5 H, P3.7 H
inline constexpr std::uint8_t lockBit2Pattern = 0x3F;   // P3.3 H, P3.4 H, P3.5 L, P3.7 L

void setAccessSelect(Machine& m, bool on);
// 0, 5 or 12; any other value writes nothing.
void setRstVpp(Machine& m, std::uint8_t volts);
void setProg(Machine& m, bool high);
void setP34(Machine& m, bool high);
// Latch-2 shadow <- (shadow OR F0h) AND pattern.
void setModePins(Machine& m, std::uint8_t pattern);
// count pulses, no wait between the writes; 0 or less gives none.
void pulseXtal1(Machine& m, std::int32_t count);
void setXtal1Low(Machine& m);

// Powers the chip with RST rising (address counter at 0), sets the mode and counts
// up to startAddress (a negative start gives no pulse: the access starts at 0).
void beginChipAccess(Machine& m, std::int32_t startAddress, std::uint8_t pattern);
// RST to 0 V, XTAL1 low, target and data drive off, access select off.
void endChipAccess(Machine& m);

// Reads the eight identification nibbles into m.state.adapterId; true when they
// spell expectedAdapterId. Leaves the latches as it found them after resetLatches.
bool identifyAdapter(Machine& m);

}  // namespace koro::family20
