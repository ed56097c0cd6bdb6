#pragma once
// A real parallel port through Linux ppdev (/dev/parportN). The port is claimed
// for the whole run, set to compatibility mode with the data lines driving, and
// then every register access is one ioctl: data and control writes of the raw
// register value, raw status reads. Nothing is cached, merged or skipped.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/PortIo.h"

namespace koro {

// The system calls the backend makes, so that a test double can stand in for the
// device. Each returns 0 or the errno value of the failure.
class PpdevCalls {
public:
    virtual ~PpdevCalls() = default;
    virtual int open(const std::string& path, int flags, int& fd) = 0;
    virtual int ioctl(int fd, unsigned long request, void* argument) = 0;
    virtual int close(int fd) = 0;
};

// The kernel's calls. A claim that would wait for another holder of the port
// gives up after claimWaitMs and fails with EBUSY.
std::unique_ptr<PpdevCalls> makeSystemPpdevCalls(unsigned claimWaitMs = 1500);

// A register access that the device refused after the port was claimed (the
// port went away, the cable's adapter card was pulled).
struct PortFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class PpdevPort final : public PortBackend {
public:
    // Opens and claims the port; null with "why" on failure ("no such port",
    // "busy (another program holds it)", "not permitted (join the lp group)", ...).
    static std::unique_ptr<PpdevPort> open(std::string_view path, std::unique_ptr<PpdevCalls> calls,
                                           std::string& why);
    ~PpdevPort() override;
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;

    void writeRegister(unsigned offset, std::uint8_t value) override;
    std::uint8_t readRegister(unsigned offset) override;

    // Only open() makes the key: a PpdevPort always holds a claimed port.
    class Key {
        friend class PpdevPort;
        Key() = default;
    };
    PpdevPort(Key, std::string path, std::unique_ptr<PpdevCalls> calls, int fd)
        : path_(std::move(path)), calls_(std::move(calls)), fd_(fd) {}

private:
    void check(int err, const char* what) const;

    std::string path_;
    std::unique_ptr<PpdevCalls> calls_;
    int fd_;
};

// The reason text for an errno value met while opening or claiming a port.
std::string portErrorText(int err);

}  // namespace koro
