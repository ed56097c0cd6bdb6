// libFuzzer target: arbitrary bytes as a file for the Binary reader.
#include <cstddef>
#include <cstdint>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    koro::fuzz::binaryInput(data, size);
    return 0;
}
