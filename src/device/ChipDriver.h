#pragma once
// The chip routines of one family, as the device dialogs call them. Addresses and
// buffer indices arrive already checked against the chip and the buffer; results
// that carry an address are deviceLimit + 1 when there is nothing to report.
#include <array>
#include <cstdint>

namespace koro {

struct Machine;

class ChipDriver {
public:
    virtual ~ChipDriver() = default;
    // The driver's part of resetLatches: the socket's access select off.
    virtual void setAccessSelectOff(Machine& m) = 0;
    // Start-up probe of the adapter on the current port; true when it answers.
    virtual bool identifyAdapter(Machine& m) = 0;
    virtual void readRange(Machine& m, std::int32_t first, std::int32_t last,
                           std::int32_t bufferIndex) = 0;
    virtual std::int32_t compareRange(Machine& m, std::int32_t first, std::int32_t last,
                                      std::int32_t bufferIndex) = 0;
    // Checks the whole chip; address is left one past the first non-blank byte,
    // or at deviceLimit + 1. first/last only size the progress bar.
    virtual bool blankCheck(Machine& m, std::int32_t& address, std::int32_t last) = 0;
    virtual std::int32_t programRange(Machine& m, std::int32_t first, std::int32_t last,
                                      std::int32_t bufferIndex) = 0;
    virtual void eraseChip(Machine& m) = 0;
    // Lock level as the Lock dialog offers it: 1..lockLevels().
    virtual void lock(Machine& m, int level) = 0;
    virtual int lockLevels() const = 0;
    // The lock step that ends a good Auto Program run.
    virtual void autoProgramLock(Machine& m) = 0;
    // The chip's signature bytes (30h, 31h, 32h); false for a family whose routines
    // have no signature read.
    virtual bool readSignatureBytes(Machine&, std::array<std::uint8_t, 3>&) { return false; }
};

}  // namespace koro
