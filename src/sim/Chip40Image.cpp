/*
 * Moves a chip's memory and lock bits between the model and two files. Loading checks each file's
 * size before using its bytes, and looks for the lock file only once an image has been loaded.
 * Saving writes the image first and the lock file second, and stops at the first failure.
 */
#include "sim/Chip40Image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace koro::sim {
namespace {

std::string lockPath(const std::string& path) { return path + ".lock"; }

bool readWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read chip image " + path + ": " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "cannot read chip image " + path;
        return false;
    }
    return true;
}

// The new contents go to a neighbouring .tmp file, so a failed write leaves the old file as it
// was. The inner block closes the stream before the rename, and the flush brings out write errors
// while they can still be reported.
bool writeReplacing(const std::string& path, const std::uint8_t* data, std::size_t size,
                    std::string& error) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out) out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        out.flush();
        if (!out) {
            error = "cannot write chip image " + temporary + ": " + std::strerror(errno);
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot replace chip image " + path + ": " + ec.message();
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool loadChip40Image(Chip40& chip, const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    std::vector<std::uint8_t> bytes;
    if (!readWhole(path, bytes, error)) return false;
    const auto size = chip.memory().size();
    // The copy below has no bounds check of its own, so the sizes must match exactly: an AT89C51
    // takes 4096 bytes, no more and no fewer.
    if (bytes.size() != size) {
        error = "chip image " + path + " holds " + std::to_string(bytes.size()) + " bytes; an " +
                std::string(chip.type().name) + " holds " + std::to_string(size);
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), chip.memory().begin());
    const std::string locks = lockPath(path);
    // Without a lock file the chip keeps the lock bits it already has, which are clear in a newly
    // built one. From here on the image is already in the chip, even if the lock file is then
    // refused.
    if (!std::filesystem::exists(locks, ec)) return true;
    if (!readWhole(locks, bytes, error)) return false;
    // The size test must come first, as an empty file has no bytes[0]. A byte of 05h sets lock
    // bits 1 and 3.
    if (bytes.size() != 1 || bytes[0] > 0x07) {
        error =
            "lock file " + locks + " must hold one byte from 0 to 7 (lock bits 1-3 in bits 0-2)";
        return false;
    }
    chip.setLockBits(bytes[0]);
    return true;
}

bool saveChip40Image(const Chip40& chip, const std::string& path, std::string& error) {
    const auto memory = chip.memory();
    if (!writeReplacing(path, memory.data(), memory.size(), error)) return false;
    const std::uint8_t locks = chip.lockBits();
    return writeReplacing(lockPath(path), &locks, 1, error);
}

}  // namespace koro::sim
