// Arbitrary terminal input through the key decoder: whatever arrives, the program
// sees only whole PC key codes, and an extended key is always 0 then a known scan code.
#include <array>
#include <cstdlib>

#include "FuzzEntries.h"
#include "terminal/KeyDecoder.h"

namespace koro::fuzz {
namespace {

bool knownScanCode(std::uint8_t scan) {
    static constexpr std::array<std::uint8_t, 13> codes{72, 80, 75, 77,  71,  79, 73,
                                                        81, 82, 83, 119, 117, 30};
    for (std::uint8_t c : codes) {
        if (c == scan) return true;
    }
    return scan >= 59 && scan <= 68;  // F1-F10
}

}  // namespace

std::uint32_t keyDecoderInput(const std::uint8_t* data, std::size_t size) {
    KeyDecoder decoder;
    std::uint32_t keys = 0;
    bool expectScan = false;
    auto drain = [&] {
        while (auto k = decoder.pending()) {
            if (expectScan) {
                if (!knownScanCode(*k)) std::abort();
                expectScan = false;
            } else if (*k == 0) {
                expectScan = true;
            }
            ++keys;
        }
        // The decoder never leaves half an extended key waiting.
        if (expectScan) std::abort();
    };
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == 0xFF) {
            decoder.escapeTimeout();
        } else if (b >= 0xE0) {
            decoder.feed(KeyDecoder::functionKeyFlag | int(b - 0xE0));
        } else if (b == 0xDF && i + 2 < size) {
            // A wide character from the terminal.
            decoder.feed(int(data[i + 1]) << 8 | int(data[i + 2]));
            i += 2;
        } else {
            decoder.feed(b);
        }
        drain();
    }
    decoder.escapeTimeout();
    drain();
    // Each input gives at most two codes, and a held Esc at most one more.
    if (keys > 2 * size + 1) std::abort();
    return keys;
}

}  // namespace koro::fuzz
