#pragma once
// The program-wide records: the settings, ranges, port addresses and latch shadows
// of one run, and the image of the chip's memory.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace koro {

struct ProgrammerState {
    std::int16_t startDevice = 0;
    std::int16_t endDevice = 0;
    std::int16_t startBuffer = 0;
    std::uint16_t checkSum = 0;
    std::int16_t deviceLimit = 0;
    std::uint16_t dataPort = 0;
    std::uint16_t controlPort = 0;
    std::uint16_t statusPort = 0;
    std::int32_t editAddress = 0;
    std::uint16_t loadMethod = 3;  // 1 Odd, 2 Even, 3 All
    char fileType = 'H';           // 'H' Intel HEX, 'S' S-record, 'B' binary
    bool loadError = false;
    bool adapterPresent = true;
    std::uint8_t savedCursorStart = 6;
    std::uint8_t savedCursorEnd = 7;
    // Index 1..5: last value written to each adapter latch; index 0 unused.
    std::array<std::uint8_t, 6> latchShadow{};
    // The identification text read from a MUR adapter (8 characters).
    std::string adapterId;
};

constexpr std::size_t maxBufferSize = 0x2000;

// The chip image: 8 KB in vok, 2 KB in mur. Every access is checked against the
// program's size; nothing outside it is ever read or written.
struct DeviceBuffer {
    std::array<std::uint8_t, maxBufferSize> storage{};
    std::uint32_t size = maxBufferSize;

    std::int32_t last() const { return std::int32_t(size) - 1; }
    bool contains(std::int64_t index) const { return index >= 0 && index < std::int64_t(size); }
    std::span<std::uint8_t> bytes() { return {storage.data(), size}; }
    std::span<const std::uint8_t> bytes() const { return {storage.data(), size}; }
    // Reads outside the buffer give the erased value 0xFF.
    std::uint8_t get(std::int64_t index) const {
        return contains(index) ? storage[std::size_t(index)] : 0xFF;
    }
    // Returns false, storing nothing, for an index outside the buffer.
    bool set(std::int64_t index, std::uint8_t value) {
        if (!contains(index)) return false;
        storage[std::size_t(index)] = value;
        return true;
    }
};

}  // namespace koro
