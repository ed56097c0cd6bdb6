/*
 * Turns the command line into an Options value, a request for the help or version text, or an
 * error message. The parser walks the arguments from left to right, passes values to small
 * checkers and stops at the first bad one. Rules that span several options, such as two LPTs on
 * one address range, are checked only after the walk. Settings are stored on the way, so after an
 * error the Options value may be partly filled.
 */
#include "programs/Options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/BiosData.h"
#include "platform/RealPort.h"

namespace koro {
namespace {

// Succeeds only if the whole text is one number: "0x1F" gives 31, while "12x", "-1" and a number
// over 32 bits fail. On "12x" the value is already 12 when false comes back, so test the result
// before using it.
bool parseNumber(std::string_view text, std::uint32_t& value) {
    int base = 10;
    // from_chars does not accept a 0x prefix even in base 16, so it is cut off first.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return ec == std::errc() && end == text.data() + text.size();
}

bool validBackend(std::string_view v) {
    if (v == "sim" || v == "none") return true;
    // The prefix is five characters long, so at least one more must follow. Whether the device
    // exists shows only when it is opened.
    if (v.starts_with("/dev/")) return v.size() > 5;
    if (v.starts_with("io:")) {
        std::uint32_t base = 0;
        // A port takes three registers, base to base + 2, so 0xFFFD is the highest base whose last
        // register still fits in 16 bits. Zero is refused too, which leaves it free to mean "no
        // port" in checkPortsApart.
        return parseNumber(v.substr(3), base) && base > 2 && base <= 0xFFFD;
    }
    return false;
}

bool knownChip(const ProgramConfig& config, std::string_view name) {
    for (const auto& t : config.deviceTypes) {
        if (t.name == name) return true;
    }
    return false;
}

// "ADDR:VALUE" with both numbers decimal or 0x-prefixed hex.
bool parsePair(std::string_view text, std::uint32_t& a, std::uint32_t& b) {
    // The split is at the first colon; a second one lands in the second number and makes it fail.
    auto colon = text.find(':');
    return colon != std::string_view::npos && parseNumber(text.substr(0, colon), a) &&
           parseNumber(text.substr(colon + 1), b);
}

// Faults add up over repeated options. Both prefixes are ten characters long, so
// "stuck-bit=0x10:3" leaves "0x10:3", stored as address 16, bit 3. A number out of range falls
// through to the last branch and counts as an unknown fault.
bool parseFault(std::string_view fault, sim::SimOptions& sim) {
    std::uint32_t a = 0, b = 0;
    if (fault == "no-chip")
        sim.noChip = true;
    else if (fault == "no-adapter")
        sim.noAdapter = true;
    else if (fault == "no-board")
        sim.noBoard = true;
    else if (fault.starts_with("stuck-bit=") && parsePair(fault.substr(10), a, b) && b < 8)
        sim.stuckBits.push_back({a, int(b)});
    else if (fault.starts_with("slow-byte=") && parsePair(fault.substr(10), a, b) && b >= 1 &&
             b <= 1000)
        sim.slowBytes.push_back({a, int(b)});
    else
        return false;
    return true;
}

// The address range each LPT takes in the port space; two LPTs must not share
// one, or one port's accesses would reach the other's backend.
bool checkPortsApart(const Options& options, std::string& error) {
    // Zero marks an LPT without a port, so the overlap test passes over it.
    std::array<std::uint32_t, 3> base{};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& portName = options.lpt[i];
        if (portName == "none") continue;
        // Simulated and /dev/ ports sit at the standard base of their LPT; only direct I/O brings
        // its own.
        base[i] = isDirectIoSpec(portName) ? directIoBase(portName) : standardLptBase[i];
        for (std::size_t j = 0; j < i; ++j) {
            // One device named for two LPTs would get two different standard bases, so the overlap
            // test alone would miss it.
            const bool sameDevice = portName.starts_with("/dev/") && portName == options.lpt[j];
            // Both ranges are three registers long. Bases 0x378 and 0x37A overlap, as 0x378 + 2
            // reaches 0x37A; 0x378 and 0x37B are apart.
            const bool overlap = base[j] != 0 && base[i] + 2 >= base[j] && base[j] + 2 >= base[i];
            if (sameDevice || overlap) {
                error = "--lpt" + std::to_string(i + 1) + " " + portName +
                        " is the same port as --lpt" + std::to_string(j + 1) + " " + options.lpt[j];
                return false;
            }
        }
    }
    return true;
}

}  // namespace

std::string usageText(const ProgramConfig& config) {
    std::string name(config.name);
    std::string chips;
    for (const auto& t : config.deviceTypes)
        chips += (chips.empty() ? "" : ", ") + std::string(t.name);
    return "Usage: " + name +
           " [options]\n"
           "Full-screen programmer for " +
           chips +
           " on a KORO PLUS board.\n"
           "With no option it runs on the simulated board on LPT1.\n\n"
           "Ports:\n"
           "  --lpt1 BACKEND        backend of LPT1 (default sim)\n"
           "  --lpt2 BACKEND        backend of LPT2 (default none)\n"
           "  --lpt3 BACKEND        backend of LPT3 (default none)\n"
           "      BACKEND is one of: sim (simulated board), none (no port),\n"
           "      /dev/parportN (Linux ppdev), io:0xHHH (direct I/O, root only)\n\n"
           "Simulated board:\n"
           "  --chip TYPE           chip in the socket: " +
           chips +
           "\n"
           "  --chip-image FILE     keep the chip's memory in FILE across runs\n"
           "                        (raw binary of the chip's size; lock bits in FILE.lock)\n"
           "  --chip-vpp 5|12       signature of the part: 5 V or 12 V programming\n"
           "  --adapter-id HEX8     identification the simulated MUR adapter presents\n"
           "  --fault FAULT         inject a fault (may be repeated):\n"
           "      no-chip, no-adapter, no-board, stuck-bit=ADDR:BIT, slow-byte=ADDR:PULSES\n\n"
           "Other:\n"
           "  --log FILE            write every register access to FILE\n"
           "  --port-test           check each real port with a loop-back plug, then end\n"
           "  --virtual-clock       waits take no real time (the simulated chip still sees them)\n"
           "  --help                this text\n"
           "  --version             the program's version\n";
}

OptionsResult parseOptions(const ProgramConfig& config, int argc, char** argv, Options& options,
                           std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        // Accepts "--log=FILE" and "--log FILE". The first form is split at the first equals sign,
        // so "--fault=stuck-bit=0x10:3" keeps "stuck-bit=0x10:3" as its value. The second form
        // moves i on, so the loop does not read the value as an option; it takes the next argument
        // even if that starts with dashes.
        auto needValue = [&]() {
            if (auto eq = arg.find('='); eq != std::string_view::npos && arg.starts_with("--")) {
                value = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
                return true;
            }
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        // Cut off before needValue runs, so both spellings reach the same branch.
        std::string_view name = arg.substr(0, arg.find('='));
        const bool flag = name == "--help" || name == "-h" || name == "--version" || name == "-V" ||
                          name == "--virtual-clock" || name == "--port-test";
        // A difference in length means an equals sign followed, even with nothing after it.
        if (flag && name.size() != arg.size()) {
            error = std::string(name) + " takes no value";
            return OptionsResult::error;
        }
        // Returns at once: later arguments and the port checks no longer matter.
        if (name == "--help" || name == "-h") return OptionsResult::help;
        if (name == "--version" || name == "-V") return OptionsResult::version;
        if (name == "--virtual-clock") {
            options.virtualClock = true;
            continue;
        }
        if (name == "--port-test") {
            options.portTest = true;
            continue;
        }
        if (name == "--lpt1" || name == "--lpt2" || name == "--lpt3") {
            if (!needValue()) return OptionsResult::error;
            if (!validBackend(value)) {
                error = "bad backend for " + std::string(arg) + ": " + std::string(value);
                return OptionsResult::error;
            }
            // The character at index 5 is the LPT digit: "--lpt2" gives '2' - '1', slot 1.
            options.lpt[std::size_t(arg[5] - '1')] = value;
        } else if (name == "--chip") {
            if (!needValue()) return OptionsResult::error;
            if (!knownChip(config, value)) {
                error = "unknown chip for " + std::string(config.name) + ": " + std::string(value);
                return OptionsResult::error;
            }
            options.sim.chip = value;
        } else if (name == "--chip-image") {
            if (!needValue()) return OptionsResult::error;
            if (value.empty()) {
                error = "--chip-image needs a file name";
                return OptionsResult::error;
            }
            options.sim.imagePath = value;
        } else if (name == "--chip-vpp") {
            if (!needValue()) return OptionsResult::error;
            if (value != "5" && value != "12") {
                error = "--chip-vpp takes 5 or 12";
                return OptionsResult::error;
            }
            options.sim.vppVolts = value == "5" ? 5 : 12;
        } else if (name == "--adapter-id") {
            if (!needValue()) return OptionsResult::error;
            // Length and digits are both checked because the text is stored as typed, not
            // converted to a number.
            bool ok = value.size() == 8;
            for (char c : value) ok = ok && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
            if (!ok) {
                error = "--adapter-id takes 8 upper-case hex digits";
                return OptionsResult::error;
            }
            options.sim.adapterId = value;
        } else if (name == "--fault") {
            if (!needValue()) return OptionsResult::error;
            if (!parseFault(value, options.sim)) {
                error = "unknown fault: " + std::string(value);
                return OptionsResult::error;
            }
        } else if (name == "--log") {
            if (!needValue()) return OptionsResult::error;
            // Launch takes an empty path to mean no log, so "--log=" would otherwise silently
            // write nothing.
            if (value.empty()) {
                error = "--log needs a file name";
                return OptionsResult::error;
            }
            options.logPath = value;
        } else {
            error = "unknown option: " + std::string(arg);
            return OptionsResult::error;
        }
    }
    // Has to wait for the end of the loop, since a later option may still move a port; LPTs left
    // at their defaults count too.
    if (!checkPortsApart(options, error)) return OptionsResult::error;
    // The port test skips everything but real ports, so without one it would report success with
    // nothing checked.
    if (options.portTest && !std::any_of(options.lpt.begin(), options.lpt.end(),
                                         [](const std::string& s) { return isRealPortSpec(s); })) {
        error = "--port-test needs a real port (--lpt1 /dev/parportN or --lpt1 io:0xHHH)";
        return OptionsResult::error;
    }
    return OptionsResult::run;
}

}  // namespace koro
