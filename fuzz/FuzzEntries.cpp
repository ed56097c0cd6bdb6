/*
 * Turns one block of arbitrary bytes into a buffer size, a lane, a start value and a file body,
 * runs a reader over the body and aborts when its result contradicts the buffer. The two record
 * readers share recordInput and differ only in the line parser they pass to it. The binary reader
 * has its own checks, because its stored count can be worked out exactly from the input. The
 * buffer is filled with a marker before each load, so that changed cells can be counted
 * afterwards.
 */
#include "FuzzEntries.h"

#include <cstdlib>
#include <span>
#include <string_view>

#include "buffer/BinaryLanes.h"
#include "buffer/IntelHexRecord.h"
#include "buffer/LoadRecords.h"
#include "buffer/SRecordLine.h"

namespace koro::fuzz {

namespace {

constexpr std::uint8_t untouched = 0xA5;
constexpr std::size_t headerBytes = 4;

struct Setup {
    DeviceBuffer buffer;
    std::int64_t value = 0;  // offset or start index: up to five hex digits, as typed
    std::uint16_t loadMethod = 3;
    std::span<const std::uint8_t> file;
};

Setup setupFrom(const std::uint8_t* data, std::size_t size) {
    Setup s;
    // Zeroed first, so an input shorter than the header still gives a defined setup, with an empty
    // file.
    std::uint8_t header[headerBytes] = {};
    for (std::size_t i = 0; i < headerBytes && i < size; ++i) header[i] = data[i];
    s.buffer.size = (header[0] & 1) != 0 ? 0x800 : 0x2000;
    s.buffer.storage.fill(untouched);
    s.loadMethod = std::uint16_t((header[0] >> 1) & 3);
    // Masked to 20 bits, the range of five hex digits: bytes 12 34 56 give 0x23456. Values past
    // the buffer's end are wanted here.
    s.value =
        ((std::int64_t(header[1]) << 16 | std::int64_t(header[2]) << 8 | header[3]) & 0xFFFFF);
    if (size > headerBytes) s.file = {data + headerBytes, size - headerBytes};
    return s;
}

void require(bool condition) {
    if (!condition) std::abort();
}

// A stored byte equal to the marker goes unseen, so this is a lower bound and callers compare it
// with <=. A changed cell at or past the buffer's size aborts.
std::uint32_t changedCells(const DeviceBuffer& b) {
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < b.storage.size(); ++i) {
        if (b.storage[i] != untouched) {
            require(i < b.size);
            ++n;
        }
    }
    return n;
}

std::uint32_t recordInput(ParseLine parse, const std::uint8_t* data, std::size_t size) {
    Setup s = setupFrom(data, size);
    MemorySource source(s.file);
    const TextLoadResult r = loadRecords(source, parse, s.buffer, s.value);
    // Stored bytes may overwrite each other or keep the value they had, never more.
    require(changedCells(s.buffer) <= r.stored);
    require(r.stored <= std::uint32_t(s.file.size()));
    require((r.stop == LoadStop::refused) == (r.check != LineCheck::ok));
    require(r.stop != LoadStop::readError);
    require((r.stop == LoadStop::complete || r.stop == LoadStop::readError) ==
            loadStopText(r).empty());
    require(loadStopText(r).size() <= 48 - 11);

    // Every line on its own: a parsed data record never claims more bytes than its
    // line holds.
    std::string_view text(reinterpret_cast<const char*>(s.file.data()), s.file.size());
    Record record;
    if (parse(text, record) == LineCheck::ok && record.kind == RecordKind::data) {
        // Each data byte takes two hex digits, and the comparison is strict: a record of 16 bytes
        // needs more than 32 characters.
        require(std::size_t(record.length) * 2 < text.size());
    }
    return r.stored;
}

}  // namespace

std::uint32_t intelHexInput(const std::uint8_t* data, std::size_t size) {
    return recordInput(parseIntelHexLine, data, size);
}

std::uint32_t sRecordInput(const std::uint8_t* data, std::size_t size) {
    return recordInput(parseSRecordLine, data, size);
}

std::uint32_t binaryInput(const std::uint8_t* data, std::size_t size) {
    Setup s = setupFrom(data, size);
    MemorySource source(s.file);
    const BinaryLoadResult r = loadBinaryBytes(source, s.loadMethod, s.buffer, s.value);
    require(changedCells(s.buffer) <= r.stored);
    // Offsets count from 0, so the even lane gets the extra byte of an odd-sized file: 5 bytes
    // give 2 odd and 3 even.
    const std::size_t kept = s.loadMethod == 3   ? s.file.size()
                             : s.loadMethod == 1 ? s.file.size() / 2
                             : s.loadMethod == 2 ? (s.file.size() + 1) / 2
                                                 : 0;
    // A start past the end leaves no room, not a negative amount.
    const std::int64_t room = std::max<std::int64_t>(0, std::int64_t(s.buffer.size) - s.value);
    require(r.stored == std::min<std::int64_t>(std::int64_t(kept), room));
    // Filling the buffer exactly is no overflow; it takes one more kept byte.
    require((r.stop == BinaryStop::overflow) == (std::int64_t(kept) > room));
    return r.stored;
}

}  // namespace koro::fuzz
