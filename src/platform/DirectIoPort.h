#pragma once
// A real parallel port by direct I/O (io:0x378): the port's three addresses are
// opened to this process with ioperm, which needs root; after that the registers
// are reached with plain in/out instructions, one per access.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/PortIo.h"

namespace koro {

// The port instructions, behind an interface so that a test double can stand in.
class IoInstructions {
public:
    virtual ~IoInstructions() = default;
    // Opens count addresses from base to this process; 0 or the errno value.
    virtual int permit(std::uint16_t base, unsigned count) = 0;
    virtual void out(std::uint16_t port, std::uint8_t value) = 0;
    virtual std::uint8_t in(std::uint16_t port) = 0;
};

// The processor's instructions; permit fails with ENOSYS where the machine has no
// I/O port space. Any child forked after a grant loses every port permission, so
// the command shell never inherits access to the port.
std::unique_ptr<IoInstructions> makeSystemIoInstructions();

class DirectIoPort final : public PortBackend {
public:
    // Null with "why" when the permission is refused.
    static std::unique_ptr<DirectIoPort> open(std::uint16_t base,
                                              std::unique_ptr<IoInstructions> io, std::string& why);

    class Key {
        friend class DirectIoPort;
        Key() = default;
    };
    DirectIoPort(Key, std::uint16_t base, std::unique_ptr<IoInstructions> io)
        : base_(base), io_(std::move(io)) {}

    void writeRegister(unsigned offset, std::uint8_t value) override;
    std::uint8_t readRegister(unsigned offset) override;

private:
    std::uint16_t base_;
    std::unique_ptr<IoInstructions> io_;
};

}  // namespace koro
