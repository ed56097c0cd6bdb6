// libFuzzer target: arbitrary bytes as a file for the IntelHex reader.
#include <cstddef>
#include <cstdint>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    koro::fuzz::intelHexInput(data, size);
    return 0;
}
