#pragma once
#include <memory>

#include "device/ChipDriver.h"

namespace koro {
// The chip routines of the 20-pin family (AT89C2051/1051) on the MUR adapter.
std::unique_ptr<ChipDriver> makeFamily20Driver();
}  // namespace koro
