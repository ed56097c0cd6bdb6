#pragma once
#include <cstdint>

namespace koro {
struct Machine;
// The Program pull-down; barMove is 0 (Esc, Exit), 4 (Left) or 1 (Right).
void programMenu(Machine& m, std::int16_t& barMove);
}  // namespace koro
