/*
 * Holds the constant descriptions of the two programs, vok for the forty-pin family and mur for
 * the twenty-pin one, and hands out references to them. Each description takes in its own table of
 * device types, so the tables stand before the configurations. All of it has static storage, so a
 * returned reference stays valid for the whole run.
 */
#include <array>

#include "shell/ProgramConfig.h"

namespace koro {
namespace {

// The hex number is the last address, not the size: 0x0FFF ends 4096 bytes.
constexpr std::array<DeviceType, 3> fortyPinTypes{{
    {" Type  AT89C51 ", "AT89C51", 0x0FFF},
    {" Type  AT89C52 ", "AT89C52", 0x1FFF},
    {" Type  AT89C55 ", "AT89C55", 0x4FFF},
}};

constexpr std::array<DeviceType, 2> twentyPinTypes{{
    {" Type  89C2051 ", "AT89C2051", 0x07FF},
    {" Type  89C1051 ", "AT89C1051", 0x03FF},
}};

constexpr ProgramConfig vok{
    "vok",
    Family::forty,
    0x2000,
    {0xF7, 0xFF, 0x77, 0xFF, 0xFF},
    "                  AT89C51/52 Programmer with adapter KORO PLUS",
    "                              KORO Electronics 2026",
    fortyPinTypes,
    " : Program security bit",
    " : Select AT89C51/AT89C52/AT89C55",
    68,
    " Writing VOK error...",
    "Exit Return to VOK...",
    55,
    false,
};

constexpr ProgramConfig mur{
    "mur",
    Family::twenty,
    0x800,
    {0x7E, 0xFF, 0xFF, 0xFB, 0xFF},
    "                  AT892051 Programmer with adapter KORO PLUS",
    "                            KORO Electronics 2026",
    twentyPinTypes,
    " : Program protect mode/low noise",
    " : Select AT89C2051/AT89C1051",
    60,
    " Writing TALAN error...",
    "Exit Return to TALAN...",
    48,
    true,
};

}  // namespace

const ProgramConfig& vokConfig() { return vok; }
const ProgramConfig& murConfig() { return mur; }

}  // namespace koro
