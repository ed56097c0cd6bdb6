#pragma once
#include "shell/ProgramConfig.h"

namespace koro {
// The whole of main(): options, platform, terminal, the program run, and a safe end.
int launch(const ProgramConfig& config, int argc, char** argv);
}  // namespace koro
