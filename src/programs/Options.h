#pragma once
// Command-line options. Only the platform layer reads them: the programs still find
// their port in the BIOS data and start with their fixed defaults.
#include <array>
#include <string>

#include "shell/ProgramConfig.h"
#include "sim/Simulation.h"

namespace koro {

struct Options {
    std::array<std::string, 3> lpt{"sim", "none", "none"};  // backend of LPT1..3
    sim::SimOptions sim;
    std::string logPath;
    bool virtualClock = false;
    // Run the loop-back check on every real port instead of the program.
    bool portTest = false;
};

enum class OptionsResult { run, help, version, error };

OptionsResult parseOptions(const ProgramConfig& config, int argc, char** argv, Options& options,
                           std::string& error);
std::string usageText(const ProgramConfig& config);

}  // namespace koro
