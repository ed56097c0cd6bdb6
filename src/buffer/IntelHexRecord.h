#pragma once
// One Intel HEX record line: ":" count(2) address(4) type(2) data(2 x count)
// checksum(2), the checksum making the sum of all record bytes 0 modulo 256.
#include <string_view>

#include "buffer/LoadRecords.h"

namespace koro {

// Parses one line. Type 00 is data, 01 the end of the file, 02 and 04 set the upper
// address (segment base times 16, or linear bits 16-31), 03 and 05 are start
// addresses; any other type is refused.
LineCheck parseIntelHexLine(std::string_view line, Record& record);

}  // namespace koro
