#pragma once
// The binary loader of the Load dialog.
#include <cstdint>
#include <string_view>

#include "buffer/BinaryLanes.h"

namespace koro {

struct Machine;

// The binary load of the Load dialog, with its texts, "Exceed buffer error" and key
// wait, and the bell. ioResult: the DOS code of a failed open, read or close, else 0.
void loadBinary(Machine& m, std::string_view name, std::int32_t start, int& ioResult);

}  // namespace koro
