#include "support/Rig.h"

#include <gtest/gtest.h>

#include "family20/Driver20.h"
#include "family40/Driver40.h"
#include "shell/Program.h"

namespace koro::test {

Rig::Rig(const ProgramConfig& config, RigOptions options) {
    log.keepInMemory(true);
    const auto kind =
        config.family == Family::forty ? sim::AdapterKind::vok : sim::AdapterKind::mur;
    for (std::size_t i = 0; i < 3; ++i) {
        bios.lptBase[i] = 0;
        if (options.lpt[i] != "sim") continue;
        const sim::SimOptions& so =
            options.simPerPort[i] != nullptr ? *options.simPerPort[i] : options.sim;
        std::string error;
        sims_[i] = sim::makeSimulation(kind, so, clock, error);
        if (!sims_[i]) {
            ADD_FAILURE() << "simulation: " << error;
            continue;
        }
        port.attach(standardLptBase[i], sims_[i]->backend());
        bios.lptBase[i] = standardLptBase[i];
    }
    driver_ = config.family == Family::forty ? makeFamily40Driver() : makeFamily20Driver();
    Services services{port, bios, video, console, keys, clock, &files, nullptr};
    ChipDriver& driver = options.driver != nullptr ? *options.driver : *driver_;
    machine_ = std::make_unique<Machine>(config, services, driver);
}

Rig::~Rig() {
    // The terminal shows rows 1-24 on an 80x24 screen; no screen may need row 25.
    EXPECT_FALSE(video.bottomRowUsed) << "row 25 was drawn on:\n" << screenDump();
}

int Rig::run() {
    try {
        return runProgram(*machine_);
    } catch (const InputClosed&) {
        ADD_FAILURE() << "the key script ran out; screen:\n" << screenDump();
        return -1;
    }
}

bool Rig::runUntilKeysRunOut() {
    try {
        runProgram(*machine_);
        return false;
    } catch (const InputClosed&) {
        return true;
    }
}

bool Rig::screenHas(const std::string& s) const {
    for (int r = 1; r <= screenRows; ++r) {
        if (video.rowText(r).find(s) != std::string::npos) return true;
    }
    return false;
}

std::string Rig::screenDump() const {
    std::string s;
    for (int r = 1; r <= screenRows; ++r) {
        std::string line = video.rowText(r);
        for (char& c : line) {
            auto u = std::uint8_t(c);
            if (u < 32 || u > 126) c = '#';
        }
        s += line + "\n";
    }
    return s;
}

std::vector<std::pair<std::uint16_t, std::uint8_t>> Rig::writes() const {
    std::vector<std::pair<std::uint16_t, std::uint8_t>> w;
    for (const auto& a : log.accesses()) {
        if (a.isWrite) w.emplace_back(a.port, a.value);
    }
    return w;
}

}  // namespace koro::test
