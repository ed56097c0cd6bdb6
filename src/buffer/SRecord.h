#pragma once
// The Motorola S-record reader of the Load dialog.
#include <cstdint>
#include <string_view>

namespace koro {

struct Machine;

// Loads the file as loadIntelHex does.
void loadSRecords(Machine& m, std::string_view name, std::int32_t offset, int& ioResult);

}  // namespace koro
