#pragma once
// The file that keeps a simulated 40-pin chip across runs: a raw binary of exactly
// the chip's size, and beside it FILE.lock, one byte whose bits 0-2 are lock bits
// 1-3 (no .lock file: no lock bit programmed).
#include <string>

#include "sim/Chip40.h"

namespace koro::sim {

// Loads the image if the file exists; a missing file leaves the chip as it is.
// Returns false with a reason for a file of the wrong size or one that cannot be read.
bool loadChip40Image(Chip40& chip, const std::string& path, std::string& error);
// Writes both files, each to a temporary name first and then renamed over the old one.
bool saveChip40Image(const Chip40& chip, const std::string& path, std::string& error);

}  // namespace koro::sim
