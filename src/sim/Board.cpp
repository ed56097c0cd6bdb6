/*
 * Plays the board's side of the parallel port. A data write is only held; a control write with a
 * rising strobe copies the held byte into the addressed latch and then tells the adapter. Status
 * reads return half of the adapter's byte. Breaches of the port protocol are recorded as
 * violations and do not stop the run.
 */
#include "sim/Board.h"

#include <string>

namespace koro::sim {
namespace {

constexpr std::uint8_t addressBits = 0x0B;

// Returns 0 both for the read path and for codes without a latch, such as 0x03.
int latchForAddress(std::uint8_t control) {
    switch (control & addressBits) {
        case 0x01:
            return 1;
        case 0x09:
            return 2;
        case 0x0B:
            return 3;
        case 0x02:
            return 4;
        case 0x0A:
            return 5;
        default:
            return 0;
    }
}

std::string hex(std::uint8_t v) {
    static constexpr char d[] = "0123456789ABCDEF";
    return std::string("0x") + d[v >> 4] + d[v & 0xF];
}

}  // namespace

void Board::writeRegister(unsigned offset, std::uint8_t value) {
    if (offset == 0) {
        data_ = value;
    } else if (offset == 2) {
        controlWritten(value);
    } else {
        violations_.record(clock_.nowNs(), "write to the status register");
    }
}

void Board::controlWritten(std::uint8_t value) {
    if ((value & 0xF0) != 0) {
        // Bit 5 would turn the data lines round; bit 4 enables the port's interrupt.
        violations_.record(clock_.nowNs(), "control register bits 4-7 set: " + hex(value));
    }
    // Both comparisons need the previous control value, so they come before control_ is
    // overwritten.
    const bool rising = (control_ & 0x04) == 0 && (value & 0x04) != 0;
    const bool sameAddress = (control_ & addressBits) == (value & addressBits);
    control_ = value;
    if (!rising) return;
    const int n = latchForAddress(value);
    if (n == 0) return;  // read path select or no latch at this address
    // The address must be set by an earlier write: 0x01 then 0x05 loads latch 1, but 0x00 then
    // 0x05 loads nothing.
    if (!sameAddress) {
        violations_.record(clock_.nowNs(), "strobe rose together with a change of latch address");
        return;
    }
    pins_.latch[std::size_t(n)] = data_;
    ++latchWrites_[std::size_t(n)];
    if (n == 4) checkBoardState();
    if (adapter_ != nullptr) adapter_->latchWritten(pins_, n, clock_.nowNs());
}

void Board::checkBoardState() {
    if (pins_.dataDriveOn() && !pins_.targetEnabled()) {
        violations_.record(clock_.nowNs(), "data drive on while the target is off");
    }
}

std::uint8_t Board::readRegister(unsigned offset) {
    if (offset != 1) {
        violations_.record(clock_.nowNs(), "read of a write-only register");
        return 0xFF;
    }
    std::uint8_t nibble = 0x0F;
    if ((control_ & addressBits) == 0) {
        // The adapter is asked on each status read, so the two halves of a byte are sampled at
        // different times.
        std::uint8_t byte = adapter_ != nullptr ? adapter_->readPath(pins_, clock_.nowNs()) : 0xFF;
        nibble = (control_ & 0x04) != 0 ? std::uint8_t(byte & 0x0F) : std::uint8_t(byte >> 4);
    }
    // For byte 0xA5 the high half gives 0xA0, then 0x20 with bit 7 inverted, and returns 0x27; the
    // low half returns 0xD7.
    return std::uint8_t(((nibble << 4) ^ 0x80) | 0x07);
}

}  // namespace koro::sim
