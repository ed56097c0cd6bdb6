#pragma once
// Fixture files, temporary directories and a dialog runner for the loader and
// dialog tests.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Keyboard.h"
#include "shell/Machine.h"

namespace koro::test {

inline std::filesystem::path fixture(std::string_view name) {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / name;
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

inline void writeBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A directory of its own for one test, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "koro-files-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Runs a dialog with the work area's window current, as the File pull-down calls
// it, until it returns (true) or the key script runs out (false).
template <typename Dialog>
bool runDialog(Machine& m, Dialog&& dialog) {
    m.console.window(2, 5, 79, 24);
    try {
        dialog(m);
        return true;
    } catch (const InputClosed&) {
        return false;
    }
}

// Text rows of the dialog's text window (screen columns 29-76, rows 10-12).
inline std::string windowRow(const Machine& m, int line) {
    return m.video.rowText(9 + line).substr(28, 48);
}

}  // namespace koro::test

#include "buffer/LoadRecords.h"

namespace koro::test {

// An Intel HEX line of these record bytes (count, address, type, data) and their checksum.
inline std::string ihexLine(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = ":";
    std::uint8_t sum = 0;
    auto put = [&](std::uint8_t b) {
        s += digits[b >> 4];
        s += digits[b & 15];
    };
    for (auto b : bytes) {
        put(b);
        sum = std::uint8_t(sum + b);
    }
    put(std::uint8_t(-sum));
    return s;
}

// An S-record line of this type with these bytes (address and data) after its count.
inline std::string srecLine(char type, const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "S";
    s += type;
    const auto count = std::uint8_t(bytes.size() + 1);
    std::uint8_t sum = count;
    auto put = [&](std::uint8_t b) {
        s += digits[b >> 4];
        s += digits[b & 15];
    };
    put(count);
    for (auto b : bytes) {
        put(b);
        sum = std::uint8_t(sum + b);
    }
    put(std::uint8_t(~sum));
    return s;
}

struct Loaded {
    TextLoadResult result;
    DeviceBuffer buffer;
};

// Runs the record loop over text into an erased buffer of the given size.
inline Loaded loadText(ParseLine parse, const std::vector<std::uint8_t>& text, std::uint32_t size,
                       std::int64_t offset) {
    Loaded out;
    out.buffer.size = size;
    out.buffer.storage.fill(0xFF);
    MemorySource source(text);
    out.result = loadRecords(source, parse, out.buffer, offset);
    return out;
}

inline std::vector<std::uint8_t> slice(const DeviceBuffer& b, std::size_t from, std::size_t n) {
    return {b.storage.begin() + std::ptrdiff_t(from), b.storage.begin() + std::ptrdiff_t(from + n)};
}

// An erased buffer with these bytes at index at.
inline DeviceBuffer imageWith(std::uint32_t size, std::size_t at,
                              const std::vector<std::uint8_t>& bytes) {
    DeviceBuffer b;
    b.size = size;
    b.storage.fill(0xFF);
    std::copy(bytes.begin(), bytes.end(), b.storage.begin() + std::ptrdiff_t(at));
    return b;
}

// Buffer cells that are not 0xFF, as index:value pairs.
inline std::vector<std::pair<std::size_t, std::uint8_t>> written(const DeviceBuffer& b) {
    std::vector<std::pair<std::size_t, std::uint8_t>> w;
    for (std::size_t i = 0; i < b.storage.size(); ++i) {
        if (b.storage[i] != 0xFF) w.emplace_back(i, b.storage[i]);
    }
    return w;
}

}  // namespace koro::test

#include <deque>

namespace koro::test {

// The host's files with faults put in where a test asks, and a record of the block
// writes.
class FaultyFiles final : public Files {
public:
    std::deque<int> openReadResults;    // answered before the real open, one per call
    int readFailure = 0;                // every read fails with this code
    std::vector<std::size_t> writes;    // sizes of the blocks written
    std::size_t writeLimit = SIZE_MAX;  // bytes accepted in all before writes come up short
    int openReadCalls = 0;

    int openRead(std::string_view name, FileHandle& file) override {
        ++openReadCalls;
        if (!openReadResults.empty()) {
            int rc = openReadResults.front();
            openReadResults.pop_front();
            if (rc != dos::ok) return rc;
        }
        return host.openRead(name, file);
    }
    int openExisting(std::string_view name, FileHandle& file) override {
        return host.openExisting(name, file);
    }
    int create(std::string_view name, FileHandle& file) override { return host.create(name, file); }
    int read(FileHandle& file, std::span<std::uint8_t> buffer, std::size_t& got) override {
        got = 0;
        if (readFailure != 0) return readFailure;
        return host.read(file, buffer, got);
    }
    int write(FileHandle& file, std::span<const std::uint8_t> data, std::size_t& written) override {
        writes.push_back(data.size());
        const std::size_t room = writeLimit - std::min(writeLimit, accepted_);
        int rc = host.write(file, data.first(std::min(room, data.size())), written);
        accepted_ += written;
        return rc;
    }
    bool exists(std::string_view name) override { return host.exists(name); }

private:
    PosixFiles host;
    std::size_t accepted_ = 0;
};

}  // namespace koro::test
