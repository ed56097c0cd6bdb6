/*
 * Tests the Intel HEX parser one line at a time, then the record loop that uses it to store data
 * bytes in a device buffer. The loop tests start from a buffer full of 0xFF and mostly compare the
 * list of cells that differ from it, which shows both what was stored and that nothing else
 * changed. They also check why reading stopped and, where it matters, the message for that and the
 * index of the first data record. The last test reads fixture files in several layouts.
 */
#include <gtest/gtest.h>

#include "LoadTestSupport.h"
#include "buffer/IntelHexRecord.h"

namespace koro::test {
namespace {

using Cells = std::vector<std::pair<std::size_t, std::uint8_t>>;
constexpr std::uint32_t vokSize = 0x2000, murSize = 0x800;

TEST(IntelHex, ParsesEveryRecordType) {
    Record r;
    // The checksum brings the sum of the record's bytes to 0 modulo 256: 04+10+01+02+03+04 is 1Eh,
    // and 1Eh + E2h is 100h.
    ASSERT_EQ(parseIntelHexLine(":0400100001020304E2", r), LineCheck::ok);
    EXPECT_EQ(r.kind, RecordKind::data);
    EXPECT_EQ(r.address, 0x10u);
    EXPECT_EQ(r.length, 4);
    EXPECT_EQ(r.data[3], 0x04);
    ASSERT_EQ(parseIntelHexLine(":0400100001020304e2", r), LineCheck::ok) << "lower-case digits";
    ASSERT_EQ(parseIntelHexLine(":00000001FF", r), LineCheck::ok);
    EXPECT_EQ(r.kind, RecordKind::endOfFile);
    // A base record returns its value unscaled in address, 1000h here and 0001h below; turning it
    // into a real base is left to the record loop.
    ASSERT_EQ(parseIntelHexLine(":020000021000EC", r), LineCheck::ok);
    EXPECT_EQ(r.kind, RecordKind::segmentBase);
    EXPECT_EQ(r.address, 0x1000u);
    ASSERT_EQ(parseIntelHexLine(":020000040001F9", r), LineCheck::ok);
    EXPECT_EQ(r.kind, RecordKind::linearBase);
    EXPECT_EQ(r.address, 0x0001u);
    ASSERT_EQ(parseIntelHexLine(":0400000300000200F7", r), LineCheck::ok);
    // Start-address records, types 03 and 05, are valid but have nothing to store, so both come
    // back as noData.
    EXPECT_EQ(r.kind, RecordKind::noData);
    ASSERT_EQ(parseIntelHexLine(":04000005000000CD2A", r), LineCheck::ok);
    EXPECT_EQ(r.kind, RecordKind::noData);
    ASSERT_EQ(parseIntelHexLine(":0400100001020304E2  trailing", r), LineCheck::ok)
        << "the rest is not read";
}

TEST(IntelHex, RefusesMalformedRecords) {
    // ihexLine adds a correct checksum, so the rows built with it are refused for their type or
    // length alone. A record is short when its count asks for more than the line holds: 04 needs
    // four data bytes and a checksum, so the row that ends in 0304 lacks just the checksum.
    const struct {
        std::string line;
        LineCheck check;
    } cases[] = {
        {"0400100001020304E2", LineCheck::notARecord},
        {" :0400100001020304E2", LineCheck::notARecord},
        {":0400100001020304E3", LineCheck::badChecksum},
        {":0400100001020G04E2", LineCheck::badDigit},
        {":04001000010203 4E2", LineCheck::badDigit},
        {":0G00100001020304E2", LineCheck::badDigit},
        {":0400100001020304", LineCheck::shortRecord},
        {":04001000010203", LineCheck::shortRecord},
        {":0", LineCheck::shortRecord},
        {":", LineCheck::shortRecord},
        {ihexLine({0x00, 0x00, 0x00, 0x06}), LineCheck::badType},
        {ihexLine({0x01, 0x00, 0x00, 0x01, 0x00}), LineCheck::badLength},
        {ihexLine({0x03, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00}), LineCheck::badLength},
        {ihexLine({0x02, 0x00, 0x00, 0x05, 0x00, 0x00}), LineCheck::badLength},
    };
    for (const auto& c : cases) {
        Record r;
        EXPECT_EQ(parseIntelHexLine(c.line, r), c.check) << c.line;
    }
}

struct LoadCase {
    const char* name;
    std::string text;
    std::uint32_t size;
    std::int64_t offset;
    Cells cells;  // every cell that is no longer 0xFF
    LoadStop stop;
    std::string stopText;
    std::int64_t firstIndex;  // -1: no data record
};

// Without an upper address the sum wraps at 20000h: 8000h + 18000h gives index 0. After an upper
// address of 1 it does not: 10000h + 10000h stays 20000h and overflows. A segment base of 0010h
// counts as 100h, so address 2 in it is index 102h.
TEST(IntelHex, LoadsRecordsAtAddressPlusOffset) {
    const std::string eof = ":00000001FF";
    const LoadCase cases[] = {
        {"CR line ends",
         ":0400100001020304E2\r" + eof + "\r",
         vokSize,
         0,
         {{0x10, 1}, {0x11, 2}, {0x12, 3}, {0x13, 4}},
         LoadStop::complete,
         "",
         0x10},
        {"LF line ends, offset",
         ":0400100001020304E2\n" + eof + "\n",
         vokSize,
         0x100,
         {{0x110, 1}, {0x111, 2}, {0x112, 3}, {0x113, 4}},
         LoadStop::complete,
         "",
         0x110},
        {"offset wraps at 128 KB",
         ihexLine({2, 0x80, 0x00, 0, 0xAA, 0xBB}),
         vokSize,
         0x18000,
         {{0, 0xAA}, {1, 0xBB}},
         LoadStop::complete,
         "",
         0},
        {"record past the buffer",
         ihexLine({1, 0x20, 0x00, 0, 0x55}) + "\n" + ihexLine({1, 0, 0, 0, 0x66}),
         vokSize,
         0,
         {},
         LoadStop::overflow,
         "Exceed buffer error",
         0x2000},
        {"mur buffer ends at 07FF",
         ihexLine({2, 0x07, 0xFF, 0, 0x55, 0x66}),
         murSize,
         0,
         {{0x7FF, 0x55}},
         LoadStop::overflow,
         "Exceed buffer error",
         0x7FF},
        {"record across the buffer end",
         ihexLine({4, 0x1F, 0xFE, 0, 1, 2, 3, 4}),
         vokSize,
         0,
         {{0x1FFE, 1}, {0x1FFF, 2}},
         LoadStop::overflow,
         "Exceed buffer error",
         0x1FFE},
        {"end-of-file record ends reading",
         ihexLine({1, 0, 0, 0, 0x11}) + "\r\n" + eof + "\r\n" + ihexLine({1, 0, 1, 0, 0x22}) +
             "\r\n",
         vokSize,
         0,
         {{0, 0x11}},
         LoadStop::complete,
         "",
         0},
        {"extended address stores nothing",
         ":020000040000FA\n" + ihexLine({1, 0, 5, 0, 0x12}) + "\n" + eof,
         vokSize,
         0,
         {{5, 0x12}},
         LoadStop::complete,
         "",
         5},
        {"upper address keeps other pages away",
         ihexLine({1, 0, 0, 0, 0x11}) + "\n:020000040001F9\n" + ihexLine({1, 0, 0, 0, 0x33}),
         vokSize,
         0,
         {{0, 0x11}},
         LoadStop::overflow,
         "Exceed buffer error",
         0},
        {"segment base times 16",
         ":020000020010EC\n" + ihexLine({1, 0, 2, 0, 0x77}),
         vokSize,
         0,
         {{0x102, 0x77}},
         LoadStop::complete,
         "",
         0x102},
        {"upper address and offset, no wrap",
         ":020000040001F9\n" + ihexLine({1, 0, 0, 0, 0x33}),
         vokSize,
         0x10000,
         {},
         LoadStop::overflow,
         "Exceed buffer error",
         0x20000},
        {"wrong checksum stops, bytes before stay",
         ihexLine({1, 0, 0, 0, 0x11}) + "\n:0100010022DD\n" + ihexLine({1, 0, 2, 0, 0x33}),
         vokSize,
         0,
         {{0, 0x11}},
         LoadStop::refused,
         "Checksum error in line 2",
         0},
        {"line without colon",
         "S1130100\n",
         vokSize,
         0,
         {},
         LoadStop::refused,
         "Invalid file type",
         -1},
        {"short record",
         ihexLine({1, 0, 0, 0, 0x11}) + "\n\n:0400000001\n",
         vokSize,
         0,
         {{0, 0x11}},
         LoadStop::refused,
         "Short record in line 3",
         0},
        {"non-hex digit",
         ":01000000X1EE\n",
         vokSize,
         0,
         {},
         LoadStop::refused,
         "Bad hex digit in line 1",
         -1},
        {"unknown type",
         ":00000006FA\n",
         vokSize,
         0,
         {},
         LoadStop::refused,
         "Bad record type in line 1",
         -1},
        {"bad length",
         ":0100000400FB\n",
         vokSize,
         0,
         {},
         LoadStop::refused,
         "Bad record length in line 1",
         -1},
        {"empty file", "", vokSize, 0, {}, LoadStop::complete, "", -1},
        {"Ctrl-Z ends the text",
         ihexLine({1, 0, 0, 0, 0x11}) + "\r\n\x1A" + ihexLine({1, 0, 1, 0, 0x22}),
         vokSize,
         0,
         {{0, 0x11}},
         LoadStop::complete,
         "",
         0},
        {"line too long",
         std::string(601, ':') + "\n",
         vokSize,
         0,
         {},
         LoadStop::tooLong,
         "Line 1 too long",
         -1},
    };
    for (const auto& c : cases) {
        Loaded got = loadText(parseIntelHexLine, bytesOf(c.text), c.size, c.offset);
        // Bytes stored before a stop remain, so refused loads have cells to compare too. written()
        // leaves out cells equal to 0xFF, so a row with that data value could not show it here.
        EXPECT_EQ(written(got.buffer), c.cells) << c.name;
        EXPECT_EQ(got.result.stop, c.stop) << c.name;
        EXPECT_EQ(loadStopText(got.result), c.stopText) << c.name;
        // The index counts only when firstSeen is set. A record that does not fit sets it as well:
        // the row past the buffer expects 2000h although nothing was stored.
        EXPECT_EQ(got.result.firstSeen ? got.result.firstIndex : -1, c.firstIndex) << c.name;
    }
}

TEST(IntelHex, FullCountRecordReadWhole) {
    std::vector<std::uint8_t> bytes{0xFF, 0x00, 0x00, 0x00};
    for (int i = 0; i < 255; ++i) bytes.push_back(std::uint8_t(i));
    const std::string line = ihexLine(bytes);
    // 255 is the largest count one byte can give. The line is a colon plus two digits for each of
    // 4 header, 255 data and 1 checksum bytes: 1 + 2 * 260 = 521.
    ASSERT_EQ(line.size(), 521u);
    Loaded got = loadText(parseIntelHexLine, bytesOf(line + "\r\n:00000001FF\r\n"), vokSize, 0);
    EXPECT_EQ(got.result.stop, LoadStop::complete);
    EXPECT_EQ(got.result.stored, 255u);
    // Data byte i has the value i, so index 254 holds 254, and index 255, just past the record,
    // must keep its 0xFF.
    EXPECT_EQ(got.buffer.storage[254], 254);
    EXPECT_EQ(got.buffer.storage[255], 0xFF);
}

TEST(IntelHex, ObjectToolLayouts) {
    const auto source = readBytes(fixture("objcopy-source.bin"));
    ASSERT_EQ(source.size(), 40u);

    // CR LF, data at 0100, a start-address record (03) before the end.
    Loaded crlf = loadText(parseIntelHexLine, readBytes(fixture("objcopy-crlf.hex")), vokSize, 0);
    EXPECT_EQ(crlf.result.stop, LoadStop::complete);
    EXPECT_EQ(slice(crlf.buffer, 0x100, 40), source);
    // The slice above sees only the 40 expected bytes; comparing with a whole image also finds
    // stray ones elsewhere.
    EXPECT_EQ(written(crlf.buffer), written(imageWith(vokSize, 0x100, source)))
        << "the start address stores nothing";
    EXPECT_EQ(crlf.result.firstIndex, 0x100);

    // LF, linear address (04) 0000 at the top, start linear address (05) at the end.
    Loaded linear = loadText(parseIntelHexLine, readBytes(fixture("linear-lf.hex")), murSize, 0x10);
    EXPECT_EQ(linear.result.stop, LoadStop::complete);
    // The 32 values 20h to 3Fh belong at 10h-2Fh: only the offset moves them, since an upper
    // address of 0000 adds nothing.
    std::vector<std::uint8_t> expect;
    for (int i = 0x20; i < 0x40; ++i) expect.push_back(std::uint8_t(i));
    EXPECT_EQ(slice(linear.buffer, 0x10, 32), expect);
    EXPECT_EQ(written(linear.buffer).size(), 32u);
    EXPECT_EQ(linear.result.firstIndex, 0x10);

    // Segment 1000 puts the data at 10100, past the buffer: nothing lands at 0100.
    Loaded segment =
        loadText(parseIntelHexLine, readBytes(fixture("objcopy-segment.hex")), vokSize, 0);
    EXPECT_EQ(segment.result.stop, LoadStop::overflow);
    EXPECT_TRUE(written(segment.buffer).empty());

    // Page 0 data, then page 1 data at the same low address.
    Loaded page1 = loadText(parseIntelHexLine, readBytes(fixture("linear-page1.hex")), vokSize, 0);
    EXPECT_EQ(page1.result.stop, LoadStop::overflow);
    // Had the upper address been ignored, the page 1 data would have replaced 11 and 22 at the
    // same low address.
    EXPECT_EQ(written(page1.buffer), (Cells{{0, 0x11}, {1, 0x22}}));
}

}  // namespace
}  // namespace koro::test
