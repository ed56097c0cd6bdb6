/*
 * Keeps a simulated chip in two files: the raw memory image and, beside it, a one-byte file for
 * the lock bits. Loading treats a missing file as no saved state and leaves that part of the chip
 * as it was. The error text doubles as the signal between a missing file and a failed read. Saving
 * writes each file under a temporary name and renames it into place.
 */
#include "sim/Chip20Image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace koro::sim {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string lockPath(const std::string& path) { return path + ".lock"; }

// Reads the whole file. False when it does not exist (error left empty) or
// cannot be read (error set).
bool readWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        // A missing file leaves error untouched, so callers must pass it in empty to tell the two
        // failures apart.
        if (errno != ENOENT) error = "chip image " + path + ": " + std::strerror(errno);
        return false;
    }
    bytes.clear();
    std::uint8_t block[4096];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, f.get())) > 0)
        bytes.insert(bytes.end(), block, block + got);
    // fread returns 0 at the end of the file and on an error alike; only ferror separates them.
    if (std::ferror(f.get())) {
        error = "chip image " + path + ": read error";
        return false;
    }
    return true;
}

bool writeReplacing(const std::string& path, const std::uint8_t* data, std::size_t size,
                    std::string& error) {
    const std::string temp = path + ".tmp";
    {
        // The enclosing block closes the file before the rename below.
        File f(std::fopen(temp.c_str(), "wb"));
        if (!f) {
            error = "chip image " + temp + ": " + std::strerror(errno);
            return false;
        }
        // Flushing here brings out errors on buffered bytes, such as a full disk, which the closer
        // would ignore.
        if (std::fwrite(data, 1, size, f.get()) != size || std::fflush(f.get()) != 0) {
            // The message is built before remove, which may change errno.
            error = "chip image " + temp + ": " + std::strerror(errno);
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = "chip image " + path + ": " + std::strerror(errno);
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool loadChip20Image(const std::string& path, Chip20& chip, std::string& error) {
    std::vector<std::uint8_t> bytes;
    error.clear();
    if (readWhole(path, bytes, error)) {
        // The size must match exactly, so a 1024-byte image is refused for an AT89C2051.
        if (bytes.size() != chip.type().size) {
            error = "chip image " + path + " holds " + std::to_string(bytes.size()) +
                    " bytes; an " + std::string(chip.type().name) + " holds " +
                    std::to_string(chip.type().size);
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), chip.memory().begin());
    } else if (!error.empty()) {
        return false;
    }
    if (readWhole(lockPath(path), bytes, error)) {
        if (bytes.size() != 1 || (bytes[0] & ~0x03) != 0) {
            error = "lock file " + lockPath(path) + " must hold one byte of 0 to 3";
            return false;
        }
        // Bit 0 is lock bit 1 and bit 1 is lock bit 2, so a byte of 2 sets only lock bit 2; saving
        // packs them the same way.
        chip.setLockBits((bytes[0] & 1) != 0, (bytes[0] & 2) != 0);
    } else if (!error.empty()) {
        return false;
    }
    return true;
}

bool saveChip20Image(const std::string& path, const Chip20& chip, std::string& error) {
    const auto mem = chip.memory();
    const std::uint8_t lock = std::uint8_t((chip.lockBit1() ? 1 : 0) | (chip.lockBit2() ? 2 : 0));
    // The lock file is written only once the memory image is in place.
    return writeReplacing(path, mem.data(), mem.size(), error) &&
           writeReplacing(lockPath(path), &lock, 1, error);
}

}  // namespace koro::sim
