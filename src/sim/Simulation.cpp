#include "sim/Simulation.h"

namespace koro::sim {
namespace {

class BasicSimulation final : public Simulation {
public:
    BasicSimulation(const Clock& clock, bool noBoard, bool noAdapter)
        : adapter_(0xFF), board_(clock, violations_, noAdapter ? nullptr : &adapter_), noBoard_(noBoard) {}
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

}  // namespace

std::unique_ptr<Simulation> makeSimulation(AdapterKind, const SimOptions& options, const Clock& clock,
                                           std::string&) {
    return std::make_unique<BasicSimulation>(clock, options.noBoard, options.noAdapter);
}

}  // namespace koro::sim
