#pragma once
// The range every frame dialog action hands to the chip routines, and the buffer
// checksum shown beside it.
#include <cstdint>

namespace koro {

struct Machine;

// Highest chip address the socket can put on the chip's address pins for the
// selected chip; never above deviceLimit.
std::int32_t reachableLimit(const Machine& m);

// The range check: true when startDevice..endDevice lies on the reachable part of
// the chip and startBuffer..startBuffer + (endDevice - startDevice) inside the buffer,
// so no chip routine can stop early or touch an index outside DeviceBuffer.
bool rangeAccepted(const Machine& m);

// Writes " Range error " in red at the cursor, with two bells.
void showRangeError(Machine& m);

// checkSum <- the 16-bit sum of the buffer bytes at indices first..last that lie
// inside the buffer; 0 when first > last.
void computeChecksum(Machine& m, std::int32_t first, std::int32_t last);

}  // namespace koro
