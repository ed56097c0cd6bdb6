#pragma once
// Anything the simulated hardware would not accept, with the time it happened.
#include <cstdint>
#include <string>
#include <vector>

namespace koro::sim {

struct Violation {
    std::uint64_t timeNs;
    std::string what;
};

class Violations {
public:
    void record(std::uint64_t timeNs, std::string what) {
        if (list_.size() < maxKept) list_.push_back({timeNs, std::move(what)});
        ++count_;
    }
    const std::vector<Violation>& list() const { return list_; }
    std::uint64_t count() const { return count_; }
    bool empty() const { return count_ == 0; }
    // All recorded texts, one a line, for a test's failure message.
    std::string summary() const {
        std::string s;
        for (const auto& v : list_) s += std::to_string(v.timeNs) + " ns: " + v.what + "\n";
        return s;
    }

private:
    static constexpr std::size_t maxKept = 64;
    std::vector<Violation> list_;
    std::uint64_t count_ = 0;
};

}  // namespace koro::sim
