#pragma once
// Writing a range of DeviceBuffer to a file as raw bytes, in blocks of 512.
#include <cstdint>

#include "platform/Files.h"
#include "shell/ProgrammerState.h"

namespace koro {

// True when start <= end and both are buffer indices.
bool saveRangeFits(const DeviceBuffer& buffer, std::int64_t start, std::int64_t end);

// Writes buffer[start..end] and closes the file. Returns 0, or the DOS code of the
// first failed or short write, or of a failed close; the file keeps what was
// written before.
int writeRange(Files& files, FileHandle& file, const DeviceBuffer& buffer, std::int64_t start,
               std::int64_t end);

}  // namespace koro
