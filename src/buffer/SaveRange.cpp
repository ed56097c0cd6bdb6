#include "buffer/SaveRange.h"

#include <array>

namespace koro {

bool saveRangeFits(const DeviceBuffer& buffer, std::int64_t start, std::int64_t end) {
    return buffer.contains(start) && buffer.contains(end) && start <= end;
}

int writeRange(Files& files, FileHandle& file, const DeviceBuffer& buffer, std::int64_t start,
               std::int64_t end) {
    if (!saveRangeFits(buffer, start, end)) {
        file.close();
        return dos::invalidAccess;
    }
    std::array<std::uint8_t, 512> block{};
    std::int64_t index = start;
    while (index <= end) {
        std::size_t n = 0;
        while (n < block.size() && index <= end) block[n++] = buffer.get(index++);
        std::size_t written = 0;
        int rc = files.write(file, std::span<const std::uint8_t>(block.data(), n), written);
        if (rc == dos::ok && written < n) rc = dos::writeFault;
        if (rc != dos::ok) {
            file.close();
            return rc;
        }
    }
    return file.close();
}

}  // namespace koro
