/*
 * Simulates a flash chip in memory so that tests can check both what a dialog asked for and what
 * it did to the chip. Range operations log their call first, then walk the addresses between the
 * chip image and the machine's buffer, noting indices or addresses out of range and stepping a
 * progress bar on the console. Tests set the image and switches before the run and read the log,
 * image and screen afterwards. Adapter probes and setAccessSelectOff are not logged.
 */
#pragma once
// A chip driver test double: it holds a chip image, records every call with its
// arguments, can refuse to program one address, and draws the progress blocks a
// real driver draws, capped at the number its row holds.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/ChipDriver.h"
#include "shell/Machine.h"

namespace koro::test {

struct DriverCall {
    std::string name;
    // Arguments a call does not have stay 0 and still take part in the comparison, so {"lock", 2}
    // matches only a lock call with level 2.
    std::int32_t a = 0, b = 0, c = 0;
    bool operator==(const DriverCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const DriverCall& call) {
    return os << call.name << "(" << call.a << ", " << call.b << ", " << call.c << ")";
}

class FakeChipDriver final : public ChipDriver {
public:
    static constexpr std::uint8_t block = 178;

    // FF is the erased state. The image may be larger than the device, whose end is
    // m.state.deviceLimit.
    std::vector<std::uint8_t> chip = std::vector<std::uint8_t>(0x8000, 0xFF);
    std::vector<DriverCall> calls;
    std::optional<std::int32_t> failAt;    // programRange cannot program this address
    std::optional<std::int32_t> silentAt;  // programRange skips it yet reports success
    int levels = 3;
    bool adapterAnswers = true;
    // Indices the dialogs made the driver touch outside the buffer, or addresses
    // outside the chip: a dialog that lets this happen has no sound range check.
    std::vector<std::int32_t> outOfBounds;

    void setAccessSelectOff(Machine&) override {}
    bool identifyAdapter(Machine&) override { return adapterAnswers; }

    void readRange(Machine& m, std::int32_t first, std::int32_t last, std::int32_t index) override {
        calls.push_back({"readRange", first, last, index});
        Bar bar(m, 15, count(first, last), true);
        for (std::int32_t a = first; a <= last; ++a, ++index) {
            if (!m.buffer.set(index, byteAt(m, a))) outOfBounds.push_back(index);
            bar.step();
        }
        bar.finish();
    }

    std::int32_t compareRange(Machine& m, std::int32_t first, std::int32_t last,
                              std::int32_t index) override {
        calls.push_back({"compareRange", first, last, index});
        Bar bar(m, 15, count(first, last), true);
        // noResult() stands for "all equal"; otherwise the first differing address is returned.
        // The bar is filled in both cases.
        std::int32_t result = m.noResult();
        for (std::int32_t a = first; a <= last; ++a, ++index) {
            if (!m.buffer.contains(index)) outOfBounds.push_back(index);
            bar.step();
            if (byteAt(m, a) != m.buffer.get(index)) {
                result = a;
                break;
            }
        }
        bar.finish();
        return result;
    }

    bool blankCheck(Machine& m, std::int32_t& address, std::int32_t last) override {
        calls.push_back({"blankCheck", address, last, 0});
        Bar bar(m, 16, count(address, last), true);
        bool blank = true;
        // The scan covers 0..deviceLimit; the arguments serve only the log and the bar's scale.
        // The increment runs before `blank` is tested, so address ends one past the bad byte: a
        // fault at 0x123 leaves 0x124. A blank chip leaves deviceLimit + 1.
        for (address = 0; address <= m.state.deviceLimit && blank; ++address) {
            if (byteAt(m, address) != 0xFF) {
                blank = false;
            } else {
                bar.step();
            }
        }
        bar.finish();
        return blank;
    }

    std::int32_t programRange(Machine& m, std::int32_t first, std::int32_t last,
                              std::int32_t index) override {
        calls.push_back({"programRange", first, last, index});
        Console& c = m.console;
        c.textBackground(7);
        c.gotoXY(15, c.whereY());
        c.textColor(14);
        Bar bar(m, 16, count(first, last), false);
        std::int32_t result = m.noResult();
        for (std::int32_t a = first; a <= last; ++a, ++index) {
            if (!m.buffer.contains(index)) outOfBounds.push_back(index);
            const std::uint8_t d = m.buffer.get(index);
            // FF would clear no bits, so such bytes are skipped, and failAt has no effect on an
            // address whose data is FF.
            if (d != 0xFF) {
                if (failAt && *failAt == a) {
                    result = a;
                    break;
                }
                const bool silent = silentAt && *silentAt == a;
                // Programming can only clear bits, hence the AND: F0 written over 0F gives 00.
                // Only an erase brings ones back.
                if (!silent && a >= 0 && std::size_t(a) < chip.size()) chip[std::size_t(a)] &= d;
            }
            bar.step();
        }
        bar.finish();
        return result;
    }

    void eraseChip(Machine&) override {
        calls.push_back({"eraseChip"});
        std::fill(chip.begin(), chip.end(), 0xFF);
    }
    void lock(Machine&, int level) override { calls.push_back({"lock", level}); }
    int lockLevels() const override { return levels; }
    void autoProgramLock(Machine&) override { calls.push_back({"autoProgramLock"}); }

    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (const auto& call : calls) n.push_back(call.name);
        return n;
    }

private:
    static std::int32_t count(std::int32_t first, std::int32_t last) { return last - first + 1; }

    std::uint8_t byteAt(const Machine& m, std::int32_t a) {
        // The sign is tested first, so a negative address never reaches the cast to size_t. A
        // stray address is noted and reads as erased.
        if (a < 0 || a > m.state.deviceLimit || std::size_t(a) >= chip.size()) {
            outOfBounds.push_back(a);
            return 0xFF;
        }
        return chip[std::size_t(a)];
    }

    // Blocks at the cursor: one per 1/16 of the count, never more than the row's share.
    class Bar {
    public:
        // n_ is the number of steps that pass without a block. 4096 with plusTwo gives 4098 >> 4 =
        // 256, so every 257th step draws, 15 times in all. With 16 or fewer bytes step() draws
        // nothing and finish() draws the whole row.
        Bar(Machine& m, int blocks, std::int32_t count, bool plusTwo)
            : m_(m), left_(blocks), n_(count <= 16 ? count : (plusTwo ? count + 2 : count) >> 4) {}
        void step() {
            if (++counter_ > n_) {
                counter_ = 0;
                draw(1);
            }
        }
        // Fills up the row, also after a loop that stopped early at an error.
        void finish() { draw(left_); }

    private:
        void draw(int k) {
            for (; k > 0 && left_ > 0; --k, --left_) m_.console.writeChar(block);
        }
        Machine& m_;
        int left_;
        std::int32_t n_;
        std::int32_t counter_ = 0;
    };
};

}  // namespace koro::test
