#include "family40/Driver40.h"

#include "adapter/Bus.h"
#include "shell/Machine.h"

namespace koro {
namespace {

class Family40Driver final : public ChipDriver {
public:
    // Access select is latch 3 bit 5, 1 for off.
    void setAccessSelectOff(Machine& m) override { updateLatch(m, 3, 0xFF, 0x20); }
    bool identifyAdapter(Machine&) override { return true; }
    void readRange(Machine&, std::int32_t, std::int32_t, std::int32_t) override {}
    std::int32_t compareRange(Machine& m, std::int32_t, std::int32_t, std::int32_t) override {
        return m.noResult();
    }
    bool blankCheck(Machine& m, std::int32_t& address, std::int32_t) override {
        address = m.noResult();
        return true;
    }
    std::int32_t programRange(Machine& m, std::int32_t, std::int32_t, std::int32_t) override {
        return m.noResult();
    }
    void eraseChip(Machine&) override {}
    void lock(Machine&, int) override {}
    int lockLevels() const override { return 3; }
    void autoProgramLock(Machine&) override {}
};

}  // namespace

std::unique_ptr<ChipDriver> makeFamily40Driver() { return std::make_unique<Family40Driver>(); }

}  // namespace koro
