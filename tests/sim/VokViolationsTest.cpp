// Pin states the VOK adapter and its chip would not accept are recorded; a plain
// datasheet sequence records none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VokTestBoard.h"

namespace koro::test {
namespace {

// Plays short lists of latch writes, reads and waits on a simulated VOK board and checks what its
// violation log holds afterwards. The table test feeds each list to run() on a fresh board and
// looks for a piece of text, or for an empty log. Two further tests check that a lasting bad state
// is logged once and that normal programming logs nothing.
struct Step {
    int latch;           // 0: read the adapter byte; -1: wait
    std::uint8_t value;  // latch value, or microseconds to wait
};

struct ViolationCase {
    const char* name;
    std::vector<Step> steps;
    const char* expected;  // part of the recorded text; null: nothing recorded
};

void run(VokTestBoard& b, const std::vector<Step>& steps) {
    for (const auto& s : steps) {
        if (s.latch == 0) {
            // The byte is dropped; the read itself is what may be recorded.
            b.read();
        } else if (s.latch < 0) {
            // value is one byte, so a step waits at most 255 microseconds; the table makes 500 out
            // of two steps of 250.
            b.waitUs(s.value);
        } else {
            b.set({{s.latch, s.value}});
        }
    }
}

TEST(VokViolations, EachBadStateIsRecorded) {
    // In latch 1, F7h has VPP off and PROG high, B7h turns VPP on and 37h also pulls PROG low. 77h
    // pulls PROG low without VPP, which in read mode is no violation.
    const ViolationCase cases[] = {
        {"VPP with the socket off", {{4, 0x7F}, {1, 0xB7}}, "not powered"},
        {"socket off under VPP", {{4, 0x3F}, {1, 0xB7}, {4, 0x7F}}, "not powered"},
        {"VPP at 21 V", {{4, 0x1F}, {1, 0xB7}}, "level other than 12 V"},
        {"VCC other than 5 V", {{4, 0xBF}}, "VCC other than 5 V"},
        {"data drive in read code mode",
         {{4, 0x3F}, {1, 0xF7}, {3, 0x00}, {4, 0x37}},
         "chip outputs"},
        {"read mode under data drive",
         {{4, 0x3F}, {1, 0xF7}, {3, 0x40}, {4, 0x37}, {3, 0x00}},
         "chip outputs"},
        {"data drive with the socket off", {{4, 0x77}}, "data drive on while the target is off"},
        {"PROG pulse in read mode with VPP",
         {{4, 0x3F}, {1, 0xF7}, {3, 0x00}, {1, 0xB7}, {1, 0x37}},
         "outside a write mode"},
        {"mode change during a pulse",
         {{4, 0x3F}, {1, 0xF7}, {3, 0x40}, {5, 0x12}, {4, 0x37}, {1, 0xB7}, {1, 0x37}, {3, 0x50}},
         "changed during a PROG pulse"},
        {"address change during a pulse",
         {{4, 0x3F}, {1, 0xF7}, {3, 0x40}, {4, 0x37}, {1, 0xB7}, {1, 0x37}, {2, 0x01}},
         "changed during a PROG pulse"},
        {"chip read under VPP",
         {{4, 0x3F}, {1, 0xF7}, {3, 0x00}, {1, 0xB7}, {0, 0}},
         "read with VPP"},
        {"pulse while the write runs",
         {{4, 0x3F}, {1, 0xF7}, {3, 0x40}, {4, 0x37}, {1, 0xB7}, {1, 0x37}, {1, 0xB7}, {1, 0x37}},
         "write cycle still runs"},
        {"PROG pulse in read mode without VPP",
         {{4, 0x3F}, {1, 0xF7}, {3, 0x00}, {1, 0x77}, {1, 0xF7}},
         nullptr},
        {"pulse after the write cycle",
         {{4, 0x3F},
          {1, 0xF7},
          {3, 0x40},
          {4, 0x37},
          {1, 0xB7},
          {1, 0x37},
          {1, 0xB7},
          {-1, 250},
          {-1, 250},
          {1, 0x37},
          {1, 0xB7},
          {1, 0xF7},
          {4, 0x3F}},
         nullptr},
    };
    for (const auto& c : cases) {
        VokTestBoard b;
        run(b, c.steps);
        // The null check must come first, because find() must not be given a null pointer.
        if (c.expected == nullptr) {
            EXPECT_TRUE(b.violations().empty()) << c.name << ":\n" << b.violations().summary();
        } else {
            // Searches the whole summary, so a case may record other violations besides the one
            // named.
            EXPECT_NE(b.violations().summary().find(c.expected), std::string::npos)
                << c.name << ":\n"
                << b.violations().summary();
        }
    }
}

TEST(VokViolations, ARepeatedBadStateIsRecordedOnce) {
    VokTestBoard b;
    // VPP goes on with the target off. The repeated B7h and the latch 3 write leave that state as
    // it is, so the count stays at 1.
    b.set({{4, 0x7F}, {1, 0xB7}, {1, 0xB7}, {3, 0x00}});
    EXPECT_EQ(b.violations().count(), 1u);
}

TEST(VokViolations, DatasheetProgramAndVerifyRecordsNone) {
    sim::SimOptions o;
    o.vppVolts = 12;
    VokTestBoard b(o);
    for (std::uint16_t a = 0; a < 8; ++a) {
        b.programAt(a, std::uint8_t(a * 3));
        // Lets the write cycle finish; read too early, the byte would show bit 7 inverted.
        b.waitMs(1);
        EXPECT_EQ(b.readAt(a), a * 3);
    }
    // programAt() and readAt() leave VPP off, so the target can be switched off without a
    // violation.
    b.set({{4, 0x7F}});
    EXPECT_TRUE(b.violations().empty()) << b.violations().summary();
}

}  // namespace
}  // namespace koro::test
