/*
 * Builds a simulated board whose chip and adapter are given the same violations object, with the
 * adapter switching the chip. makeVokSimulation refuses a bad chip type or VPP before it builds
 * anything, then plants the faults in the chip, then loads the image.
 */
#include "sim/VokSimulation.h"

#include "sim/Chip40Image.h"

namespace koro::sim {

// Members are built in the order the class declares them, violations_ first, so each part exists
// before the next one takes its address. Leaving out the adapter or the board leaves out the chip
// too.
VokSimulation::VokSimulation(const SimOptions& options, const Clock& clock, const Chip40Type& type)
    : options_(options),
      chip_(options.noChip || options.noAdapter || options.noBoard
                ? nullptr
                : std::make_unique<Chip40>(type, options.vppVolts, violations_)),
      adapter_(violations_, chip_.get()),
      board_(clock, violations_, options.noAdapter ? nullptr : &adapter_) {}

PortBackend& VokSimulation::backend() {
    if (options_.noBoard) return nothing_;
    return board_;
}

// With no chip or no image path there is nothing to save, and that counts as success.
bool VokSimulation::saveImage(std::string& error) {
    if (chip_ == nullptr || options_.imagePath.empty()) return true;
    return saveChip40Image(*chip_, options_.imagePath, error);
}

std::unique_ptr<Simulation> makeVokSimulation(const SimOptions& options, const Clock& clock,
                                              std::string& error) {
    const std::string name = options.chip.empty() ? "AT89C51" : options.chip;
    const Chip40Type* type = findChip40Type(name);
    if (type == nullptr) {
        error = "unknown 40-pin chip: " + name;
        return nullptr;
    }
    if (options.vppVolts != 5 && options.vppVolts != 12) {
        error = "a 40-pin chip programs at 5 V or 12 V, not " + std::to_string(options.vppVolts);
        return nullptr;
    }
    auto simulation = std::make_unique<VokSimulation>(options, clock, *type);
    Chip40* chip = simulation->chip();
    // Without a chip the faults and the image are skipped, though the chip type and VPP were still
    // checked.
    if (chip == nullptr) return simulation;
    for (const auto& s : options.stuckBits) {
        if (!chip->addStuckBit(s.address, s.bit)) {
            error = "stuck bit outside the " + std::string(type->name) + ": " +
                    std::to_string(s.address);
            return nullptr;
        }
    }
    for (const auto& s : options.slowBytes) {
        if (!chip->addSlowByte(s.address, s.pulses)) {
            error = "slow byte outside the " + std::string(type->name) + ": " +
                    std::to_string(s.address);
            return nullptr;
        }
    }
    if (!options.imagePath.empty() && !loadChip40Image(*chip, options.imagePath, error))
        return nullptr;
    return simulation;
}

}  // namespace koro::sim
