#pragma once
// The chip image file of a simulated 20-pin chip: a raw binary of exactly the
// chip's size, and beside it FILE.lock, one byte: bit 0 lock bit 1, bit 1 lock bit 2.
#include <string>

#include "sim/Chip20.h"

namespace koro::sim {

// Loads what exists: no image file leaves the chip blank, no lock file leaves the
// lock bits clear. False with a reason for a file of the wrong size or unreadable.
bool loadChip20Image(const std::string& path, Chip20& chip, std::string& error);
// Writes both files, each through a temporary file renamed into place.
bool saveChip20Image(const std::string& path, const Chip20& chip, std::string& error);

}  // namespace koro::sim
