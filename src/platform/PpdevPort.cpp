#include "platform/PpdevPort.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace koro {
namespace {

// Control bits 4 (interrupt enable) and 5 (data direction) are never set: the
// port raises no interrupts and its data lines always drive.
constexpr std::uint8_t controlWritable = 0x0F;

extern "C" void onClaimTimer(int) {}

std::uint64_t monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1'000'000u;
}

class SystemPpdevCalls final : public PpdevCalls {
public:
    explicit SystemPpdevCalls(unsigned claimWaitMs) : claimWaitMs_(claimWaitMs) {}

    int open(const std::string& path, int flags, int& fd) override {
        fd = ::open(path.c_str(), flags);
        return fd < 0 ? errno : 0;
    }

    int ioctl(int fd, unsigned long request, void* argument) override {
        if (request == PPCLAIM) return claim(fd);
        return ::ioctl(fd, request, argument) == 0 ? 0 : errno;
    }

    int close(int fd) override { return ::close(fd) == 0 ? 0 : errno; }

private:
    // PPCLAIM sleeps while another program holds the port. A repeating timer
    // interrupts the sleep (the claim gives EINTR, never restarted) so that the
    // wait is bounded; the repetition covers a tick that fires before the sleep.
    int claim(int fd) {
        struct sigaction tick {
        }, previous{};
        tick.sa_handler = onClaimTimer;
        sigemptyset(&tick.sa_mask);
        sigaction(SIGALRM, &tick, &previous);
        itimerval every100ms{{0, 100'000}, {0, 100'000}}, off{}, previousTimer{};
        setitimer(ITIMER_REAL, &every100ms, &previousTimer);
        const std::uint64_t deadline = monotonicMs() + claimWaitMs_;
        int err = 0;
        while (true) {
            if (::ioctl(fd, PPCLAIM) == 0) {
                err = 0;
                break;
            }
            err = errno;
            if (err != EINTR) break;
            if (monotonicMs() >= deadline) {
                err = EBUSY;
                break;
            }
        }
        setitimer(ITIMER_REAL, &off, nullptr);
        sigaction(SIGALRM, &previous, nullptr);
        return err;
    }

    unsigned claimWaitMs_;
};

}  // namespace

std::unique_ptr<PpdevCalls> makeSystemPpdevCalls(unsigned claimWaitMs) {
    return std::make_unique<SystemPpdevCalls>(claimWaitMs);
}

std::string portErrorText(int err) {
    switch (err) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return "no such port";
        case EBUSY:
            return "busy (another program holds it)";
        case EACCES:
        case EPERM:
            return "not permitted (join the lp group)";
        case ENOTTY:
        case EINVAL:
            return "not a parallel port (ppdev) device";
        default:
            return std::strerror(err);
    }
}

std::unique_ptr<PpdevPort> PpdevPort::open(std::string_view pathView,
                                           std::unique_ptr<PpdevCalls> calls, std::string& why) {
    const std::string path(pathView);
    // The descriptor is close-on-exec: the command shell's child never holds the port.
    const int flags = O_RDWR | O_CLOEXEC;
    int fd = -1;
    if (int err = calls->open(path, flags, fd); err != 0) {
        why = portErrorText(err);
        return nullptr;
    }
    int err = calls->ioctl(fd, PPEXCL, nullptr);
    if (err == 0) {
        err = calls->ioctl(fd, PPCLAIM, nullptr);
        if (err == ENXIO) {
            // The exclusive claim was refused because another driver (the lp
            // printer driver, as a rule) is registered on the port: claim it
            // shared, which holds it for as long as this program runs.
            calls->close(fd);
            if (int reopen = calls->open(path, flags, fd); reopen != 0) {
                why = portErrorText(reopen);
                return nullptr;
            }
            err = calls->ioctl(fd, PPCLAIM, nullptr);
            if (err == ENXIO) err = EBUSY;
        }
    }
    if (err != 0) {
        calls->close(fd);
        why = portErrorText(err);
        return nullptr;
    }
    int mode = IEEE1284_MODE_COMPAT;
    int forward = 0;
    err = calls->ioctl(fd, PPSETMODE, &mode);
    if (err == 0) err = calls->ioctl(fd, PPDATADIR, &forward);
    if (err != 0) {
        calls->ioctl(fd, PPRELEASE, nullptr);
        calls->close(fd);
        why = std::string("cannot set compatibility mode: ") + std::strerror(err);
        return nullptr;
    }
    return std::make_unique<PpdevPort>(Key{}, path, std::move(calls), fd);
}

PpdevPort::~PpdevPort() {
    calls_->ioctl(fd_, PPRELEASE, nullptr);
    calls_->close(fd_);
}

void PpdevPort::check(int err, const char* what) const {
    if (err != 0) throw PortFailure(path_ + ": " + what + " failed: " + std::strerror(err));
}

void PpdevPort::writeRegister(unsigned offset, std::uint8_t value) {
    if (offset == 0) {
        check(calls_->ioctl(fd_, PPWDATA, &value), "data write");
    } else if (offset == 2) {
        // The raw register value: the kernel's PC-style port writes it as the
        // register holds it, and the lines inverted at the connector stay the
        // port's own business.
        std::uint8_t control = value & controlWritable;
        check(calls_->ioctl(fd_, PPWCONTROL, &control), "control write");
    }
}

std::uint8_t PpdevPort::readRegister(unsigned offset) {
    std::uint8_t value = 0xFF;
    if (offset == 1) check(calls_->ioctl(fd_, PPRSTATUS, &value), "status read");
    return value;
}

}  // namespace koro
