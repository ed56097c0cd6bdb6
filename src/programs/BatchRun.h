#pragma once
// The batch verbs on one Machine: the same chip driver, range check, readers and
// board as the device dialogs, with results as lines on stderr and an exit code.
#include <cstdio>

#include "programs/BatchCommand.h"

namespace koro {

struct Machine;
class WatchedClock;

namespace batchExit {
constexpr int ok = 0, failed = 1, usage = 2, fileError = 3, adapterError = 4;
}

struct BatchIo {
    std::FILE* out;  // what the verb was asked to tell (the signature report)
    std::FILE* err;  // status lines, failures, progress
    // Progress bars on err while the chip routines run; null for none.
    WatchedClock* progressClock = nullptr;
};

// Start-up of the board for the command (port, latches, adapter, device type and
// range), then the verb. Returns the exit code. Register accesses may throw
// StopRequested or PortFailure; the caller leaves the board safe.
int runBatchCommand(Machine& m, const BatchCommand& command, BatchIo& io);

}  // namespace koro
