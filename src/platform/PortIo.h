#pragma once
// The PC's port registers: byte writes and reads by 16-bit port address, each
// dispatched to the backend that serves the parallel port at that base.
#include <array>
#include <atomic>
#include <cstdint>

#include "platform/Clock.h"
#include "platform/RegisterLog.h"

namespace koro {

// One parallel port: offset 0 data (written), 1 status (read), 2 control (written).
class PortBackend {
public:
    virtual ~PortBackend() = default;
    virtual void writeRegister(unsigned offset, std::uint8_t value) = 0;
    virtual std::uint8_t readRegister(unsigned offset) = 0;
};

// Thrown after a register access completes when a stop was requested (signal,
// hang-up): the caller unwinds to the program's end, which leaves the board safe.
struct StopRequested {
    int signal;
};

class PortIo {
public:
    static constexpr unsigned maxPorts = 3;

    PortIo(Clock& clock, RegisterLog* log = nullptr) : clock_(clock), log_(log) {}

    void attach(std::uint16_t base, PortBackend& backend);
    void setLog(RegisterLog* log) { log_ = log; }
    // The flag is set from a signal handler; it is checked after every access.
    void setStopFlag(const std::atomic<int>* flag) { stopFlag_ = flag; }
    // Accesses are no longer interrupted by the stop flag (used while leaving safely).
    void ignoreStop() { stopFlag_ = nullptr; }
    // Throws StopRequested when a stop is pending and no bus operation is under way.
    void checkStop() const;

    // Holds a pending stop while one bus operation (a latch write, a byte read) runs,
    // so that a latch never sees half a strobe sequence; the stop is taken right after.
    class Operation {
    public:
        explicit Operation(PortIo& io) : io_(io) { ++io_.operationDepth_; }
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        ~Operation() {
            if (!done_) --io_.operationDepth_;
        }
        // The operation is complete: take a stop that arrived meanwhile.
        void done() {
            --io_.operationDepth_;
            done_ = true;
            io_.checkStop();
        }

    private:
        PortIo& io_;
        bool done_ = false;
    };

    void out(std::uint16_t port, std::uint8_t value);
    std::uint8_t in(std::uint16_t port);

    // Accesses to an address that no backend serves (a stray write is a fault).
    std::uint64_t strayAccesses() const { return stray_; }
    std::uint64_t accessCount() const { return accesses_; }

private:
    struct Mapping {
        std::uint16_t base = 0;
        PortBackend* backend = nullptr;
    };
    PortBackend* find(std::uint16_t port, unsigned& offset) const;
    void afterAccess(std::uint16_t port, bool isWrite, std::uint8_t value);

    Clock& clock_;
    RegisterLog* log_;
    const std::atomic<int>* stopFlag_ = nullptr;
    int operationDepth_ = 0;
    std::array<Mapping, maxPorts> map_{};
    std::uint64_t stray_ = 0;
    std::uint64_t accesses_ = 0;
};

}  // namespace koro
