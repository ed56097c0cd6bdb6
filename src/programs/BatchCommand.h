#pragma once
// The command line of the batch mode: `vok [platform options] VERB [verb options]
// [FILE]`. One verb per chip operation; the platform options may also stand after
// the verb and are handed on to the platform's own option parser.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/ProgramConfig.h"

namespace koro {

enum class BatchVerb { program, verify, read, blank, erase, lock, signature, autoProgram };

enum class FileFormat { fromName, hex, srec, bin };

// The byte lanes of a binary load, numbered as ProgrammerState.loadMethod.
enum class Lane : std::uint16_t { odd = 1, even = 2, all = 3 };

struct BatchCommand {
    BatchVerb verb = BatchVerb::blank;
    std::string file;
    std::string type;  // device type name; empty: the program's start type
    int port = 1;      // LPT1..LPT3
    std::optional<std::int32_t> start, end, bufferStart;
    FileFormat format = FileFormat::fromName;
    std::optional<Lane> lane;
    std::optional<std::int64_t> offset;
    int lockLevel = 0;
    bool force = false;
    bool quiet = false;
    bool verbose = false;
};

enum class BatchParse { run, help, error };

// Index of the verb in argv (skipping platform options and their values), or 0
// when the command line names no verb.
int findBatchVerb(int argc, char** argv);
bool isBatchVerb(std::string_view word);

// Parses argv[verbAt..argc). Platform options found after the verb are returned,
// in order and with their values, as indices into argv. On help, helpText holds the
// verb's help.
BatchParse parseBatchCommand(const ProgramConfig& config, int argc, char** argv, int verbAt,
                             BatchCommand& command, std::vector<int>& platformArgs,
                             std::string& helpText, std::string& error);

// The verb's name as typed.
std::string_view verbName(BatchVerb verb);
// The list of verbs for the program's --help.
std::string batchOverview(const ProgramConfig& config);
std::string batchVerbHelp(const ProgramConfig& config, BatchVerb verb);

// The format a file is read or written in: the one asked for, else the file name's
// extension (.hex .ihx .ihex, .s19 .s28 .srec .mot .s, .bin .raw .img), else Intel HEX.
FileFormat resolveFormat(FileFormat asked, std::string_view fileName);

}  // namespace koro
