#include "buffer/SRecordLine.h"

namespace koro {

namespace {

// Address bytes of each record type "0" to "9"; 0 for the unused S4.
constexpr std::array<std::size_t, 10> addressBytes{2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

}  // namespace

LineCheck parseSRecordLine(std::string_view line, Record& record) {
    record = Record{};
    if (line.empty() || line[0] != 'S') return LineCheck::notARecord;
    if (line.size() < 2) return LineCheck::shortRecord;
    const char type = line[1];
    if (type < '0') return LineCheck::badType;
    if (type == '4' || type > '9') return LineCheck::ok;  // passed over: nothing is read
    const std::size_t addressLength = addressBytes[std::size_t(type - '0')];

    std::uint8_t count = 0;
    if (auto c = hexByteAt(line, 2, count); c != LineCheck::ok) return c;
    if (count < addressLength + 1) return LineCheck::badLength;
    std::array<std::uint8_t, 255> bytes{};
    std::uint8_t sum = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (auto c = hexByteAt(line, 4 + 2 * i, bytes[i]); c != LineCheck::ok) return c;
        sum = std::uint8_t(sum + bytes[i]);
    }
    if (sum != 0xFF) return LineCheck::badChecksum;

    if (type < '1' || type > '3') return LineCheck::ok;  // header, counts, start addresses
    record.kind = RecordKind::data;
    for (std::size_t i = 0; i < addressLength; ++i) record.address = record.address << 8 | bytes[i];
    record.wrapsAt128k = type == '1';
    record.length = std::uint8_t(count - addressLength - 1);
    for (std::size_t i = 0; i < record.length; ++i) record.data[i] = bytes[addressLength + i];
    return LineCheck::ok;
}

}  // namespace koro
