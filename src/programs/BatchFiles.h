#pragma once
// Files of the batch mode: a chip image loaded into DeviceBuffer with the same
// readers as the Load dialog, and a buffer range written out as raw bytes (as the
// Save dialog writes them), Intel HEX or S-records.
#include <cstdint>
#include <span>
#include <string>

#include "programs/BatchCommand.h"

namespace koro {

struct Machine;

struct LoadedImage {
    std::uint32_t stored = 0;  // bytes the file put into the buffer
    std::int64_t lowest = -1;  // lowest and highest buffer index written, -1 for none
    std::int64_t highest = -1;
};

// Fills the buffer with FFh, then loads the file. False with a one-line reason that
// names the file (and the line, for a record file).
bool loadImage(Machine& m, const std::string& file, FileFormat format, Lane lane,
               std::int64_t offset, LoadedImage& image, std::string& error);

// Writes buffer[first..last] to the file; firstAddress is the chip address of the
// first byte, which record files carry.
bool writeImage(Machine& m, const std::string& file, FileFormat format, std::int64_t first,
                std::int64_t last, std::uint32_t firstAddress, std::string& error);

// Intel HEX data records of 16 bytes and the end record; S1 records of 16 bytes and
// an S9 end record. Lines end with LF.
std::string intelHexText(std::span<const std::uint8_t> bytes, std::uint32_t address);
std::string sRecordText(std::span<const std::uint8_t> bytes, std::uint32_t address);

// The DOS code of a file error as a lower-case phrase ("file not found").
std::string fileErrorText(const Machine& m, int code);

}  // namespace koro
