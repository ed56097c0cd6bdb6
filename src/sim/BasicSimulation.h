#pragma once
// A board with a fixed-byte adapter (or none, or no board at all): the stand-in until
// an adapter model is plugged.
#include "sim/Simulation.h"

namespace koro::sim {

class BasicSimulation final : public Simulation {
public:
    BasicSimulation(const Clock& clock, bool noBoard, bool noAdapter, std::uint8_t readByte = 0xFF)
        : adapter_(readByte),
          board_(clock, violations_, noAdapter ? nullptr : &adapter_),
          noBoard_(noBoard) {}
    PortBackend& backend() override {
        if (noBoard_) return nothing_;
        return board_;
    }
    Violations& violations() override { return violations_; }
    Board* board() override { return noBoard_ ? nullptr : &board_; }
    bool saveImage(std::string&) override { return true; }

private:
    Violations violations_;
    FixedByteAdapter adapter_;
    Board board_;
    NoBoard nothing_;
    bool noBoard_;
};

}  // namespace koro::sim
