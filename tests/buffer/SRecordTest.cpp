/*
 * Checks the S-record parser in three stages: single lines parsed straight into a Record, whole
 * texts passed through loadText into a buffer, and fixture files compared with their binary
 * source. loadText takes parseSRecordLine as an argument, so the later tests build on the line
 * results checked first. A record carries its own address and the load adds the offset. The
 * outcome is then read from the written cells, the stop reason with its text, and the first index
 * seen.
 */
#include <gtest/gtest.h>

#include "LoadTestSupport.h"
#include "buffer/SRecordLine.h"

namespace koro::test {
namespace {

using Cells = std::vector<std::pair<std::size_t, std::uint8_t>>;
// 8 KB and 2 KB, so the last valid indices are 1FFFh and 7FFh; the overflow rows below are chosen
// against these limits.
constexpr std::uint32_t vokSize = 0x2000, murSize = 0x800;

// The count byte covers address, data and checksum. In S107001001020304DE it is 07h: two address
// bytes, four data bytes and the checksum. The bytes from the count to the last data byte add up
// to 21h, whose complement DEh is the checksum. The S4 row shows that a record type without data
// is accepted without a look at the rest of its line.
TEST(SRecord, ParsesDataAndNonDataRecords) {
    const struct {
        std::string line;
        RecordKind kind;
        std::uint32_t address;
        std::uint8_t length;
        // True just for S1 data records: their 16-bit address plus the offset wraps at 128 KB,
        // while S2 and S3 addresses go on into overflow.
        bool wraps;
    } cases[] = {
        {"S107001001020304DE", RecordKind::data, 0x10, 4, true},
        {"S107001001020304de", RecordKind::data, 0x10, 4, true},
        {srecLine('2', {0x01, 0x23, 0x45, 0xAA}), RecordKind::data, 0x012345, 1, false},
        {srecLine('3', {0x12, 0x34, 0x56, 0x78, 0xAA, 0xBB}), RecordKind::data, 0x12345678, 2,
         false},
        {"S0080000612E7331398B", RecordKind::noData, 0, 0, false},
        {srecLine('5', {0x00, 0x03}), RecordKind::noData, 0, 0, false},
        {srecLine('6', {0x00, 0x00, 0x03}), RecordKind::noData, 0, 0, false},
        {"S70500000200F8", RecordKind::noData, 0, 0, false},
        {"S804010100F9", RecordKind::noData, 0, 0, false},
        {"S9030000FC", RecordKind::noData, 0, 0, false},
        {"S4 anything", RecordKind::noData, 0, 0, false},
        {srecLine('1', {0x00, 0x10}), RecordKind::data, 0x10, 0, true},
    };
    for (const auto& c : cases) {
        Record r;
        // The fields of r are compared only after an ok result, so a refused line ends the test
        // here.
        ASSERT_EQ(parseSRecordLine(c.line, r), LineCheck::ok) << c.line;
        EXPECT_EQ(r.kind, c.kind) << c.line;
        EXPECT_EQ(r.address, c.address) << c.line;
        EXPECT_EQ(r.length, c.length) << c.line;
        EXPECT_EQ(r.wrapsAt128k, c.wraps) << c.line;
    }
}

// The rows also fix which check wins. S10200FD has a correct checksum but a count of 2, which
// cannot hold two address bytes and a checksum, so its length is refused. S9020000 is wrong in
// both length and checksum and must report the length. The smallest count is 3 for S1 and S9, 4
// for S2 and 5 for S3.
TEST(SRecord, RefusesMalformedRecords) {
    const struct {
        std::string line;
        LineCheck check;
    } cases[] = {
        {"s107001001020304DE", LineCheck::notARecord},
        {":0400100001020304E2", LineCheck::notARecord},
        {"S107001001020304DF", LineCheck::badChecksum},
        {"S9030000FD", LineCheck::badChecksum},
        {"S10700100102030GDE", LineCheck::badDigit},
        {"S2080001X0AABBCC00", LineCheck::badDigit},
        {"S1070010010203", LineCheck::shortRecord},
        {"S1", LineCheck::shortRecord},
        {"S", LineCheck::shortRecord},
        {"S10200FD", LineCheck::badLength},
        {"S2030000FC", LineCheck::badLength},
        {"S30400000000FB", LineCheck::badLength},
        {"S9020000", LineCheck::badLength},
        {"S/030000FC", LineCheck::badType},
    };
    for (const auto& c : cases) {
        Record r;
        EXPECT_EQ(parseSRecordLine(c.line, r), c.check) << c.line;
    }
}

struct LoadCase {
    const char* name;
    std::string text;
    std::uint32_t size;
    std::int64_t offset;
    // The complete list of index and byte pairs expected in the buffer; a byte stored anywhere
    // else fails the comparison too.
    Cells cells;
    LoadStop stop;
    std::string stopText;
    // Index of the first data byte, or -1 when no data record was accepted. It is set even if that
    // byte lies past the buffer: "S2 does not wrap" stores nothing and still expects 10000h.
    std::int64_t firstIndex;
};

TEST(SRecord, LoadsRecordsAtAddressPlusOffset) {
    // Worked sums: S1 at FFFFh with offset 10001h gives 20000h, which wraps to index 0. S3 at 7FEh
    // with three bytes fills 7FEh and 7FFh and stops at 800h, keeping the two. FFFFFFFFh plus
    // FFFFFh no longer fits 32 bits, so indices are 64-bit.
    const LoadCase cases[] = {
        {"S1 and S9, CR",
         "S107001001020304DE\rS9030000FC\r",
         vokSize,
         0,
         {{0x10, 1}, {0x11, 2}, {0x12, 3}, {0x13, 4}},
         LoadStop::complete,
         "",
         0x10},
        {"S2 with offset",
         srecLine('2', {0x00, 0x01, 0x00, 0x5A}) + "\n",
         vokSize,
         0x10,
         {{0x110, 0x5A}},
         LoadStop::complete,
         "",
         0x110},
        {"S2 does not wrap",
         srecLine('2', {0x01, 0x00, 0x00, 0x5A}),
         vokSize,
         0,
         {},
         LoadStop::overflow,
         "Exceed buffer error",
         0x10000},
        {"S1 wraps at 128 KB",
         srecLine('1', {0xFF, 0xFF, 0x5A}),
         vokSize,
         0x10001,
         {{0, 0x5A}},
         LoadStop::complete,
         "",
         0},
        {"S3 32-bit address",
         srecLine('3', {0x00, 0x00, 0x07, 0xFE, 1, 2, 3}),
         murSize,
         0,
         {{0x7FE, 1}, {0x7FF, 2}},
         LoadStop::overflow,
         "Exceed buffer error",
         0x7FE},
        {"S3 far address never wraps",
         srecLine('3', {0xFF, 0xFF, 0xFF, 0xFF, 1}),
         vokSize,
         0xFFFFF,
         {},
         LoadStop::overflow,
         "Exceed buffer error",
         0xFFFFFFFFll + 0xFFFFF},
        {"header and counts store nothing",
         "S0080000612E7331398B\n" + srecLine('5', {0x00, 0x01}) + "\n" +
             srecLine('1', {0x00, 0x02, 0x42}),
         vokSize,
         0,
         {{2, 0x42}},
         LoadStop::complete,
         "",
         2},
        {"S1 after S9 still loads",
         "S9030000FC\n" + srecLine('1', {0x00, 0x03, 0x43}),
         vokSize,
         0,
         {{3, 0x43}},
         LoadStop::complete,
         "",
         3},
        {"lower-case s",
         srecLine('1', {0, 0, 1}) + "\ns107001001020304DE\n",
         vokSize,
         0,
         {{0, 1}},
         LoadStop::refused,
         "Invalid file type",
         0},
        {"wrong checksum stops, bytes before stay",
         srecLine('1', {0, 0, 1}) + "\nS107001001020304DF\n" + srecLine('1', {0, 9, 9}),
         vokSize,
         0,
         {{0, 1}},
         LoadStop::refused,
         "Checksum error in line 2",
         0},
        {"count too small for the address",
         "S10200FD\n",
         vokSize,
         0,
         {},
         LoadStop::refused,
         "Bad record length in line 1",
         -1},
        {"short line",
         "S1070010010203\n",
         vokSize,
         0,
         {},
         LoadStop::refused,
         "Short record in line 1",
         -1},
        {"non-hex digit",
         "S10700100102030GDE\n",
         vokSize,
         0,
         {},
         LoadStop::refused,
         "Bad hex digit in line 1",
         -1},
    };
    for (const auto& c : cases) {
        Loaded got = loadText(parseSRecordLine, bytesOf(c.text), c.size, c.offset);
        EXPECT_EQ(written(got.buffer), c.cells) << c.name;
        EXPECT_EQ(got.result.stop, c.stop) << c.name;
        EXPECT_EQ(loadStopText(got.result), c.stopText) << c.name;
        // firstIndex counts only once firstSeen is set; -1 stands in for it otherwise, as no real
        // index is negative here.
        EXPECT_EQ(got.result.firstSeen ? got.result.firstIndex : -1, c.firstIndex) << c.name;
    }
}

TEST(SRecord, ObjectToolLayouts) {
    const auto source = readBytes(fixture("objcopy-source.bin"));
    const struct {
        const char* file;
        std::int64_t offset;
        // Where the source bytes must land: the data address in the file plus the offset, such as
        // 100h + 700h = 800h for the S3 file. The S2 row leaves before this value is used.
        std::size_t at;
    } cases[] = {
        {"objcopy-s1.s19", 0, 0x100},        // S0 header, S1 data, S9 end, CR LF
        {"objcopy-s1-lf.s19", 0x20, 0x120},  // the same with LF line ends
        {"objcopy-s2.s28", 0, 0},            // S2 data at 010100, S8 end: past the buffer
        {"objcopy-s3.s37", 0x700, 0x800},    // S3 data, S7 end
    };
    for (const auto& c : cases) {
        Loaded got = loadText(parseSRecordLine, readBytes(fixture(c.file)), vokSize, c.offset);
        if (std::string(c.file) == "objcopy-s2.s28") {
            EXPECT_EQ(got.result.stop, LoadStop::overflow);
            EXPECT_EQ(got.result.firstIndex, 0x10100);
            EXPECT_TRUE(written(got.buffer).empty());
            continue;
        }
        EXPECT_EQ(got.result.stop, LoadStop::complete) << c.file;
        EXPECT_EQ(slice(got.buffer, c.at, 40), source) << c.file;
        // Compares the whole buffer with an image holding just the source bytes, so a stray write
        // outside the 40 bytes checked above is found as well.
        EXPECT_EQ(written(got.buffer), written(imageWith(vokSize, c.at, source))) << c.file;
        EXPECT_EQ(got.result.firstIndex, std::int64_t(c.at)) << c.file;
    }
}

}  // namespace
}  // namespace koro::test
