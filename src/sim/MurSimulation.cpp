/*
 * Builds the violations list, chip, adapter and board as one object and connects them by
 * references and pointers to its own members. make checks the options before construction and
 * loads the chip image afterwards; saveImage writes it back under the same conditions.
 */
#include "sim/MurSimulation.h"

#include "sim/Chip20Image.h"

namespace koro::sim {
namespace {

// The identification of the MUR adapter the system is built for.
constexpr std::string_view builtAdapterId = KORO_MUR_ADAPTER_ID;

bool isHexId(std::string_view id) {
    if (id.size() != 8) return false;
    for (char c : id) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!hex) return false;
    }
    return true;
}

SimOptions withIdentification(SimOptions options) {
    if (options.adapterId.empty()) options.adapterId = std::string(builtAdapterId);
    return options;
}

}  // namespace

std::unique_ptr<MurSimulation> MurSimulation::make(const SimOptions& options, const Clock& clock,
                                                   std::string& error) {
    const Chip20Type* type = findChip20Type(options.chip);
    if (type == nullptr) {
        error = "unknown 20-pin chip: " + options.chip;
        return nullptr;
    }
    // Checked here because the adapter itself would quietly turn a bad or missing digit into Fh.
    if (!options.adapterId.empty() && !isHexId(options.adapterId)) {
        error = "adapter identification must be 8 hex digits: " + options.adapterId;
        return nullptr;
    }
    auto s = std::make_unique<MurSimulation>(clock, options, *type);
    if (!options.noChip && !options.imagePath.empty() &&
        !loadChip20Image(options.imagePath, s->chip_, error)) {
        return nullptr;
    }
    return s;
}

// Members are initialised in the order the class declares them: options_ comes first because the
// others read it, and violations_ before those that take a reference to it. An empty socket or a
// missing adapter is passed on as a null pointer, though the member objects still exist.
MurSimulation::MurSimulation(const Clock& clock, const SimOptions& options, const Chip20Type& type)
    : options_(withIdentification(options)),
      chip_(type, violations_),
      adapter_(options_.adapterId, options_.noChip ? nullptr : &chip_, violations_),
      board_(clock, violations_, options_.noAdapter ? nullptr : &adapter_) {
    chip_.setFaults(options_.stuckBits, options_.slowBytes);
}

PortBackend& MurSimulation::backend() {
    if (options_.noBoard) return nothing_;
    return board_;
}

bool MurSimulation::saveImage(std::string& error) {
    // The noChip test matters when a path is also given: make did not load that image, so saving
    // would replace it with the contents of an unused chip.
    if (options_.noChip || options_.imagePath.empty()) return true;
    return saveChip20Image(options_.imagePath, chip_, error);
}

std::unique_ptr<Simulation> makeMurSimulation(const SimOptions& options, const Clock& clock,
                                              std::string& error) {
    return MurSimulation::make(options, clock, error);
}

}  // namespace koro::sim
