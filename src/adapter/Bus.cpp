/*
 * Writes the adapter's latches and reads its bytes through fixed sequences of port writes, each
 * sequence ending with the control register at its idle value. The latches cannot be read back, so
 * the functions that change single bits edit a shadow copy in the machine state and send the whole
 * byte through writeLatch. With no port the sequences are skipped, but the shadow still changes.
 */
#include "adapter/Bus.h"

#include "shell/Machine.h"

namespace koro {
namespace {

bool hasPort(const Machine& m) { return m.state.dataPort != 0; }

// Every register access is followed by the run time's 0 ms delay, which returns at once.
void outData(Machine& m, std::uint8_t v) {
    m.port.out(m.state.dataPort, v);
    m.clock.delayMs(0);
}

void outControl(Machine& m, std::uint8_t v) {
    m.port.out(m.state.controlPort, v);
    m.clock.delayMs(0);
}

// Status bits 4-7 hold the nibble; BUSY (bit 7) reads inverted at the connector.
std::uint8_t statusNibble(Machine& m) {
    // A status of 0x70 gives 0xF0: the low four bits are dropped, then bit 7 is flipped.
    return std::uint8_t((m.port.in(m.state.statusPort) & 0xF0) ^ 0x80);
}

}  // namespace

std::uint8_t idleSelect(const Machine& m) {
    return m.config.family == Family::forty ? controlSelectTable[7] : controlSelectTable[0];
}

void writeLatch(Machine& m, std::uint8_t latch, std::uint8_t value) {
    if (!hasPort(m) || latch < 1 || latch > 5) return;
    PortIo::Operation whole(m.port);
    const std::uint8_t idle = idleSelect(m);
    // Clears the strobe bit but keeps the address: latch 3 goes from 0x0F to 0x0B.
    const std::uint8_t address = controlSelectTable[latch] & 0xFB;
    if (m.config.family == Family::forty) outControl(m, idle);
    outData(m, 0x00);
    outControl(m, idle);
    outControl(m, address);
    // The data must be in place before the strobe rises, and the address stays unchanged until it
    // has dropped again.
    outData(m, value);
    outControl(m, address | 0x04);
    outControl(m, address);
    outControl(m, idle);
    outData(m, 0x00);
    whole.done();
}

std::uint8_t readAdapterByte(Machine& m) {
    if (!hasPort(m)) return 0xFF;
    PortIo::Operation whole(m.port);
    const bool forty = m.config.family == Family::forty;
    outControl(m, readHighSelect);
    std::uint8_t high = statusNibble(m);
    if (forty) m.clock.delayMs(0);
    outControl(m, readLowSelect);
    m.clock.delayUs(settleMicroseconds);
    // Both nibbles arrive in bits 4-7, so the low one moves down: 0xA0 and 0x50 make 0xA5.
    std::uint8_t low = std::uint8_t(statusNibble(m) >> 4);
    if (forty) m.clock.delayMs(0);
    outData(m, 0xFF);
    outControl(m, idleSelect(m));
    whole.done();
    return std::uint8_t(high | low);
}

// The AND comes first, so a bit named in both masks ends up set. The latch number indexes the
// shadow before writeLatch checks its range.
void updateLatch(Machine& m, std::uint8_t latch, std::uint8_t andMask, std::uint8_t orMask) {
    auto& shadow = m.state.latchShadow[latch];
    shadow = std::uint8_t((shadow & andMask) | orMask);
    writeLatch(m, latch, shadow);
}

void enableTarget(Machine& m) { updateLatch(m, 4, 0xBF, 0x00); }
void disableTarget(Machine& m) { updateLatch(m, 4, 0xFF, 0x40); }
void enableDataDrive(Machine& m) { updateLatch(m, 4, 0xF7, 0x00); }
void disableDataDrive(Machine& m) { updateLatch(m, 4, 0xFF, 0x08); }

void selectVccLevel(Machine& m, std::uint8_t volts) {
    if (volts == 5) {
        updateLatch(m, 4, 0x7F, 0x00);
    } else {
        updateLatch(m, 4, 0xFF, 0x80);
    }
}

void selectVppLevel(Machine& m, std::uint8_t volts) {
    // Starts with bits 4 and 5 set; 21 clears bit 5, 25 clears both, and any other value leaves
    // both set.
    std::uint8_t shadow = m.state.latchShadow[4] | 0x30;
    if (volts == 21) shadow &= 0xDF;
    if (volts == 25) shadow &= 0xCF;
    m.state.latchShadow[4] = shadow;
    writeLatch(m, 4, shadow);
}

}  // namespace koro
