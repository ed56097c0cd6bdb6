#include "platform/RealPort.h"

#include <array>
#include <charconv>

#include "platform/DirectIoPort.h"
#include "platform/PpdevPort.h"

namespace koro {

bool isDirectIoSpec(std::string_view portName) { return portName.starts_with("io:"); }

bool isRealPortSpec(std::string_view portName) {
    return portName.starts_with("/dev/") || isDirectIoSpec(portName);
}

std::uint16_t directIoBase(std::string_view portName) {
    if (!isDirectIoSpec(portName)) return 0;
    portName.remove_prefix(3);
    int base = 10;
    if (portName.starts_with("0x") || portName.starts_with("0X")) {
        portName.remove_prefix(2);
        base = 16;
    }
    unsigned value = 0;
    auto [end, ec] =
        std::from_chars(portName.data(), portName.data() + portName.size(), value, base);
    if (ec != std::errc() || end != portName.data() + portName.size() || portName.empty() ||
        value > 0xFFFD)
        return 0;
    return std::uint16_t(value);
}

std::unique_ptr<PortBackend> openRealPort(std::string_view portName, std::string& error) {
    if (isDirectIoSpec(portName)) {
        const std::uint16_t base = directIoBase(portName);
        if (base == 0) {
            error = std::string(portName) + ": no such port";
            return nullptr;
        }
        auto port = DirectIoPort::open(base, makeSystemIoInstructions(), error);
        if (!port) error = std::string(portName) + ": " + error;
        return port;
    }
    auto port = PpdevPort::open(portName, makeSystemPpdevCalls(), error);
    if (!port) error = std::string(portName) + ": " + error;
    return port;
}

namespace {

struct LineName {
    const char* data;
    const char* status;
};

constexpr std::array<LineName, 5> loopLines{{
    {"D0 (pin 2)", "ERROR (pin 15)"},
    {"D1 (pin 3)", "SELECT (pin 13)"},
    {"D2 (pin 4)", "PAPER END (pin 12)"},
    {"D3 (pin 5)", "ACK (pin 10)"},
    {"D4 (pin 6)", "BUSY (pin 11)"},
}};

// The level of each looped status line for one pattern, BUSY taken back to the
// level on its pin: bit i is the line that D(i) drives.
unsigned loopedLevels(std::uint8_t status) { return unsigned((status ^ 0x80) >> 3) & 0x1F; }

}  // namespace

bool runLoopbackCheck(PortBackend& port, std::string& report) {
    constexpr unsigned patterns = 32;
    std::array<unsigned, patterns> seen{};
    port.writeRegister(2, 0x00);
    for (unsigned d = 0; d < patterns; ++d) {
        // D5-D7 carry the complement of D0-D2: they are not looped and must not matter.
        const std::uint8_t data = std::uint8_t(d | ((~d & 0x07) << 5));
        port.writeRegister(0, data);
        seen[d] = loopedLevels(port.readRegister(1));
    }
    port.writeRegister(0, 0x00);

    bool allOk = true;
    report.clear();
    for (unsigned line = 0; line < loopLines.size(); ++line) {
        const unsigned bit = 1u << line;
        unsigned wrong = 0, high = 0;
        std::array<unsigned, 5> followsOther{};
        for (unsigned d = 0; d < patterns; ++d) {
            const bool level = (seen[d] & bit) != 0;
            if (level != ((d & bit) != 0)) ++wrong;
            if (level) ++high;
            for (unsigned other = 0; other < 5; ++other) {
                if (level == ((d >> other & 1u) != 0)) ++followsOther[other];
            }
        }
        std::string verdict = "ok";
        if (wrong != 0) {
            allOk = false;
            verdict = "wrong in " + std::to_string(wrong) + " of 32 patterns";
            if (high == patterns) verdict = "always high (open, or no plug)";
            if (high == 0) verdict = "always low (shorted to ground)";
            for (unsigned other = 0; other < 5; ++other) {
                if (other != line && followsOther[other] == patterns) {
                    verdict = std::string("follows ") + loopLines[other].data + " (crossed wires)";
                }
            }
        }
        report += std::string(loopLines[line].data) + " -> " + loopLines[line].status + ": " +
                  verdict + "\n";
    }
    return allOk;
}

}  // namespace koro
