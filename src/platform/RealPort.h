#pragma once
// Real parallel ports: Linux ppdev (/dev/parportN) or direct I/O by address (io:0x378).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/PortIo.h"

namespace koro {

// True for the backend names that reach real hardware.
bool isRealPortSpec(std::string_view portName);
bool isDirectIoSpec(std::string_view portName);
// The base address of an io:0xHHH port name; 0 when it is not one.
std::uint16_t directIoBase(std::string_view portName);

// Opens the port so named; null with a one-line reason on failure
// ("no such port", "busy (another program holds it)", "not permitted (...)").
std::unique_ptr<PortBackend> openRealPort(std::string_view portName, std::string& error);

// A check of a port without a board: a loop-back plug joins data lines D0-D4
// (pins 2-6) to the status inputs ERROR, SELECT, PAPER END, ACK and BUSY (pins
// 15, 13, 12, 10, 11), so status bits 3-7 read back data bits 0-4, bit 7 inverted
// as BUSY always reads. Every pattern of D0-D4 is written, with D5-D7 varied too;
// the control register stays 0x00 throughout, so a board plugged in by mistake
// sees no latch strobe. Returns true when every line follows; report has one
// line per data line.
bool runLoopbackCheck(PortBackend& port, std::string& report);

}  // namespace koro
