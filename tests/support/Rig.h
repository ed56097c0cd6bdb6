#pragma once
// A whole program in one object: scripted keys in; screen, register trace, latches
// and the simulated chip out; all on a virtual clock, so nothing waits in real time.
#include <memory>
#include <string>

#include "platform/BiosData.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "platform/PortIo.h"
#include "platform/RegisterLog.h"
#include "platform/VideoMemory.h"
#include "shell/Machine.h"
#include "sim/Simulation.h"

namespace koro::test {

struct RigOptions {
    // Backend of LPT1..3: "sim" or "none".
    std::array<std::string, 3> lpt{"sim", "none", "none"};
    sim::SimOptions sim;
    // Per-LPT simulation options where they differ from sim (for example no adapter on LPT1).
    std::array<const sim::SimOptions*, 3> simPerPort{nullptr, nullptr, nullptr};
    // A chip driver to use in place of the program's own (a test double); not owned.
    ChipDriver* driver = nullptr;
};

class Rig {
public:
    explicit Rig(const ProgramConfig& config, RigOptions options = {});
    ~Rig();

    ScriptedKeyboard keys;
    VirtualClock clock;
    RegisterLog log;
    PortIo port{clock, &log};
    BiosData bios;
    VideoMemory video;
    Console console{video};
    PosixFiles files;

    Machine& machine() { return *machine_; }
    ProgrammerState& state() { return machine_->state; }
    // The simulation on LPT n (1..3), or null.
    sim::Simulation* simulation(int lpt) { return sims_[std::size_t(lpt - 1)].get(); }
    sim::Board& board(int lpt = 1) { return *simulation(lpt)->board(); }

    // Runs the program to its end; returns the exit code. Running out of keys fails
    // the test (and returns -1).
    int run();
    // Runs until the key script is used up and stops there, as a user who stops
    // typing: the screen stays as it was at that key read. Returns true when the
    // program was still waiting for a key (it did not end).
    bool runUntilKeysRunOut();

    // Screen row text (80 characters) and single cells, 1-based.
    std::string row(int r) const { return video.rowText(r); }
    std::string text(int column, int r, int length) const {
        return video.rowText(r).substr(std::size_t(column - 1), std::size_t(length));
    }
    std::uint8_t attr(int column, int r) const { return video.attrAt(column, r); }
    // True when some screen row contains the text.
    bool screenHas(const std::string& s) const;
    std::string screenDump() const;

    // Register writes logged so far, as (port, value) pairs.
    std::vector<std::pair<std::uint16_t, std::uint8_t>> writes() const;

private:
    std::array<std::unique_ptr<sim::Simulation>, 3> sims_;
    std::unique_ptr<ChipDriver> driver_;
    std::unique_ptr<Machine> machine_;
};

}  // namespace koro::test
