#pragma once
// A record of every port register access: time, port, direction and value.
#include <cstdint>
#include <cstdio>
#include <vector>

namespace koro {

struct RegisterAccess {
    std::uint64_t timeNs;
    std::uint16_t port;
    bool isWrite;
    std::uint8_t value;
};

class RegisterLog {
public:
    RegisterLog() = default;
    RegisterLog(const RegisterLog&) = delete;
    RegisterLog& operator=(const RegisterLog&) = delete;
    ~RegisterLog();

    // Keep accesses in memory (tests, benchmarks).
    void keepInMemory(bool keep) { keep_ = keep; }
    // Also write each access as a text line "time_us port direction value".
    bool openFile(const char* path);

    void record(const RegisterAccess& access);
    const std::vector<RegisterAccess>& accesses() const { return accesses_; }
    std::uint64_t count() const { return count_; }
    void clear() {
        accesses_.clear();
        count_ = 0;
    }

private:
    bool keep_ = false;
    std::FILE* file_ = nullptr;
    std::vector<RegisterAccess> accesses_;
    std::uint64_t count_ = 0;
};

}  // namespace koro
