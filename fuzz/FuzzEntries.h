#pragma once
// Entry points that feed arbitrary bytes to the file readers as a file's contents.
// The first bytes choose the buffer size (vok or mur), the offset or start index and
// the byte lane; the rest is the file. Each entry checks what must hold for any
// input, and aborts if it does not: no byte outside DeviceBuffer changes, counts
// and verdicts agree with what was stored.
#include <cstddef>
#include <cstdint>

namespace koro::fuzz {

// Each returns the number of bytes stored.
std::uint32_t intelHexInput(const std::uint8_t* data, std::size_t size);
std::uint32_t sRecordInput(const std::uint8_t* data, std::size_t size);
std::uint32_t binaryInput(const std::uint8_t* data, std::size_t size);
// Terminal input for the key decoder; returns the number of PC key codes given.
std::uint32_t keyDecoderInput(const std::uint8_t* data, std::size_t size);

}  // namespace koro::fuzz
