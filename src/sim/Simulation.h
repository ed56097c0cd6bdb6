#pragma once
// One simulated board on one LPT: the board, its adapter and chip, chosen by the
// platform options.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/PortIo.h"
#include "sim/Board.h"
#include "sim/Violations.h"

namespace koro::sim {

enum class AdapterKind { vok, mur };

struct StuckBit {
    std::uint32_t address;
    int bit;  // this bit of the byte at address never programs to 0
};

struct SlowByte {
    std::uint32_t address;
    int pulses;  // programming pulses this byte needs before it holds
};

struct SimOptions {
    std::string chip;        // chip type name; empty: the program's first type
    std::string imagePath;   // raw chip image kept across runs; empty: none
    int vppVolts = 5;        // signature of a 40-pin chip: 5 V or 12 V part
    std::string adapterId;   // MUR identification; empty: the expected one
    bool noAdapter = false;  // board without an adapter
    bool noChip = false;     // empty socket
    bool noBoard = false;    // nothing on the cable
    std::vector<StuckBit> stuckBits;
    std::vector<SlowByte> slowBytes;
};

class Simulation {
public:
    virtual ~Simulation() = default;
    virtual PortBackend& backend() = 0;
    virtual Violations& violations() = 0;
    // The board, or null when the option says there is none.
    virtual Board* board() = 0;
    // Writes the chip image file, if one was named. Returns false with a reason.
    virtual bool saveImage(std::string& error) = 0;
};

// Builds the simulation for the program's adapter kind; null with error on a bad option.
std::unique_ptr<Simulation> makeSimulation(AdapterKind kind, const SimOptions& options,
                                           const Clock& clock, std::string& error);

}  // namespace koro::sim
