/*
 * Turns each driver call into a line of text such as PPWDATA 0x5A, so a test can compare a port's
 * whole traffic with an expected list. The record is shared between the test and the fake, so the
 * release and close made as the port goes away can still be read. Errors are returned as errno
 * values, chosen by call name and occurrence; a call without an entry succeeds.
 */
#pragma once
// A stand-in for the kernel's ppdev device: records every call in order, answers
// status reads from a queue, and fails the calls it is told to.
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/PpdevPort.h"

namespace koro::test {

struct PpdevRecord {
    std::vector<std::string> calls;
    std::deque<std::uint8_t> status;  // values PPRSTATUS gives, then 0x7F for ever
    // "open", "PPCLAIM", ... with a 1-based occurrence: {"PPCLAIM", 1} fails the first claim.
    std::map<std::pair<std::string, int>, int> failures;
    std::map<std::string, int> seen;
    // Rises on a successful open and falls on close, so 0 at the end means no descriptor was left
    // open.
    int openFds = 0;
};

class FakePpdev final : public PpdevCalls {
public:
    explicit FakePpdev(std::shared_ptr<PpdevRecord> record) : r_(std::move(record)) {}

    int open(const std::string& path, int flags, int& fd) override {
        std::string f = (flags & O_ACCMODE) == O_RDWR ? "O_RDWR" : "other";
        if (flags & O_CLOEXEC) f += "|O_CLOEXEC";
        if ((flags & ~(O_ACCMODE | O_CLOEXEC)) != 0) f += "|more";
        r_->calls.push_back("open " + path + " " + f);
        // The call is already logged here, so a refused open shows up in the record, but fd and
        // openFds stay as they were.
        if (int err = failure("open")) return err;
        fd = 7;
        ++r_->openFds;
        return 0;
    }

    int ioctl(int fd, unsigned long request, void* arg) override {
        // Called only for requests that carry a byte; others, such as PPCLAIM, have no argument to
        // read through.
        auto byte = [&] { return hex(*static_cast<std::uint8_t*>(arg)); };
        std::string call;
        if (fd != 7) call = "bad fd ";
        switch (request) {
            case PPEXCL:
                call += "PPEXCL";
                break;
            case PPCLAIM:
                call += "PPCLAIM";
                break;
            case PPRELEASE:
                call += "PPRELEASE";
                break;
            case PPSETMODE:
                call += "PPSETMODE " + std::to_string(*static_cast<int*>(arg));
                break;
            case PPDATADIR:
                call += "PPDATADIR " + std::to_string(*static_cast<int*>(arg));
                break;
            case PPWDATA:
                call += "PPWDATA " + byte();
                break;
            case PPWCONTROL:
                call += "PPWCONTROL " + byte();
                break;
            case PPRSTATUS: {
                std::uint8_t v = 0x7F;
                if (!r_->status.empty()) {
                    v = r_->status.front();
                    r_->status.pop_front();
                }
                *static_cast<std::uint8_t*>(arg) = v;
                call += "PPRSTATUS " + hex(v);
                break;
            }
            default:
                call += "ioctl " + std::to_string(request);
                break;
        }
        r_->calls.push_back(call);
        // The key is the text before the first space, so PPWDATA 0x5A and PPWDATA 0x01 both count
        // as PPWDATA, and an entry for occurrence 2 hits the second data write whatever its value.
        return failure(call.substr(0, call.find(' ')));
    }

    int close(int fd) override {
        r_->calls.push_back(fd == 7 ? "close" : "close bad fd");
        --r_->openFds;
        return 0;
    }

    static std::string hex(unsigned v) {
        char s[8];
        std::snprintf(s, sizeof s, "0x%02X", v);
        return s;
    }

private:
    int failure(const std::string& name) {
        // Counting comes before the lookup, so the first call is number 1; successful calls count
        // too, and the count runs on across a reopen.
        const int n = ++r_->seen[name];
        auto it = r_->failures.find({name, n});
        return it == r_->failures.end() ? 0 : it->second;
    }

    std::shared_ptr<PpdevRecord> r_;
};

}  // namespace koro::test
