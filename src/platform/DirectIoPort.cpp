#include "platform/DirectIoPort.h"

#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define KORO_HAVE_PORT_IO 1
#endif

namespace koro {
namespace {

// Control bits 4 (interrupt enable) and 5 (data direction) are never set: the
// port raises no interrupts and its data lines always drive.
constexpr std::uint8_t controlWritable = 0x0F;

#ifdef KORO_HAVE_PORT_IO
// Port permissions survive fork and exec; a child of this program (the command
// shell) must not reach the port, so every forked child gives them all up.
// Giving up a permission needs no privilege.
extern "C" void dropPortsInChild() { ioperm(0, 0x10000, 0); }

class SystemIoInstructions final : public IoInstructions {
public:
    int permit(std::uint16_t base, unsigned count) override {
        static std::once_flag childHook;
        std::call_once(childHook, [] { pthread_atfork(nullptr, nullptr, dropPortsInChild); });
        return ioperm(base, count, 1) == 0 ? 0 : errno;
    }
    void out(std::uint16_t port, std::uint8_t value) override { outb(value, port); }
    std::uint8_t in(std::uint16_t port) override { return inb(port); }
};
#else
class SystemIoInstructions final : public IoInstructions {
public:
    int permit(std::uint16_t, unsigned) override { return ENOSYS; }
    void out(std::uint16_t, std::uint8_t) override {}
    std::uint8_t in(std::uint16_t) override { return 0xFF; }
};
#endif

}  // namespace

std::unique_ptr<IoInstructions> makeSystemIoInstructions() {
    return std::make_unique<SystemIoInstructions>();
}

std::unique_ptr<DirectIoPort> DirectIoPort::open(std::uint16_t base,
                                                 std::unique_ptr<IoInstructions> io,
                                                 std::string& why) {
    if (base > 0xFFFD) {
        why = "no such port";
        return nullptr;
    }
    switch (int err = io->permit(base, 3)) {
        case 0:
            return std::make_unique<DirectIoPort>(Key{}, base, std::move(io));
        case EPERM:
            why = "not permitted (direct I/O needs root: run through sudo)";
            break;
        case ENOSYS:
        case EIO:
            why = "direct I/O is not available on this machine";
            break;
        case EINVAL:
            why = "no such port";
            break;
        default:
            why = std::strerror(err);
            break;
    }
    return nullptr;
}

void DirectIoPort::writeRegister(unsigned offset, std::uint8_t value) {
    if (offset == 0) io_->out(base_, value);
    if (offset == 2) io_->out(std::uint16_t(base_ + 2), value & controlWritable);
}

std::uint8_t DirectIoPort::readRegister(unsigned offset) {
    return offset == 1 ? io_->in(std::uint16_t(base_ + 1)) : 0xFF;
}

}  // namespace koro
