#include "programs/Launch.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "family20/Driver20.h"
#include "family40/Driver40.h"
#include "platform/RealPort.h"
#include "programs/Options.h"
#include "shell/Machine.h"
#include "shell/Program.h"
#include "terminal/Terminal.h"

namespace koro {
namespace {

// Exit codes beside 0: 1 a start-up failure, 2 bad options, 128 + n a signal.
constexpr int exitStartFailure = 1;
constexpr int exitUsage = 2;
constexpr int exitInputClosed = 128 + 1;
constexpr int exitInternalError = 70;

struct Ports {
    std::vector<std::unique_ptr<sim::Simulation>> sims;
    std::vector<std::unique_ptr<PortBackend>> real;
};

bool attachPorts(const ProgramConfig& cfg, const Options& opt, const Clock& clock, PortIo& port, BiosData& bios,
                 Ports& ports, std::string& error) {
    const auto kind = cfg.family == Family::forty ? sim::AdapterKind::vok : sim::AdapterKind::mur;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string& spec = opt.lpt[i];
        bios.lptBase[i] = 0;
        if (spec == "none") continue;
        std::uint16_t base = standardLptBase[i];
        PortBackend* backend = nullptr;
        if (spec == "sim") {
            auto s = sim::makeSimulation(kind, opt.sim, clock, error);
            if (!s) {
                error = "LPT" + std::to_string(i + 1) + ": " + error;
                return false;
            }
            backend = &s->backend();
            ports.sims.push_back(std::move(s));
        } else {
            if (spec.starts_with("io:")) base = std::uint16_t(std::strtoul(spec.c_str() + 3, nullptr, 16));
            auto r = openRealPort(spec, error);
            if (!r) {
                error = "LPT" + std::to_string(i + 1) + ": " + error;
                return false;
            }
            backend = r.get();
            ports.real.push_back(std::move(r));
        }
        port.attach(base, *backend);
        bios.lptBase[i] = base;
    }
    return true;
}

}  // namespace

int launch(const ProgramConfig& cfg, int argc, char** argv) {
    const std::string name(cfg.name);
    Options opt;
    std::string error;
    switch (parseOptions(cfg, argc, argv, opt, error)) {
        case OptionsResult::help:
            std::fputs(usageText(cfg).c_str(), stdout);
            return 0;
        case OptionsResult::version:
            std::printf("%s 1.0.0\n", name.c_str());
            return 0;
        case OptionsResult::error:
            std::fprintf(stderr, "%s: %s (see %s --help)\n", name.c_str(), error.c_str(), name.c_str());
            return exitUsage;
        case OptionsResult::run:
            break;
    }

    // The program's own executable, opened once; Linux refuses write access to a
    // running executable, so it is opened read-only.
    int self = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (self < 0) {
        std::fprintf(stderr, "%s: cannot open own executable: %s\n", name.c_str(), std::strerror(errno));
        return exitStartFailure;
    }
    if (cfg.family == Family::twenty) ::close(self);

    VirtualClock virtualClock;
    RealClock realClock;
    Clock& clock = opt.virtualClock ? static_cast<Clock&>(virtualClock) : realClock;
    RegisterLog log;
    if (!opt.logPath.empty() && !log.openFile(opt.logPath.c_str())) {
        std::fprintf(stderr, "%s: cannot write register log %s: %s\n", name.c_str(), opt.logPath.c_str(),
                     std::strerror(errno));
        return exitStartFailure;
    }
    PortIo port(clock, opt.logPath.empty() ? nullptr : &log);
    BiosData bios;
    Ports ports;
    if (!attachPorts(cfg, opt, clock, port, bios, ports, error)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return exitStartFailure;
    }

    const std::atomic<int>& stop = installSignalHandlers();
    port.setStopFlag(&stop);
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
        leaveBoardSafe(*machine);
        code = 128 + s.signal;
        ending = "stopped by signal " + std::to_string(s.signal) + "; the board was left safe";
    } catch (const InputClosed&) {
        leaveBoardSafe(*machine);
        code = exitInputClosed;
        ending = "the terminal's input ended; the board was left safe";
    } catch (const std::exception& e) {
        leaveBoardSafe(*machine);
        code = exitInternalError;
        ending = std::string("internal error: ") + e.what() + "; the board was left safe";
    } catch (...) {
        leaveBoardSafe(*machine);
        code = exitInternalError;
        ending = "internal error; the board was left safe";
    }
    const bool quit = code == 0 && !machine->endedAtPrompt;
    terminal.reset();
    if (quit) std::fputs("\033[H\033[2J", stdout);
    for (auto& s : ports.sims) {
        if (!s->saveImage(error)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            if (code == 0) code = exitStartFailure;
        }
    }
    if (!ending.empty()) std::fprintf(stderr, "%s: %s\n", name.c_str(), ending.c_str());
    if (cfg.family == Family::forty) ::close(self);
    return code;
}

}  // namespace koro
