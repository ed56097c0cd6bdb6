#pragma once
// What the Intel HEX and S-record readers share: the record a line parses into, the
// verdicts on a line, and the loop that stores the data records of a text into
// DeviceBuffer. Parsing a line is a pure function; storing is done here only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "buffer/TextLines.h"
#include "shell/ProgrammerState.h"

namespace koro {

enum class RecordKind {
    data,         // bytes to store at address
    endOfFile,    // Intel HEX type 01: reading ends
    segmentBase,  // Intel HEX type 02: address is the base that later data records add
    linearBase,   // Intel HEX type 04: likewise
    noData,       // headers, start addresses, record counts: nothing to store
};

struct Record {
    RecordKind kind = RecordKind::noData;
    std::uint32_t address = 0;
    // A 16-bit record address takes the offset modulo 0x20000, so an offset can wrap
    // a record down to a low buffer index; wider addresses take it as it is.
    bool wrapsAt128k = false;
    std::uint8_t length = 0;
    std::array<std::uint8_t, 255> data{};
};

enum class LineCheck {
    ok,
    notARecord,   // the first character is not the record mark
    badDigit,     // a character of a field is not a hex digit
    shortRecord,  // the line ends before its byte count says
    badChecksum,
    badType,
    badLength,  // the byte count does not fit the record type
};

using ParseLine = LineCheck (*)(std::string_view line, Record& record);

// Hex digit value, or -1.
int hexDigit(char c);
// Two hex characters at line[at]: their value, or a verdict for a missing or
// non-hex character.
LineCheck hexByteAt(std::string_view line, std::size_t at, std::uint8_t& value);

enum class LoadStop { complete, refused, tooLong, overflow, readError };

struct TextLoadResult {
    LoadStop stop = LoadStop::complete;
    LineCheck check = LineCheck::ok;
    std::uint32_t line = 0;  // the line that stopped the load
    int readError = 0;       // DOS code of a failed read
    bool firstSeen = false;  // a data record was found; firstIndex is its buffer index
    std::int64_t firstIndex = 0;
    std::uint32_t stored = 0;
};

// Reads every line of the text, parses it and stores the data records' bytes at
// their address plus offset. Stops at the first refused line, at a byte outside
// DeviceBuffer, at an end-of-file record, or at the end of the text.
TextLoadResult loadRecords(ByteSource& source, ParseLine parse, DeviceBuffer& buffer,
                           std::int64_t offset);

// The text shown behind " Loading..." for a load that stopped short; empty for a
// complete load or a read error, which the dialog reports by its code.
std::string loadStopText(const TextLoadResult& result);

}  // namespace koro
