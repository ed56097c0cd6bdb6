#pragma once
// Line-wise reading of the record files. A line ends at CR, LF or CR LF; a Ctrl-Z
// ends the text as the DOS tools that write these files mark it; empty lines are
// skipped. A record line is read whole, so a line longer than any record can be is
// refused instead of being cut.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/Files.h"

namespace koro {

// The bytes a reader takes: a file through the Files service, or memory.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to into.size() bytes; got is 0 at the end. Returns a DOS code.
    virtual int read(std::span<std::uint8_t> into, std::size_t& got) = 0;
};

class FileSource final : public ByteSource {
public:
    FileSource(Files& files, FileHandle& file) : files_(files), file_(file) {}
    int read(std::span<std::uint8_t> into, std::size_t& got) override {
        return files_.read(file_, into, got);
    }

private:
    Files& files_;
    FileHandle& file_;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    int read(std::span<std::uint8_t> into, std::size_t& got) override;

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// A count of FFh needs 521 characters in an Intel HEX record and 514 in an S3
// record; the limit leaves room for trailing blanks.
constexpr std::size_t maxRecordLine = 600;

enum class LineStatus { line, endOfText, tooLong, readError };

class TextLines {
public:
    explicit TextLines(ByteSource& source) : source_(source) {}

    // The next non-empty line, without its line end. The view stays valid until
    // the next call.
    LineStatus next(std::string_view& line);
    // Number of the line last returned (or refused), counting empty lines, from 1.
    std::uint32_t lineNumber() const { return lineNumber_; }
    // The DOS code of a failed read.
    int readError() const { return readError_; }

private:
    // The next byte, or -1 at the end of the text (physical end, Ctrl-Z, error).
    int nextByte();

    ByteSource& source_;
    std::array<std::uint8_t, 512> block_{};
    std::size_t blockLength_ = 0;
    std::size_t blockPosition_ = 0;
    std::array<char, maxRecordLine> line_{};
    std::uint32_t lineNumber_ = 0;
    int readError_ = 0;
    bool ended_ = false;
    bool afterCarriageReturn_ = false;
};

}  // namespace koro
