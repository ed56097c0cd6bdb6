/*
 * Picks the builder for the adapter kind; any kind other than vok gets the MUR simulation.
 */
#include "sim/Simulation.h"

namespace koro::sim {

// Both builders are declared by hand here, so their parameters must match the definitions or the
// program will not link.
std::unique_ptr<Simulation> makeVokSimulation(const SimOptions& options, const Clock& clock,
                                              std::string& error);
std::unique_ptr<Simulation> makeMurSimulation(const SimOptions& options, const Clock& clock,
                                              std::string& error);

std::unique_ptr<Simulation> makeSimulation(AdapterKind kind, const SimOptions& options,
                                           const Clock& clock, std::string& error) {
    return kind == AdapterKind::vok ? makeVokSimulation(options, clock, error)
                                    : makeMurSimulation(options, clock, error);
}

}  // namespace koro::sim
