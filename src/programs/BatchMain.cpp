/*
 * Runs one batch command on a Machine built around an undisplayed screen and a keyboard without
 * keys, and turns the way it ended into an exit code. The machine works on the caller's port, BIOS
 * data, clock and files. After a normal return the board is made safe inside the same try block;
 * the handlers do it through endAbnormally, which also prints the reason.
 */
#include "programs/BatchMain.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "family20/Driver20.h"
#include "family40/Driver40.h"
#include "platform/Keyboard.h"
#include "platform/PpdevPort.h"
#include "programs/BatchRun.h"
#include "shell/Machine.h"
#include "shell/Program.h"

namespace koro {
namespace {

constexpr int exitInternalError = 70;

// Leaves the board safe after an abnormal end and says how the run ended.
void endAbnormally(Machine& m, const std::string& name, std::string ending) {
    // A further port failure here is caught and added to the message, so it cannot escape from the
    // handler that made the call.
    try {
        leaveBoardSafe(m);
        ending += "; the board was left safe";
    } catch (const PortFailure& f) {
        ending += std::string("; the board could not be left safe: ") + f.what();
    }
    std::fprintf(stderr, "%s: %s\n", name.c_str(), ending.c_str());
}

}  // namespace

int runBatch(const ProgramConfig& config, const BatchCommand& command, PortIo& port, BiosData& bios,
             WatchedClock& clock, Files& files) {
    const std::string name(config.name);
    // The chip routines draw on this screen; nothing shows it, and no key is ever
    // read (a read would end the run as an internal error).
    VideoMemory video;
    Console console(video);
    ScriptedKeyboard keyboard;
    auto driver = config.family == Family::forty ? makeFamily40Driver() : makeFamily20Driver();
    Services services{port, bios, video, console, keyboard, clock, &files, nullptr};
    auto machine = std::make_unique<Machine>(config, services, *driver);

    // Without a terminal on stderr the clock is null, which turns the progress bar off and keeps
    // its control codes out of a log.
    BatchIo io{stdout, stderr, ::isatty(STDERR_FILENO) == 1 ? &clock : nullptr};
    int code = 0;
    try {
        code = runBatchCommand(*machine, command, io);
        // A port failure in this call also ends in the handler below, so a finished verb can still
        // return adapterError.
        leaveBoardSafe(*machine);
    } catch (const StopRequested& s) {
        endAbnormally(*machine, name, "stopped by signal " + std::to_string(s.signal));
        code = 128 + s.signal;
    } catch (const PortFailure& f) {
        endAbnormally(*machine, name, std::string("port failure: ") + f.what());
        code = batchExit::adapterError;
    } catch (const InputClosed&) {
        endAbnormally(*machine, name, "internal error: a key was asked for");
        code = exitInternalError;
    } catch (const std::exception& e) {
        endAbnormally(*machine, name, std::string("internal error: ") + e.what());
        code = exitInternalError;
    }
    clock.setWatcher(nullptr);
    std::fflush(stdout);
    return code;
}

}  // namespace koro
