#pragma once
#include <cstdint>

namespace koro {
struct Machine;
// The Setup pull-down: port, load method, file type, device type.
void runSetupMenu(Machine& m, std::int16_t& move);
void cyclePort(Machine& m);
void cycleLoadMethod(Machine& m);
void cycleFileType(Machine& m);
void cycleDeviceType(Machine& m);
}  // namespace koro
