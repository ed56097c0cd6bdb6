/*
 * Checks the ppdev backend call by call against a fake device: how the port is opened, claimed and
 * released, which ioctl each register access becomes, and what is reported when a call fails. Most
 * tests open through openFake, drop the claim sequence from the front of the record and compare
 * the rest. The last two attach the port to a rig and compare its ioctls with the register log, so
 * an access that is merged, dropped or reordered on the way to the device shows up as a
 * difference.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "adapter/Bus.h"
#include "platform/PpdevFake.h"
#include "platform/PpdevPort.h"
#include "support/Rig.h"

namespace koro::test {
namespace {

using Calls = std::vector<std::string>;

// What a successful exclusive open logs; its size is also the offset at which a test's own
// accesses begin. PPSETMODE 256 is IEEE1284_MODE_COMPAT, and PPDATADIR 0 makes the host drive the
// data lines.
const Calls claimSequence{
    "open /dev/parport0 O_RDWR|O_CLOEXEC", "PPEXCL", "PPCLAIM", "PPSETMODE 256", "PPDATADIR 0",
};

struct Opened {
    std::shared_ptr<PpdevRecord> record = std::make_shared<PpdevRecord>();
    std::unique_ptr<PpdevPort> port;
    std::string why;
};

Opened openFake(std::map<std::pair<std::string, int>, int> failures = {}) {
    Opened o;
    o.record->failures = std::move(failures);
    o.port = PpdevPort::open("/dev/parport0", std::make_unique<FakePpdev>(o.record), o.why);
    return o;
}

// Copies the calls from index from to the end; from must not exceed the size, or the range is
// invalid.
Calls after(const Calls& all, std::size_t from) {
    return Calls(all.begin() + std::ptrdiff_t(from), all.end());
}

TEST(PpdevPort, ClaimsExclusivelyInCompatibilityModeDrivingAndReleasesAtTheEnd) {
    Opened o = openFake();
    ASSERT_TRUE(o.port) << o.why;
    EXPECT_EQ(o.record->calls, claimSequence);
    EXPECT_EQ(IEEE1284_MODE_COMPAT, 256);
    // Destroying the port is what releases it. The release has to come before the close, while the
    // descriptor is still valid.
    o.port.reset();
    EXPECT_EQ(after(o.record->calls, claimSequence.size()), (Calls{"PPRELEASE", "close"}));
    EXPECT_EQ(o.record->openFds, 0);
}

TEST(PpdevPort, EachAccessIsOneIoctlOfTheRawValue) {
    Opened o = openFake();
    ASSERT_TRUE(o.port);
    o.record->status = {0x00, 0xFF, 0x87};
    o.port->writeRegister(0, 0x5A);
    o.port->writeRegister(0, 0x5A);  // a repeated value is written again, never merged
    o.port->writeRegister(2, 0x0B);
    o.port->writeRegister(2, 0x00);
    EXPECT_EQ(o.port->readRegister(1), 0x00);
    EXPECT_EQ(o.port->readRegister(1), 0xFF);
    EXPECT_EQ(o.port->readRegister(1), 0x87);  // BUSY as the register holds it: no inversion here
    // Control bits 4-7 never reach the port: no interrupts, data lines never turned around.
    o.port->writeRegister(2, 0xF6);
    // The last write, 0xF6, arrives as 0x06: only its low four bits are kept.
    EXPECT_EQ(after(o.record->calls, claimSequence.size()),
              (Calls{"PPWDATA 0x5A", "PPWDATA 0x5A", "PPWCONTROL 0x0B", "PPWCONTROL 0x00",
                     "PPRSTATUS 0x00", "PPRSTATUS 0xFF", "PPRSTATUS 0x87", "PPWCONTROL 0x06"}));
}

TEST(PpdevPort, OpenFailuresSayWhyAndLeaveNothingOpen) {
    struct Case {
        std::string call;
        int occurrence;
        int err;
        std::string why;
        Calls calls;
    };
    // The expected cleanup depends on how far the open got: a failed open leaves nothing to close,
    // a failure up to the claim needs only the close, and one after the claim needs PPRELEASE
    // first.
    const std::vector<Case> cases{
        {"open", 1, ENOENT, "no such port", {"open /dev/parport0 O_RDWR|O_CLOEXEC"}},
        {"open",
         1,
         EACCES,
         "not permitted (join the lp group)",
         {"open /dev/parport0 O_RDWR|O_CLOEXEC"}},
        {"open", 1, ENXIO, "no such port", {"open /dev/parport0 O_RDWR|O_CLOEXEC"}},
        {"PPEXCL",
         1,
         ENOTTY,
         "not a parallel port (ppdev) device",
         {"open /dev/parport0 O_RDWR|O_CLOEXEC", "PPEXCL", "close"}},
        {"PPCLAIM",
         1,
         EBUSY,
         "busy (another program holds it)",
         {"open /dev/parport0 O_RDWR|O_CLOEXEC", "PPEXCL", "PPCLAIM", "close"}},
        // The exclusive claim refused, the shared claim too: another program holds it exclusively.
        {"PPCLAIM",
         2,
         ENXIO,
         "busy (another program holds it)",
         {"open /dev/parport0 O_RDWR|O_CLOEXEC", "PPEXCL", "PPCLAIM", "close",
          "open /dev/parport0 O_RDWR|O_CLOEXEC", "PPCLAIM", "close"}},
        {"PPSETMODE",
         1,
         EINVAL,
         "cannot set compatibility mode: Invalid argument",
         {"open /dev/parport0 O_RDWR|O_CLOEXEC", "PPEXCL", "PPCLAIM", "PPSETMODE 256", "PPRELEASE",
          "close"}},
        {"PPDATADIR",
         1,
         EIO,
         "cannot set compatibility mode: Input/output error",
         {"open /dev/parport0 O_RDWR|O_CLOEXEC", "PPEXCL", "PPCLAIM", "PPSETMODE 256",
          "PPDATADIR 0", "PPRELEASE", "close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call + " #" + std::to_string(c.occurrence) + " errno " +
                     std::to_string(c.err));
        // Keys are call name and occurrence, the value is the errno returned; calls not listed
        // succeed.
        std::map<std::pair<std::string, int>, int> failures{{{c.call, c.occurrence}, c.err}};
        // The second-claim case needs the first claim refused as exclusive.
        if (c.occurrence == 2) failures[{"PPCLAIM", 1}] = ENXIO;
        Opened o = openFake(failures);
        EXPECT_FALSE(o.port);
        EXPECT_EQ(o.why, c.why);
        EXPECT_EQ(o.record->calls, c.calls);
        EXPECT_EQ(o.record->openFds, 0);
    }
}

TEST(PpdevPort, ExclusiveClaimRefusedByAnotherDriverFallsBackToASharedClaim) {
    // PPEXCL marks the open descriptor, so a shared claim needs a new one: the port closes, opens
    // again and claims without PPEXCL. Only the first PPCLAIM fails here, so the second goes
    // through and the set-up carries on as usual.
    Opened o = openFake({{{"PPCLAIM", 1}, ENXIO}});
    ASSERT_TRUE(o.port) << o.why;
    EXPECT_EQ(o.record->calls, (Calls{"open /dev/parport0 O_RDWR|O_CLOEXEC", "PPEXCL", "PPCLAIM",
                                      "close", "open /dev/parport0 O_RDWR|O_CLOEXEC", "PPCLAIM",
                                      "PPSETMODE 256", "PPDATADIR 0"}));
}

TEST(PpdevPort, AFailedAccessThrowsNamingThePort) {
    // The first data write succeeds and the second fails with EIO; the status read fails at its
    // first try.
    Opened o = openFake({{{"PPWDATA", 2}, EIO}, {{"PPRSTATUS", 1}, ENODEV}});
    ASSERT_TRUE(o.port);
    o.port->writeRegister(0, 1);
    try {
        o.port->writeRegister(0, 2);
        FAIL() << "no failure";
    } catch (const PortFailure& f) {
        EXPECT_STREQ(f.what(), "/dev/parport0: data write failed: Input/output error");
    }
    EXPECT_THROW(o.port->readRegister(1), PortFailure);
}

// The ioctls of a run, as the register accesses PortIo logged them.
Calls expectedIoctls(const RegisterLog& log, std::size_t from = 0) {
    Calls calls;
    for (std::size_t i = from; i < log.accesses().size(); ++i) {
        const auto& a = log.accesses()[i];
        // Offsets count from 0x378, so 0x378 gives 0 and 0x37A gives 2. A write at an offset other
        // than 0 is taken as a control write.
        const unsigned offset = a.port - 0x378u;
        if (!a.isWrite)
            calls.push_back("PPRSTATUS " + FakePpdev::hex(a.value));
        else
            calls.push_back((offset == 0 ? "PPWDATA " : "PPWCONTROL ") + FakePpdev::hex(a.value));
    }
    return calls;
}

TEST(PpdevPort, AWholeVokRunReachesThePortAccessForAccess) {
    RigOptions options;
    options.lpt = {"sim", "none", "none"};
    Rig rig(vokConfig(), options);
    Opened o = openFake();
    ASSERT_TRUE(o.port);
    // Attached before the run starts, so the register log and the ioctls begin with the same
    // access and can be compared from index 0.
    rig.port.attach(0x378, *o.port);
    rig.keys.extended(key::left).press(key::enter);  // Quit
    EXPECT_EQ(rig.run(), 0);
    const Calls ioctls = after(o.record->calls, claimSequence.size());
    // Keeps the comparison below from passing on two empty lists, and makes sure there are nine
    // entries to slice off.
    ASSERT_GT(ioctls.size(), 40u);
    EXPECT_EQ(ioctls, expectedIoctls(rig.log));
    // The run opens with writeLatch(1, 0xF7): nine register writes.
    EXPECT_EQ(Calls(ioctls.begin(), ioctls.begin() + 9),
              (Calls{"PPWCONTROL 0x00", "PPWDATA 0x00", "PPWCONTROL 0x00", "PPWCONTROL 0x01",
                     "PPWDATA 0xF7", "PPWCONTROL 0x05", "PPWCONTROL 0x01", "PPWCONTROL 0x00",
                     "PPWDATA 0x00"}));
}

TEST(PpdevPort, MurLatchWriteAndByteReadOnTheDevice) {
    Rig rig(murConfig());
    // The start-up traffic goes by before the fake device is attached, so the device sees only the
    // latch write and the byte read made below.
    ASSERT_TRUE(rig.runUntilKeysRunOut());
    Opened o = openFake();
    ASSERT_TRUE(o.port);
    rig.port.attach(0x378, *o.port);
    // The log already holds the start-up accesses; this index marks where those sent to the device
    // begin.
    const std::size_t logged = rig.log.accesses().size();
    writeLatch(rig.machine(), 3, 0x5A);
    // One byte takes two status reads, with control bit 2 low and then high. With bit 7 inverted,
    // the upper four bits of 0x70 become F and those of 0x80 become 0, giving 0xF0.
    o.record->status = {0x70, 0x80};
    EXPECT_EQ(readAdapterByte(rig.machine()), 0xF0);
    const Calls ioctls = after(o.record->calls, claimSequence.size());
    EXPECT_EQ(ioctls, (Calls{"PPWDATA 0x00", "PPWCONTROL 0x03", "PPWCONTROL 0x0B", "PPWDATA 0x5A",
                             "PPWCONTROL 0x0F", "PPWCONTROL 0x0B", "PPWCONTROL 0x03",
                             "PPWDATA 0x00", "PPWCONTROL 0x00", "PPRSTATUS 0x70", "PPWCONTROL 0x04",
                             "PPRSTATUS 0x80", "PPWDATA 0xFF", "PPWCONTROL 0x03"}));
    EXPECT_EQ(ioctls, expectedIoctls(rig.log, logged));
}

}  // namespace
}  // namespace koro::test
