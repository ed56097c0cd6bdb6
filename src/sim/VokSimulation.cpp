#include "sim/BasicSimulation.h"

namespace koro::sim {

std::unique_ptr<Simulation> makeVokSimulation(const SimOptions& options, const Clock& clock, std::string&) {
    return std::make_unique<BasicSimulation>(clock, options.noBoard, options.noAdapter);
}

}  // namespace koro::sim
