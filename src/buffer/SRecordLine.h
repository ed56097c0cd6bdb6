#pragma once
// One Motorola S-record line: "S" type(1) count(2) address data checksum(2), the
// count covering address, data and checksum, the checksum being the ones'
// complement of the low byte of the sum of count, address and data bytes.
#include <string_view>

#include "buffer/LoadRecords.h"

namespace koro {

// Parses one line. S1, S2 and S3 are data with 16-, 24- and 32-bit addresses; S0
// (header), S5 and S6 (record counts) and S7, S8 and S9 (start addresses) store
// nothing; S4 and type characters above "9" are passed over unread.
LineCheck parseSRecordLine(std::string_view line, Record& record);

}  // namespace koro
