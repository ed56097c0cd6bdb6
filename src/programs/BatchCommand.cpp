#include "programs/BatchCommand.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace koro {
namespace {

struct VerbInfo {
    BatchVerb verb;
    std::string_view name;
    std::string_view operand;  // "FILE", "LEVEL" or empty
    std::string_view summary;
};

constexpr std::array<VerbInfo, 8> verbs{{
    {BatchVerb::program, "program", "FILE", "load FILE, program it into the chip and verify it"},
    {BatchVerb::verify, "verify", "FILE", "compare the chip with FILE and report every difference"},
    {BatchVerb::read, "read", "FILE", "read the chip (or a range) into FILE"},
    {BatchVerb::blank, "blank", "", "check that the whole chip is erased (every byte FFh)"},
    {BatchVerb::erase, "erase", "", "erase the chip, then check that it is blank"},
    {BatchVerb::lock, "lock", "LEVEL", "program the lock bits of LEVEL"},
    {BatchVerb::signature, "signature", "", "identify the chip or the adapter in the socket"},
    {BatchVerb::autoProgram, "auto", "FILE", "Auto Program: blank check, program, verify, lock"},
}};

const VerbInfo* findVerb(std::string_view word) {
    for (const auto& v : verbs) {
        if (v.name == word) return &v;
    }
    return nullptr;
}

const VerbInfo& infoOf(BatchVerb verb) {
    for (const auto& v : verbs) {
        if (v.verb == verb) return v;
    }
    return verbs[0];
}

// Platform options that take a value (the rest of them are flags).
constexpr std::array<std::string_view, 9> platformValueOptions{
    "--lpt1",     "--lpt2",       "--lpt3",  "--chip", "--chip-image",
    "--chip-vpp", "--adapter-id", "--fault", "--log"};

bool isPlatformValueOption(std::string_view name) {
    return std::find(platformValueOptions.begin(), platformValueOptions.end(), name) !=
           platformValueOptions.end();
}

bool isPlatformFlag(std::string_view name) { return name == "--virtual-clock"; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// Hexadecimal, with an optional 0x prefix or h suffix; up to 8 digits.
bool parseHex(std::string_view text, std::int64_t& value) {
    if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    else if (text.ends_with('h') || text.ends_with('H'))
        text.remove_suffix(1);
    if (text.empty() || text.size() > 8) return false;
    value = 0;
    for (char c : text) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                  : -1;
        if (d < 0) return false;
        value = value * 16 + d;
    }
    return true;
}

bool takesFile(BatchVerb v) {
    return v == BatchVerb::program || v == BatchVerb::verify || v == BatchVerb::read ||
           v == BatchVerb::autoProgram;
}
bool loadsFile(BatchVerb v) { return takesFile(v) && v != BatchVerb::read; }
bool destructive(BatchVerb v) {
    return v == BatchVerb::program || v == BatchVerb::erase || v == BatchVerb::lock ||
           v == BatchVerb::autoProgram;
}

std::string chipList(const ProgramConfig& config) {
    std::string chips;
    for (const auto& t : config.deviceTypes)
        chips += (chips.empty() ? "" : ", ") + std::string(t.name);
    return chips;
}

}  // namespace

bool isBatchVerb(std::string_view word) { return findVerb(word) != nullptr; }

std::string_view verbName(BatchVerb verb) { return infoOf(verb).name; }

int findBatchVerb(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("-")) {
            const std::string_view name = arg.substr(0, arg.find('='));
            if (isPlatformValueOption(name) && name.size() == arg.size()) ++i;
            continue;
        }
        return isBatchVerb(arg) ? i : 0;
    }
    return 0;
}

FileFormat resolveFormat(FileFormat asked, std::string_view fileName) {
    if (asked != FileFormat::fromName) return asked;
    const auto slash = fileName.rfind('/');
    const std::string_view base =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const auto dot = base.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return FileFormat::fromName;
    const std::string_view ext = base.substr(dot + 1);
    for (std::string_view e : {"hex", "ihx", "ihex"}) {
        if (equalsIgnoringCase(ext, e)) return FileFormat::hex;
    }
    for (std::string_view e : {"s19", "s28", "s37", "srec", "mot", "s"}) {
        if (equalsIgnoringCase(ext, e)) return FileFormat::srec;
    }
    for (std::string_view e : {"bin", "raw", "img"}) {
        if (equalsIgnoringCase(ext, e)) return FileFormat::bin;
    }
    return FileFormat::fromName;
}

BatchParse parseBatchCommand(const ProgramConfig& config, int argc, char** argv, int verbAt,
                             BatchCommand& command, std::vector<int>& platformArgs,
                             std::string& helpText, std::string& error) {
    const VerbInfo& info = *findVerb(argv[verbAt]);
    command.verb = info.verb;
    const std::string verb(info.name);
    std::vector<std::string_view> operands;
    bool optionsEnded = false;
    for (int i = verbAt + 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Long options: --name VALUE or --name=VALUE. Short: -x VALUE, -xVALUE, or a
        // bundle of flags such as -qv.
        std::string name;
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            const auto eq = arg.find('=');
            name = std::string(arg.substr(0, eq));
            if (eq != std::string_view::npos) inlineValue = arg.substr(eq + 1);
            if (isPlatformValueOption(name) || isPlatformFlag(name)) {
                platformArgs.push_back(i);
                if (isPlatformValueOption(name) && !inlineValue) {
                    if (i + 1 >= argc) {
                        error = name + " needs a value";
                        return BatchParse::error;
                    }
                    platformArgs.push_back(++i);
                }
                continue;
            }
        } else {
            std::string_view flags = arg.substr(1);
            const char first = flags[0];
            if (first == 't' || first == 'p' || first == 'f') {
                name = std::string("-") + first;
                if (flags.size() > 1) inlineValue = flags.substr(1);
            } else {
                for (char c : flags) {
                    if (c == 'q')
                        command.quiet = true;
                    else if (c == 'v')
                        command.verbose = true;
                    else if (c == 'h') {
                        helpText = batchVerbHelp(config, info.verb);
                        return BatchParse::help;
                    } else {
                        error = "unknown option -" + std::string(1, c) + " for " + verb;
                        return BatchParse::error;
                    }
                }
                continue;
            }
        }
        auto value = [&](std::string_view& out) {
            if (inlineValue) {
                out = *inlineValue;
                return true;
            }
            if (i + 1 >= argc) {
                error = name + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto flagOnly = [&]() {
            if (!inlineValue) return true;
            error = name + " takes no value";
            return false;
        };
        std::string_view v;
        std::int64_t number = 0;
        if (name == "--help") {
            if (!flagOnly()) return BatchParse::error;
            helpText = batchVerbHelp(config, info.verb);
            return BatchParse::help;
        } else if (name == "--quiet") {
            if (!flagOnly()) return BatchParse::error;
            command.quiet = true;
        } else if (name == "--verbose") {
            if (!flagOnly()) return BatchParse::error;
            command.verbose = true;
        } else if (name == "--force") {
            if (!flagOnly()) return BatchParse::error;
            if (!destructive(info.verb)) {
                error = "--force does not apply to " + verb;
                return BatchParse::error;
            }
            command.force = true;
        } else if (name == "-t" || name == "--type") {
            if (!value(v)) return BatchParse::error;
            const DeviceType* found = nullptr;
            for (const auto& t : config.deviceTypes) {
                if (equalsIgnoringCase(t.name, v)) found = &t;
            }
            if (!found) {
                error = "unknown device type " + std::string(v) + " (" + std::string(config.name) +
                        " knows " + chipList(config) + ")";
                return BatchParse::error;
            }
            command.type = found->name;
        } else if (name == "-p" || name == "--port") {
            if (!value(v)) return BatchParse::error;
            int port = 0;
            for (int n = 1; n <= 3; ++n) {
                if (equalsIgnoringCase(v, "LPT" + std::to_string(n)) || v == std::to_string(n))
                    port = n;
            }
            if (port == 0) {
                error = "bad port " + std::string(v) + " (LPT1, LPT2 or LPT3)";
                return BatchParse::error;
            }
            command.port = port;
        } else if (name == "--start" || name == "--end" || name == "--buffer-start") {
            if (!value(v)) return BatchParse::error;
            if (!takesFile(info.verb)) {
                error = name + " does not apply to " + verb + ", which works on the whole chip";
                return BatchParse::error;
            }
            if (!parseHex(v, number) || number > 0xFFFF) {
                error =
                    "bad address for " + name + ": " + std::string(v) + " (hexadecimal, 0 to FFFF)";
                return BatchParse::error;
            }
            auto& slot = name == "--start" ? command.start
                         : name == "--end" ? command.end
                                           : command.bufferStart;
            slot = std::int32_t(number);
        } else if (name == "-f" || name == "--format") {
            if (!value(v)) return BatchParse::error;
            if (!takesFile(info.verb)) {
                error = "--format does not apply to " + verb;
                return BatchParse::error;
            }
            if (equalsIgnoringCase(v, "hex") || equalsIgnoringCase(v, "ihex"))
                command.format = FileFormat::hex;
            else if (equalsIgnoringCase(v, "srec") || equalsIgnoringCase(v, "s19"))
                command.format = FileFormat::srec;
            else if (equalsIgnoringCase(v, "bin") || equalsIgnoringCase(v, "binary"))
                command.format = FileFormat::bin;
            else {
                error = "bad format " + std::string(v) + " (hex, srec or bin)";
                return BatchParse::error;
            }
        } else if (name == "--lane") {
            if (!value(v)) return BatchParse::error;
            if (!loadsFile(info.verb)) {
                error = "--lane does not apply to " + verb;
                return BatchParse::error;
            }
            if (v == "odd")
                command.lane = Lane::odd;
            else if (v == "even")
                command.lane = Lane::even;
            else if (v == "all")
                command.lane = Lane::all;
            else {
                error = "bad lane " + std::string(v) + " (odd, even or all)";
                return BatchParse::error;
            }
        } else if (name == "--offset") {
            if (!value(v)) return BatchParse::error;
            if (!loadsFile(info.verb)) {
                error = "--offset does not apply to " + verb;
                return BatchParse::error;
            }
            if (!parseHex(v, number)) {
                error = "bad offset " + std::string(v) + " (hexadecimal, up to 8 digits)";
                return BatchParse::error;
            }
            command.offset = number;
        } else {
            error = "unknown option " + name + " for " + verb;
            return BatchParse::error;
        }
    }
    const std::size_t wanted = info.operand.empty() ? 0 : 1;
    if (operands.size() < wanted) {
        error = verb + " needs " + std::string(info.operand);
        return BatchParse::error;
    }
    if (operands.size() > wanted) {
        error = "unexpected argument " + std::string(operands[wanted]) + " after " + verb;
        return BatchParse::error;
    }
    if (info.verb == BatchVerb::lock) {
        const int levels = config.family == Family::forty ? 3 : 2;
        const std::string_view l = operands[0];
        if (l.size() != 1 || l[0] < '1' || l[0] > char('0' + levels)) {
            error = "bad lock level " + std::string(l) + " (1 to " + std::to_string(levels) + ")";
            return BatchParse::error;
        }
        command.lockLevel = l[0] - '0';
    } else if (wanted == 1) {
        command.file = operands[0];
        if (command.file.empty()) {
            error = verb + " needs a file name";
            return BatchParse::error;
        }
    }
    if (command.lane) {
        FileFormat f = resolveFormat(command.format, command.file);
        if (f != FileFormat::bin) {
            error = "--lane applies to binary files only (use --format bin)";
            return BatchParse::error;
        }
    }
    if (command.quiet && command.verbose) {
        error = "--quiet and --verbose exclude each other";
        return BatchParse::error;
    }
    return BatchParse::run;
}

std::string batchOverview(const ProgramConfig& config) {
    const std::string name(config.name);
    std::string text = "Batch mode: " + name + " [platform options] VERB [verb options] [FILE]\n";
    for (const auto& v : verbs) {
        std::string head =
            "  " + std::string(v.name) + (v.operand.empty() ? "" : " " + std::string(v.operand));
        head.resize(std::max<std::size_t>(head.size() + 1, 22), ' ');
        text += head + std::string(v.summary) + "\n";
    }
    text += "  '" + name +
            " VERB --help' tells each verb's options.\n"
            "  Exit codes: 0 done, 1 verify or blank check failed, 2 usage, 3 file error,\n"
            "  4 port or adapter error, 128 + N stopped by signal N.\n";
    return text;
}

std::string batchVerbHelp(const ProgramConfig& config, BatchVerb verb) {
    const VerbInfo& info = infoOf(verb);
    const std::string name(config.name);
    const std::string chips = chipList(config);
    std::string text =
        "Usage: " + name + " [platform options] " + std::string(info.name) + " [options]" +
        (info.operand.empty() ? "" : " " + std::string(info.operand)) + "\n" +
        std::string(1, char(std::toupper(static_cast<unsigned char>(info.summary[0])))) +
        std::string(info.summary.substr(1)) + ".\n";
    switch (verb) {
        case BatchVerb::program:
            text += "Stops when the chip is not blank, unless --force.\n";
            break;
        case BatchVerb::verify:
            text +=
                "Names the first differing address, counts all differences, and tells whether\n"
                "the chip holds 0 bits where the file has 1 (not erased) or 1 bits where the\n"
                "file has 0 (a bit that did not program).\n";
            break;
        case BatchVerb::read:
            text +=
                "FILE is written as raw bytes, or Intel HEX or S-records by --format or by\n"
                "the name's extension (.hex, .s19); raw bytes when the name says neither.\n";
            break;
        case BatchVerb::erase:
            text +=
                "Stops when the chip is not blank, unless --force (a blank chip needs no erase).\n";
            break;
        case BatchVerb::lock:
            text +=
                config.family == Family::forty
                    ? "LEVEL 1: lock bit 1 (no further programming); 2: lock bits 1 and 2 (no\n"
                      "verify either); 3: lock bits 1, 2 and 3 (no external code reads either).\n"
                    : "LEVEL 1: lock bit 1 (no further programming); 2: lock bits 1 and 2 (no\n"
                      "verify either).\n";
            if (config.family == Family::forty) {
                text +=
                    "Stops when the signature reads 00 00 00 (locked already), unless --force.\n";
            }
            break;
        case BatchVerb::signature:
            text +=
                config.family == Family::forty
                    ? "Reads the three signature bytes at 30h-32h: a known part, all FFh (no chip\n"
                      "or no contact) or all 00h (a locked chip, or no power).\n"
                    : "The 20-pin routines have no signature read: reports the MUR adapter's\n"
                      "identification on the port; the chip type is set with -t.\n";
            break;
        case BatchVerb::autoProgram:
            text += "Lock step as the Auto Program dialog: " +
                    std::string(config.family == Family::forty ? "lock bits 1, 2 and 3"
                                                               : "lock bits 1 and 2") +
                    ". A chip that is not blank stops the run, unless --force.\n";
            break;
        case BatchVerb::blank:
            break;
    }
    text +=
        "\nOptions:\n"
        "  -t, --type CHIP       device type: " +
        chips + " (default " + std::string(config.deviceTypes.front().name) +
        ")\n"
        "  -p, --port LPTn       printer port LPT1, LPT2 or LPT3 (default LPT1)\n";
    if (takesFile(verb)) {
        text +=
            "      --start ADDR      first chip address (hex, default 0)\n"
            "      --end ADDR        last chip address (hex, default the chip's end)\n"
            "      --buffer-start ADDR  buffer index of the first address (hex, default 0)\n"
            "  -f, --format FMT      hex, srec or bin (default: by the file name";
        text += verb == BatchVerb::read ? ", else bin)\n" : ", else hex)\n";
    }
    if (loadsFile(verb)) {
        text +=
            "      --lane LANE       binary files: odd, even or all bytes of the file (default "
            "all)\n"
            "      --offset HEX      added to record addresses; a binary file's buffer index\n";
    }
    if (destructive(verb))
        text += "      --force           go on with a chip that is not blank or is locked\n";
    text +=
        "  -q, --quiet           no progress and no report, only errors\n"
        "  -v, --verbose         tell each step\n"
        "  -h, --help            this text\n"
        "Platform options (--lpt1, --chip, --chip-image, --fault, --log, --virtual-clock)\n"
        "may stand before or after the verb; see " +
        name +
        " --help.\n"
        "Exit codes: 0 done, 1 verify or blank check failed, 2 usage, 3 file error,\n"
        "4 port or adapter error.\n";
    return text;
}

}  // namespace koro
