#include "platform/RegisterLog.h"

namespace koro {

RegisterLog::~RegisterLog() {
    if (file_ != nullptr) std::fclose(file_);
}

bool RegisterLog::openFile(const char* path) {
    file_ = std::fopen(path, "we");
    return file_ != nullptr;
}

void RegisterLog::record(const RegisterAccess& access) {
    ++count_;
    if (keep_) accesses_.push_back(access);
    if (file_ != nullptr) {
        std::fprintf(file_, "%llu.%03llu 0x%03X %s 0x%02X\n",
                     static_cast<unsigned long long>(access.timeNs / 1000),
                     static_cast<unsigned long long>(access.timeNs % 1000), access.port,
                     access.isWrite ? "out" : "in", access.value);
    }
}

}  // namespace koro
