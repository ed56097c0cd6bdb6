#pragma once
// The simulated board with the VOK adapter and a 40-pin chip in its socket.
#include <memory>
#include <string>

#include "sim/Board.h"
#include "sim/Chip40.h"
#include "sim/Simulation.h"
#include "sim/VokAdapter.h"

namespace koro::sim {

class VokSimulation final : public Simulation {
public:
    // Use makeVokSimulation, which checks the options and loads the image.
    VokSimulation(const SimOptions& options, const Clock& clock, const Chip40Type& type);

    PortBackend& backend() override;
    Violations& violations() override { return violations_; }
    Board* board() override { return options_.noBoard ? nullptr : &board_; }
    bool saveImage(std::string& error) override;

    // The chip in the socket, or null for an empty socket (or no adapter, no board).
    Chip40* chip() { return chip_.get(); }

private:
    SimOptions options_;
    Violations violations_;
    std::unique_ptr<Chip40> chip_;
    VokAdapter adapter_;
    Board board_;
    NoBoard nothing_;
};

// Checks the options (chip type, VPP, fault addresses), builds the board and loads
// the chip image; null with a reason on a bad option or image.
std::unique_ptr<Simulation> makeVokSimulation(const SimOptions& options, const Clock& clock,
                                              std::string& error);

}  // namespace koro::sim
