#include "family20/Driver20.h"

#include "adapter/Bus.h"
#include "shell/Machine.h"

namespace koro {
namespace {

class Family20Driver final : public ChipDriver {
public:
    // Access select is latch 1 bit 1, 1 for off.
    void setAccessSelectOff(Machine& m) override { updateLatch(m, 1, 0xFF, 0x02); }
    bool identifyAdapter(Machine&) override { return false; }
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
    int lockLevels() const override { return 2; }
    void autoProgramLock(Machine&) override {}
};

}  // namespace

std::unique_ptr<ChipDriver> makeFamily20Driver() { return std::make_unique<Family20Driver>(); }

}  // namespace koro
