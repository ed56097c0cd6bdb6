#pragma once
// The batch mode's run on the ports the platform options set up: a Machine whose
// screen nobody shows and whose keyboard has no keys, the verb, and the board left
// safe on every way out.
#include "platform/BiosData.h"
#include "platform/Files.h"
#include "platform/PortIo.h"
#include "programs/BatchCommand.h"
#include "programs/BatchProgress.h"
#include "shell/ProgramConfig.h"

namespace koro {

// Returns the exit code: the verb's, 128 + N after signal N, 4 after a port failure.
int runBatch(const ProgramConfig& config, const BatchCommand& command, PortIo& port, BiosData& bios,
             WatchedClock& clock, Files& files);

}  // namespace koro
