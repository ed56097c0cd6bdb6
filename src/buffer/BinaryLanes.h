#pragma once
// Binary loading through a byte lane: every byte of the file (All), or only those at
// odd or at even file offsets, so that one half of a 16-bit wide image goes into an
// 8-bit chip.
#include <cstdint>

#include "buffer/TextLines.h"
#include "shell/ProgrammerState.h"

namespace koro {

enum class ByteLane : std::uint16_t { odd = 1, even = 2, all = 3 };

enum class BinaryStop { complete, overflow, readError };

struct BinaryLoadResult {
    BinaryStop stop = BinaryStop::complete;
    int readError = 0;
    std::uint32_t stored = 0;
};

// Stores the lane's bytes at start, start + 1, ...; stops at the first kept byte
// that falls outside DeviceBuffer. A loadMethod outside 1..3 stores nothing.
BinaryLoadResult loadBinaryBytes(ByteSource& source, std::uint16_t loadMethod, DeviceBuffer& buffer,
                                 std::int64_t start);

}  // namespace koro
