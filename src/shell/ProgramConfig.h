#pragma once
// What sets vok and mur apart: chip family, buffer size, idle latches, device list
// and a handful of texts. One constant record per program.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace koro {

enum class Family { forty, twenty };

struct DeviceType {
    std::string_view label;  // Setup label, 15 characters
    std::string_view name;   // e.g. "AT89C51"
    std::int16_t limit;      // highest chip address
};

struct ProgramConfig {
    std::string_view name;  // "vok" or "mur"
    Family family;
    std::uint32_t bufferSize;
    std::array<std::uint8_t, 5> idleLatches;  // latches 1..5
    std::string_view titleLine;
    std::string_view makerLine;
    std::span<const DeviceType> deviceTypes;  // first entry is the start type
    std::string_view lockHelp;
    std::string_view typeHelp;
    std::size_t typeHelpWidth;
    std::string_view writeErrorText;  // message of I/O code 255
    std::string_view shellBanner;
    int lockBoxRight;  // X of the Lock dialog box
    bool probesAdapter;

    std::int32_t bufferLast() const { return std::int32_t(bufferSize) - 1; }
};

const ProgramConfig& vokConfig();
const ProgramConfig& murConfig();

}  // namespace koro
