#include "platform/PortIo.h"

namespace koro {

void PortIo::attach(std::uint16_t base, PortBackend& backend) {
    for (auto& m : map_) {
        if (m.backend == nullptr || m.base == base) {
            m = Mapping{base, &backend};
            return;
        }
    }
}

PortBackend* PortIo::find(std::uint16_t port, unsigned& offset) const {
    for (const auto& m : map_) {
        if (m.backend != nullptr && m.base != 0 && port >= m.base && port < m.base + 3) {
            offset = unsigned(port - m.base);
            return m.backend;
        }
    }
    return nullptr;
}

void PortIo::afterAccess(std::uint16_t port, bool isWrite, std::uint8_t value) {
    ++accesses_;
    clock_.onBusAccess();
    if (log_ != nullptr) log_->record({clock_.nowNs(), port, isWrite, value});
    if (operationDepth_ == 0) checkStop();
}

void PortIo::checkStop() const {
    if (stopFlag_ == nullptr || operationDepth_ != 0) return;
    int sig = stopFlag_->load(std::memory_order_relaxed);
    if (sig != 0) throw StopRequested{sig};
}

void PortIo::out(std::uint16_t port, std::uint8_t value) {
    unsigned offset = 0;
    if (PortBackend* b = find(port, offset)) {
        b->writeRegister(offset, value);
    } else {
        ++stray_;
    }
    afterAccess(port, true, value);
}

std::uint8_t PortIo::in(std::uint16_t port) {
    unsigned offset = 0;
    std::uint8_t value = 0xFF;
    if (PortBackend* b = find(port, offset)) {
        value = b->readRegister(offset);
    } else {
        ++stray_;
    }
    afterAccess(port, false, value);
    return value;
}

}  // namespace koro
