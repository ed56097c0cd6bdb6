#pragma once
// One program's machine on a simulated board at LPT1, for the benchmarks: the latches
// reset, the chip range set, every wait and register access tallied on the way to the
// clock it was given.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "family20/Driver20.h"
#include "family40/Driver40.h"
#include "platform/Console.h"
#include "platform/Keyboard.h"
#include "platform/TallyClock.h"
#include "shell/Machine.h"
#include "shell/Program.h"
#include "sim/Simulation.h"

namespace koro::bench {

struct SimMachine {
    SimMachine(const ProgramConfig& config, const sim::SimOptions& options,
               std::int16_t deviceLimit, Clock& base)
        : tally(base), port(tally) {
        std::string error;
        const auto kind =
            config.family == Family::forty ? sim::AdapterKind::vok : sim::AdapterKind::mur;
        simulation = sim::makeSimulation(kind, options, tally, error);
        if (!simulation) {
            std::fprintf(stderr, "simulation: %s\n", error.c_str());
            std::exit(1);
        }
        port.attach(0x378, simulation->backend());
        driver = config.family == Family::forty ? makeFamily40Driver() : makeFamily20Driver();
        m = std::make_unique<Machine>(
            config, Services{port, bios, video, console, keys, tally, nullptr, nullptr}, *driver);
        selectPort(*m, 0x378);
        m->state.deviceLimit = deviceLimit;
        resetLatches(*m);
    }

    TallyClock tally;
    PortIo port;
    BiosData bios;
    VideoMemory video;
    Console console{video};
    ScriptedKeyboard keys;
    std::unique_ptr<sim::Simulation> simulation;
    std::unique_ptr<ChipDriver> driver;
    std::unique_ptr<Machine> m;
};

// The virtual clock a simulated machine runs on, made before the machine.
struct VirtualClockHolder {
    VirtualClock clock;
};

}  // namespace koro::bench
