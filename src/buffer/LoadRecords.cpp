#include "buffer/LoadRecords.h"

namespace koro {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

LineCheck hexByteAt(std::string_view line, std::size_t at, std::uint8_t& value) {
    value = 0;
    for (std::size_t i = at; i < at + 2; ++i) {
        if (i >= line.size()) return LineCheck::shortRecord;
        int d = hexDigit(line[i]);
        if (d < 0) return LineCheck::badDigit;
        value = std::uint8_t(value * 16 + d);
    }
    return LineCheck::ok;
}

namespace {

constexpr std::int64_t window128k = 0x20000;

std::int64_t bufferIndexOf(const Record& r, std::uint32_t upper, std::int64_t offset) {
    if (r.wrapsAt128k && upper == 0) {
        return (std::int64_t(r.address) + offset) % window128k;
    }
    return std::int64_t(upper) + std::int64_t(r.address) + offset;
}

}  // namespace

TextLoadResult loadRecords(ByteSource& source, ParseLine parse, DeviceBuffer& buffer,
                           std::int64_t offset) {
    TextLoadResult result;
    TextLines lines(source);
    std::uint32_t upper = 0;
    Record record;
    std::string_view line;
    while (true) {
        LineStatus status = lines.next(line);
        result.line = lines.lineNumber();
        if (status == LineStatus::endOfText) return result;
        if (status == LineStatus::readError) {
            result.stop = LoadStop::readError;
            result.readError = lines.readError();
            return result;
        }
        if (status == LineStatus::tooLong) {
            result.stop = LoadStop::tooLong;
            return result;
        }
        result.check = parse(line, record);
        if (result.check != LineCheck::ok) {
            result.stop = LoadStop::refused;
            return result;
        }
        switch (record.kind) {
            case RecordKind::endOfFile:
                return result;
            case RecordKind::segmentBase:
                upper = record.address << 4;
                continue;
            case RecordKind::linearBase:
                upper = record.address << 16;
                continue;
            case RecordKind::noData:
                continue;
            case RecordKind::data:
                break;
        }
        std::int64_t index = bufferIndexOf(record, upper, offset);
        if (!result.firstSeen) {
            result.firstSeen = true;
            result.firstIndex = index;
        }
        for (std::size_t i = 0; i < record.length; ++i, ++index) {
            if (!buffer.set(index, record.data[i])) {
                result.stop = LoadStop::overflow;
                return result;
            }
            ++result.stored;
        }
    }
}

std::string loadStopText(const TextLoadResult& result) {
    const std::string n = std::to_string(result.line);
    switch (result.stop) {
        case LoadStop::complete:
        case LoadStop::readError:
            return {};
        case LoadStop::overflow:
            return "Exceed buffer error";
        case LoadStop::tooLong:
            return "Line " + n + " too long";
        case LoadStop::refused:
            break;
    }
    switch (result.check) {
        case LineCheck::notARecord:
            return "Invalid file type";
        case LineCheck::badDigit:
            return "Bad hex digit in line " + n;
        case LineCheck::shortRecord:
            return "Short record in line " + n;
        case LineCheck::badChecksum:
            return "Checksum error in line " + n;
        case LineCheck::badType:
            return "Bad record type in line " + n;
        case LineCheck::badLength:
            return "Bad record length in line " + n;
        case LineCheck::ok:
            break;
    }
    return {};
}

}  // namespace koro
