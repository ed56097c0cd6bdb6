#pragma once
// The Intel HEX reader of the Load dialog.
#include <cstdint>
#include <string_view>

namespace koro {

struct Machine;

// Loads the file into DeviceBuffer at each record's address plus offset, showing
// " Loading..." and the outcome in the current window. ioResult is the DOS code of
// a failed open or read, else 0.
void loadIntelHex(Machine& m, std::string_view name, std::int32_t offset, int& ioResult);

}  // namespace koro
