#include "buffer/IntelHexRecord.h"

namespace koro {

namespace {

enum : std::uint8_t {
    dataRecord = 0x00,
    endOfFileRecord = 0x01,
    segmentAddressRecord = 0x02,
    startSegmentRecord = 0x03,
    linearAddressRecord = 0x04,
    startLinearRecord = 0x05,
};

// The byte count each record type must carry; -1 for any count.
int requiredCount(std::uint8_t type) {
    switch (type) {
        case dataRecord:
            return -1;
        case endOfFileRecord:
            return 0;
        case segmentAddressRecord:
        case linearAddressRecord:
            return 2;
        case startSegmentRecord:
        case startLinearRecord:
            return 4;
        default:
            return -2;
    }
}

}  // namespace

LineCheck parseIntelHexLine(std::string_view line, Record& record) {
    record = Record{};
    if (line.empty() || line[0] != ':') return LineCheck::notARecord;
    std::uint8_t count = 0;
    if (auto c = hexByteAt(line, 1, count); c != LineCheck::ok) return c;
    // count, address high and low, type, the data, checksum
    const std::size_t recordBytes = std::size_t(count) + 5;
    std::array<std::uint8_t, 260> bytes{};
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < recordBytes; ++i) {
        if (auto c = hexByteAt(line, 1 + 2 * i, bytes[i]); c != LineCheck::ok) return c;
        sum = std::uint8_t(sum + bytes[i]);
    }
    if (sum != 0) return LineCheck::badChecksum;

    const std::uint8_t type = bytes[3];
    const int need = requiredCount(type);
    if (need == -2) return LineCheck::badType;
    if (need >= 0 && need != count) return LineCheck::badLength;

    const auto word = [&](std::size_t at) { return std::uint32_t(bytes[at] << 8 | bytes[at + 1]); };
    switch (type) {
        case dataRecord:
            record.kind = RecordKind::data;
            record.address = word(1);
            record.wrapsAt128k = true;
            record.length = count;
            for (std::size_t i = 0; i < count; ++i) record.data[i] = bytes[4 + i];
            break;
        case endOfFileRecord:
            record.kind = RecordKind::endOfFile;
            break;
        case segmentAddressRecord:
            record.kind = RecordKind::segmentBase;
            record.address = word(4);
            break;
        case linearAddressRecord:
            record.kind = RecordKind::linearBase;
            record.address = word(4);
            break;
        default:
            record.kind = RecordKind::noData;
            break;
    }
    return LineCheck::ok;
}

}  // namespace koro
