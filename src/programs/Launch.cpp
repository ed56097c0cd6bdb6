#include "programs/Launch.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "family20/Driver20.h"
#include "family40/Driver40.h"
#include "platform/PpdevPort.h"
#include "platform/Privileges.h"
#include "platform/RealPort.h"
#include "programs/BatchCommand.h"
#include "programs/BatchMain.h"
#include "programs/BatchRun.h"
#include "programs/Options.h"
#include "shell/Machine.h"
#include "shell/Program.h"
#include "terminal/Terminal.h"

namespace koro {
namespace {

// Exit codes beside 0: 1 a start-up failure, 2 bad options, 70 an internal error,
// 74 a port that failed during the run, 128 + n a signal.
constexpr int exitStartFailure = 1;
constexpr int exitUsage = 2;
constexpr int exitInputClosed = 128 + 1;
constexpr int exitInternalError = 70;
constexpr int exitPortFailure = 74;

std::string lptName(std::size_t i) { return "LPT" + std::to_string(i + 1); }

struct Ports {
    std::vector<std::unique_ptr<sim::Simulation>> sims;
    std::array<std::unique_ptr<PortBackend>, 3> real;
};

// Real ports are opened first, while the process may still hold root for direct
// I/O; nothing else is opened before root is given up.
bool openRealPorts(const Options& opt, Ports& ports, std::string& error) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (!isRealPortSpec(opt.lpt[i])) continue;
        ports.real[i] = openRealPort(opt.lpt[i], error);
        if (!ports.real[i]) {
            error = lptName(i) + " " + error;
            return false;
        }
    }
    return true;
}

bool attachPorts(const ProgramConfig& cfg, const Options& opt, const Clock& clock, PortIo& port,
                 BiosData& bios, Ports& ports, std::string& error) {
    const auto kind = cfg.family == Family::forty ? sim::AdapterKind::vok : sim::AdapterKind::mur;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& portName = opt.lpt[i];
        bios.lptBase[i] = 0;
        if (portName == "none") continue;
        std::uint16_t base = standardLptBase[i];
        PortBackend* backend = ports.real[i].get();
        if (portName == "sim") {
            auto s = sim::makeSimulation(kind, opt.sim, clock, error);
            if (!s) {
                error = lptName(i) + ": " + error;
                return false;
            }
            backend = &s->backend();
            ports.sims.push_back(std::move(s));
        } else if (isDirectIoSpec(portName)) {
            base = directIoBase(portName);
        }
        port.attach(base, *backend);
        bios.lptBase[i] = base;
    }
    return true;
}

int runPortTests(const ProgramConfig& cfg, const Options& opt, Ports& ports) {
    bool allOk = true;
    for (std::size_t i = 0; i < 3; ++i) {
        if (!ports.real[i]) continue;
        std::string report;
        const bool ok = runLoopbackCheck(*ports.real[i], report);
        std::printf("%s: loop-back check of %s %s: %s\n%s", std::string(cfg.name).c_str(),
                    lptName(i).c_str(), opt.lpt[i].c_str(), ok ? "all lines follow" : "FAULTS",
                    report.c_str());
        allOk = allOk && ok;
    }
    return allOk ? 0 : exitStartFailure;
}

// Leaves the board safe after an abnormal end; a port that has failed may refuse
// that too, which is then said.
void leaveSafely(Machine& m, std::string& ending) {
    try {
        leaveBoardSafe(m);
        ending += "; the board was left safe";
    } catch (const PortFailure& f) {
        ending += std::string("; the board could not be left safe: ") + f.what();
    }
}

// Keeps every simulated chip's image file; false when one could not be written.
bool saveImages(const std::string& name, Ports& ports) {
    bool ok = true;
    std::string error;
    for (auto& s : ports.sims) {
        if (!s->saveImage(error)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            ok = false;
        }
    }
    return ok;
}

// The full-screen program on a real terminal. Every way out of the run ends here with
// the board safe: a signal and the end of input unwind from the register access or
// key read they arrived in, after that access completed.
int runFullScreen(const ProgramConfig& cfg, PortIo& port, BiosData& bios, Clock& clock,
                  const std::atomic<int>& stop, Ports& ports) {
    const std::string name(cfg.name);
    std::string error;
    VideoMemory video;
    Console console(video);
    std::unique_ptr<Terminal> terminal = Terminal::open(video, stop, error);
    if (!terminal) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return exitStartFailure;
    }
    auto shell = makeTerminalShell(*terminal);
    PosixFiles files;
    auto driver = cfg.family == Family::forty ? makeFamily40Driver() : makeFamily20Driver();
    Services services{port, bios, video, console, terminal->keyboard(), clock, &files, shell.get()};
    auto machine = std::make_unique<Machine>(cfg, services, *driver);

    int code = 0;
    std::string ending;
    try {
        code = runProgram(*machine);
    } catch (const StopRequested& s) {
        code = 128 + s.signal;
        ending = "stopped by signal " + std::to_string(s.signal);
        leaveSafely(*machine, ending);
    } catch (const InputClosed&) {
        code = exitInputClosed;
        ending = "the terminal's input ended";
        leaveSafely(*machine, ending);
    } catch (const PortFailure& f) {
        code = exitPortFailure;
        ending = std::string("port failure: ") + f.what();
        leaveSafely(*machine, ending);
    } catch (const std::exception& e) {
        code = exitInternalError;
        ending = std::string("internal error: ") + e.what();
        leaveSafely(*machine, ending);
    } catch (...) {
        code = exitInternalError;
        ending = "internal error";
        leaveSafely(*machine, ending);
    }
    const bool quit = code == 0 && !machine->endedAtPrompt;
    terminal.reset();
    if (quit) std::fputs("\033[H\033[2J", stdout);
    if (!saveImages(name, ports) && code == 0) code = exitStartFailure;
    if (!ending.empty()) std::fprintf(stderr, "%s: %s\n", name.c_str(), ending.c_str());
    return code;
}

}  // namespace

int launch(const ProgramConfig& cfg, int argc, char** argv) {
    const std::string name(cfg.name);
    // Nothing at all runs setuid or setgid, not even the option parser.
    const ProcessIds ids = currentProcessIds();
    if (std::string refusal = setuidRefusal(ids); !refusal.empty()) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), refusal.c_str());
        return exitStartFailure;
    }
    Options opt;
    std::string error;
    // A verb on the command line runs the batch mode; the platform options before
    // and after it go to the option parser as usual.
    const int verbAt = findBatchVerb(argc, argv);
    BatchCommand batch;
    std::vector<char*> platformArgv(argv, argv + (verbAt > 0 ? verbAt : argc));
    if (verbAt > 0) {
        std::vector<int> platformArgs;
        std::string help;
        switch (parseBatchCommand(cfg, argc, argv, verbAt, batch, platformArgs, help, error)) {
            case BatchParse::help:
                std::fputs(help.c_str(), stdout);
                return 0;
            case BatchParse::error:
                std::fprintf(stderr, "%s: %s (see %s %s --help)\n", name.c_str(), error.c_str(),
                             name.c_str(), argv[verbAt]);
                return exitUsage;
            case BatchParse::run:
                break;
        }
        for (int i : platformArgs) platformArgv.push_back(argv[i]);
    }
    switch (parseOptions(cfg, int(platformArgv.size()), platformArgv.data(), opt, error)) {
        case OptionsResult::help:
            std::fputs((usageText(cfg) + "\n" + batchOverview(cfg)).c_str(), stdout);
            return 0;
        case OptionsResult::version:
            std::printf("%s 1.0.0\n", name.c_str());
            return 0;
        case OptionsResult::error:
            std::fprintf(stderr, "%s: %s (see %s --help)\n", name.c_str(), error.c_str(),
                         name.c_str());
            return exitUsage;
        case OptionsResult::run:
            break;
    }

    const bool directIo = std::any_of(opt.lpt.begin(), opt.lpt.end(), isDirectIoSpec);
    const PrivilegeDrop drop =
        planPrivilegeDrop(ids, std::getenv("SUDO_UID"), std::getenv("SUDO_GID"), directIo);
    if (!drop.refusal.empty()) {
        const std::size_t i = std::size_t(
            std::find_if(opt.lpt.begin(), opt.lpt.end(), isDirectIoSpec) - opt.lpt.begin());
        std::fprintf(stderr, "%s: %s %s: %s\n", name.c_str(), lptName(i).c_str(),
                     opt.lpt[i].c_str(), drop.refusal.c_str());
        return exitStartFailure;
    }
    Ports ports;
    if (!openRealPorts(opt, ports, error) || !dropPrivileges(drop, error)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return exitStartFailure;
    }
    if (opt.portTest) return runPortTests(cfg, opt, ports);

    // The program's own executable, opened once; Linux refuses write access to a
    // running executable, so it is opened read-only.
    FileHandle self(::open("/proc/self/exe", O_RDONLY | O_CLOEXEC));
    if (!self.isOpen()) {
        std::fprintf(stderr, "%s: cannot open own executable: %s\n", name.c_str(),
                     std::strerror(errno));
        return exitStartFailure;
    }
    // vok keeps it open for the whole run, mur closes it at once.
    if (cfg.family == Family::twenty) self.close();

    VirtualClock virtualClock;
    RealClock realClock;
    Clock& baseClock = opt.virtualClock ? static_cast<Clock&>(virtualClock) : realClock;
    // The batch mode watches the chip routines' progress through the port's clock.
    WatchedClock watchedClock(baseClock);
    Clock& clock = verbAt > 0 ? static_cast<Clock&>(watchedClock) : baseClock;
    RegisterLog log;
    if (!opt.logPath.empty() && !log.openFile(opt.logPath.c_str())) {
        std::fprintf(stderr, "%s: cannot write register log %s: %s\n", name.c_str(),
                     opt.logPath.c_str(), std::strerror(errno));
        return exitStartFailure;
    }
    PortIo port(clock, opt.logPath.empty() ? nullptr : &log);
    BiosData bios;
    if (!attachPorts(cfg, opt, clock, port, bios, ports, error)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return exitStartFailure;
    }

    const std::atomic<int>& stop = installSignalHandlers();
    port.setStopFlag(&stop);
    if (verbAt > 0) {
        if (opt.portTest) {
            std::fprintf(stderr, "%s: --port-test does not go with %s\n", name.c_str(),
                         argv[verbAt]);
            return exitUsage;
        }
        PosixFiles batchFiles;
        int code = runBatch(cfg, batch, port, bios, watchedClock, batchFiles);
        // A chip image that could not be kept is a file error.
        if (!saveImages(name, ports) && code == batchExit::ok) code = batchExit::fileError;
        return code;
    }
    return runFullScreen(cfg, port, bios, clock, stop, ports);
}

}  // namespace koro
