// libFuzzer target: arbitrary terminal input for the key decoder.
#include <cstddef>
#include <cstdint>

#include "FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    koro::fuzz::keyDecoderInput(data, size);
    return 0;
}
