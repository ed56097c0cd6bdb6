/*
 * Runs the direct I/O backend against a fake set of port instructions that writes its calls as
 * text into a trace. The fake is handed over to the port, so the trace lives in the test, which
 * compares its lines with the exact accesses expected. Other tests check the reason given for a
 * refused permit and the parsing of backend names.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/DirectIoPort.h"
#include "platform/RealPort.h"

namespace koro::test {
namespace {

struct IoTrace {
    std::vector<std::string> calls;
    int permitError = 0;
    std::uint8_t status = 0x5F;
};

class FakeIo final : public IoInstructions {
public:
    explicit FakeIo(IoTrace& t) : t_(t) {}
    int permit(std::uint16_t base, unsigned count) override {
        t_.calls.push_back("permit " + std::to_string(base) + "+" + std::to_string(count));
        return t_.permitError;
    }
    void out(std::uint16_t port, std::uint8_t value) override {
        t_.calls.push_back("out " + std::to_string(port) + " " + std::to_string(value));
    }
    std::uint8_t in(std::uint16_t port) override {
        t_.calls.push_back("in " + std::to_string(port));
        return t_.status;
    }

private:
    IoTrace& t_;
};

TEST(DirectIoPort, TakesThreeAddressesAndReachesEachRegisterOncePerAccess) {
    IoTrace t;
    std::string why;
    auto port = DirectIoPort::open(0x278, std::make_unique<FakeIo>(t), why);
    ASSERT_TRUE(port) << why;
    port->writeRegister(0, 0xA5);
    port->writeRegister(2, 0x0D);
    // 0x3D is 0011 1101; with bits 4 and 5 cleared it is 0x0D, so the trace shows 13 a second
    // time.
    port->writeRegister(2, 0x3D);  // interrupt enable and direction bits never reach the port
    EXPECT_EQ(port->readRegister(1), 0x5F);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"permit 632+3", "out 632 165", "out 634 13",
                                                 "out 634 13", "in 633"}));
}

TEST(DirectIoPort, RefusalsSayWhy) {
    const std::vector<std::pair<int, std::string>> cases{
        {EPERM, "not permitted (direct I/O needs root: run through sudo)"},
        {ENOSYS, "direct I/O is not available on this machine"},
        {EINVAL, "no such port"},
    };
    for (const auto& [err, text] : cases) {
        IoTrace t;
        // permit hands back the errno value as its result; each of these makes open return null
        // and fill in the reason.
        t.permitError = err;
        std::string why;
        EXPECT_FALSE(DirectIoPort::open(0x378, std::make_unique<FakeIo>(t), why));
        EXPECT_EQ(why, text);
    }
}

TEST(DirectIoPort, BackendNamesAndAddresses) {
    EXPECT_EQ(directIoBase("io:0x378"), 0x378);
    EXPECT_EQ(directIoBase("io:0X3bc"), 0x3BC);
    EXPECT_EQ(directIoBase("io:888"), 888);
    // 0 means no usable address. 0x10000 does not fit in 16 bits, and three registers from 0xFFFE
    // would reach 0x10000.
    for (const char* bad :
         {"io:", "io:0x", "io:0x378z", "io:0x10000", "io:0xFFFE", "/dev/parport0", "sim"}) {
        EXPECT_EQ(directIoBase(bad), 0) << bad;
    }
    EXPECT_TRUE(isRealPortSpec("/dev/parport0"));
    EXPECT_TRUE(isRealPortSpec("io:0x378"));
    EXPECT_FALSE(isRealPortSpec("sim"));
    EXPECT_FALSE(isRealPortSpec("none"));
}

}  // namespace
}  // namespace koro::test
