#pragma once
// The few BIOS data area facts the programs read: printer port bases, the video
// mode and the text cursor's shape.
#include <array>
#include <cstdint>

namespace koro {

struct BiosData {
    // LPT1, LPT2, LPT3 bases; 0 where the port has no backend.
    std::array<std::uint16_t, 3> lptBase{0x378, 0, 0};
    std::uint8_t videoMode = 3;
};

constexpr std::array<std::uint16_t, 3> standardLptBase{0x378, 0x278, 0x3BC};

}  // namespace koro
