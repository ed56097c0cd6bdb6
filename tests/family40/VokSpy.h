#pragma once
// A spy between the simulated board and the VOK adapter, for tests that look at what
// the chip sees read by read.
#include <map>

#include "Family40Fixture.h"

namespace koro::test {

// Stands between the board and the VOK adapter. At each code read it notes how many
// progress blocks the screen shows, by the address on the socket; it can also hold
// the data port's bit 7 inverted for the first reads after each data latch write, as
// a chip with a long write cycle answers its polls.
class Spy final : public sim::Adapter {
public:
    explicit Spy(Vok& v) : v_(v), inner_(v.simulation().violations(), v.simulation().chip()) {
        v.rig.board().plug(this);
    }
    ~Spy() override { v_.rig.board().plug(nullptr); }

    void latchWritten(const sim::BoardPins& pins, int latch, std::uint64_t nowNs) override {
        if (latch == 5) readsSinceData = 0;
        inner_.latchWritten(pins, latch, nowNs);
    }
    std::uint8_t readPath(const sim::BoardPins& pins, std::uint64_t nowNs) override {
        std::uint8_t byte = inner_.readPath(pins, nowNs);
        const bool highNibble = (v_.rig.board().controlRegister() & 0x04) == 0;
        const auto socket = sim::vokSocketPins(pins);
        if (highNibble && socket.mode() == sim::Chip40Mode::readCode) {
            blocksAt[socket.address] = v_.blocks();
            ++codeReads;
            if (++readsSinceData <= lateReads) byte ^= 0x80;
        }
        return byte;
    }

    int lateReads = 0;
    int readsSinceData = 0;
    int codeReads = 0;
    std::map<std::uint32_t, int> blocksAt;

private:
    Vok& v_;
    sim::VokAdapter inner_;
};

}  // namespace koro::test
