#pragma once
// The frame of the two record readers: open, the blinking " Loading...", the line
// loop, the closing texts and the bell.
#include <cstdint>
#include <string_view>

#include "buffer/LoadRecords.h"

namespace koro {

struct Machine;

// ioResult: the DOS code of a failed open, read or close, else 0. A refused line or
// a byte outside the buffer sets ProgrammerState.loadError.
void loadTextFile(Machine& m, std::string_view name, std::int32_t offset, int& ioResult,
                  ParseLine parse);

// editAddress for a first record at this buffer index.
std::int32_t editAddressFor(std::int64_t index);

// Where the blinking " Loading..." stands, so the closing text can go over it.
struct LoadingMark {
    int column;
    int row;
};

// Opens the file for a loader (ioResult: the DOS code of the open) and, once it is
// open, writes the blinking " Loading..." on a new line of the dialog's window.
bool openForLoading(Machine& m, std::string_view name, FileHandle& file, int& ioResult,
                    LoadingMark& mark);

}  // namespace koro
