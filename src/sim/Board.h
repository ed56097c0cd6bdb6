#pragma once
// The simulated KORO PLUS board behind one parallel port.
//
//   control bit 0 (STROBE), 1 (AUTOFD), 3 (SELECT IN)  latch address
//   control bit 2 (INIT)   rising edge latches the data register into the
//                          addressed latch; on address 0 it selects the nibble
//                          of the read path (0 high, 1 low)
//   status bits 4-7        read path nibble, bit 7 (BUSY) inverted at the connector
//
//   address (bits 3,1,0)   001 latch 1, 101 latch 2, 111 latch 3, 010 latch 4,
//                          110 latch 5, 000 read path
//
// Latch 4 is the board's control latch: bit 3 low drives latch 5 onto the chip's
// data pins, bits 4/5 choose the VPP level, bit 6 low powers the target, bit 7
// chooses VCC. The adapter sees latches 1, 2, 3 and 5 and the board's latch 4.
#include <array>
#include <cstdint>

#include "platform/Clock.h"
#include "platform/PortIo.h"
#include "sim/Violations.h"

namespace koro::sim {

struct BoardPins {
    std::array<std::uint8_t, 6> latch{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // index 1..5
    bool targetEnabled() const { return (latch[4] & 0x40) == 0; }
    bool dataDriveOn() const { return (latch[4] & 0x08) == 0; }
};

// A socket adapter plugged into the board.
class Adapter {
public:
    virtual ~Adapter() = default;
    // After a latch has taken a new value (latch number 1..5).
    virtual void latchWritten(const BoardPins& pins, int latch, std::uint64_t nowNs) = 0;
    // The byte on the adapter's read path.
    virtual std::uint8_t readPath(const BoardPins& pins, std::uint64_t nowNs) = 0;
};

// Presents one fixed byte, whatever the latches hold.
class FixedByteAdapter final : public Adapter {
public:
    explicit FixedByteAdapter(std::uint8_t value) : value_(value) {}
    void latchWritten(const BoardPins&, int, std::uint64_t) override {}
    std::uint8_t readPath(const BoardPins&, std::uint64_t) override { return value_; }

private:
    std::uint8_t value_;
};

class Board final : public PortBackend {
public:
    Board(const Clock& clock, Violations& violations, Adapter* adapter = nullptr)
        : clock_(clock), violations_(violations), adapter_(adapter) {}

    void plug(Adapter* adapter) { adapter_ = adapter; }

    void writeRegister(unsigned offset, std::uint8_t value) override;
    std::uint8_t readRegister(unsigned offset) override;

    const BoardPins& pins() const { return pins_; }
    std::uint8_t latch(int n) const { return pins_.latch[std::size_t(n)]; }
    std::uint64_t latchWrites(int n) const { return latchWrites_[std::size_t(n)]; }
    std::uint8_t dataRegister() const { return data_; }
    std::uint8_t controlRegister() const { return control_; }

private:
    void controlWritten(std::uint8_t value);
    void checkBoardState();

    const Clock& clock_;
    Violations& violations_;
    Adapter* adapter_;
    BoardPins pins_;
    std::array<std::uint64_t, 6> latchWrites_{};
    std::uint8_t data_ = 0;
    std::uint8_t control_ = 0;
};

// No board on the cable: every status line floats high.
class NoBoard final : public PortBackend {
public:
    void writeRegister(unsigned, std::uint8_t) override {}
    std::uint8_t readRegister(unsigned) override { return 0xFF; }
};

}  // namespace koro::sim
