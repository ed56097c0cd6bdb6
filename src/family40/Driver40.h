#pragma once
#include <memory>

#include "device/ChipDriver.h"

namespace koro {
// The chip routines of the 40-pin family (AT89C51/52/55) on the VOK adapter.
std::unique_ptr<ChipDriver> makeFamily40Driver();
}  // namespace koro
