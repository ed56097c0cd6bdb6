#pragma once
// One board with the MUR adapter and a 20-pin chip, as the options choose them.
#include <memory>
#include <string>

#include "sim/Board.h"
#include "sim/Chip20.h"
#include "sim/MurAdapter.h"
#include "sim/Simulation.h"

namespace koro::sim {

class MurSimulation final : public Simulation {
public:
    // Null with error on a bad option or an unreadable chip image.
    static std::unique_ptr<MurSimulation> make(const SimOptions& options, const Clock& clock,
                                               std::string& error);

    MurSimulation(const Clock& clock, const SimOptions& options, const Chip20Type& type);

    PortBackend& backend() override;
    Violations& violations() override { return violations_; }
    Board* board() override { return options_.noBoard ? nullptr : &board_; }
    bool saveImage(std::string& error) override;

    // The chip in the socket, or null for an empty socket.
    Chip20* chip() { return options_.noChip ? nullptr : &chip_; }

private:
    SimOptions options_;
    Violations violations_;
    Chip20 chip_;
    MurAdapter adapter_;
    Board board_;
    NoBoard nothing_;
};

}  // namespace koro::sim
