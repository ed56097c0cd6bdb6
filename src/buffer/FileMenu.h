#pragma once
#include <cstdint>

namespace koro {
struct Machine;
// The File pull-down; barMove is 0 (Esc, Exit), -1 (Left) or +1 (Right).
void fileMenu(Machine& m, std::int16_t& barMove);
}  // namespace koro
