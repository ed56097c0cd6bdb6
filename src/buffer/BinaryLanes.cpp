/*
 * Copies the bytes of the chosen lane from a source into consecutive buffer cells, block by block,
 * until a read gives no bytes, a read fails or a kept byte does not fit.
 */
#include "buffer/BinaryLanes.h"

#include <array>

namespace koro {

BinaryLoadResult loadBinaryBytes(ByteSource& source, std::uint16_t loadMethod, DeviceBuffer& buffer,
                                 std::int64_t start) {
    BinaryLoadResult result;
    if (loadMethod < 1 || loadMethod > 3) return result;
    const auto lane = ByteLane(loadMethod);
    std::array<std::uint8_t, 512> block{};
    std::int64_t index = start;
    // Counts every file byte, kept or not, from the first byte of the file.
    std::uint64_t fileByte = 0;
    while (true) {
        std::size_t got = 0;
        if (int rc = source.read(block, got); rc != dos::ok) {
            result.stop = BinaryStop::readError;
            result.readError = rc;
            return result;
        }
        if (got == 0) return result;
        for (std::size_t i = 0; i < got; ++i, ++fileByte) {
            const bool odd = (fileByte & 1) != 0;
            // For the odd lane this keeps offsets 1, 3, 5; for the even lane 0, 2, 4.
            const bool kept = lane == ByteLane::all || (lane == ByteLane::odd) == odd;
            if (!kept) continue;
            // Skipped bytes never get here, so they cannot cause an overflow. Bytes stored before
            // a stop remain in the buffer and in the count.
            if (!buffer.set(index, block[i])) {
                result.stop = BinaryStop::overflow;
                return result;
            }
            ++index;
            ++result.stored;
        }
    }
}

}  // namespace koro
