/*
 * Checks the batch command line without touching a chip: finding the verb, parsing what follows
 * it, choosing a file format, writing record files and drawing the progress line. Parsing takes
 * two steps, joined by the parse helper: findBatchVerb gives the verb's index in argv, and
 * parseBatchCommand works from that index, filling a command or an error and listing the platform
 * arguments it leaves to others. The record test goes the whole way round, from bytes to text and
 * back into a device buffer, then pins two short outputs literally.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buffer/IntelHexRecord.h"
#include "buffer/LoadRecords.h"
#include "buffer/SRecordLine.h"
#include "buffer/TextLines.h"
#include "programs/BatchCommand.h"
#include "programs/BatchFiles.h"
#include "programs/BatchProgress.h"

namespace koro::test {
namespace {

struct Parsed {
    // Stays at error when parse returns early for want of a verb.
    BatchParse result = BatchParse::error;
    BatchCommand command;
    std::vector<std::string> platform;  // the platform arguments handed on
    std::string help, error;
};

// Puts the program name in argv[0], so the first real argument has index 1 and 0 is free to mean
// that no verb was found. The argv pointers lead into args, which must be complete before they are
// taken, since a later insert could move the strings.
Parsed parse(const ProgramConfig& config, std::vector<std::string> args) {
    args.insert(args.begin(), std::string(config.name));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    const int verbAt = findBatchVerb(int(argv.size()), argv.data());
    if (verbAt == 0) {
        p.error = "no verb";
        return p;
    }
    std::vector<int> platform;
    p.result = parseBatchCommand(config, int(argv.size()), argv.data(), verbAt, p.command, platform,
                                 p.help, p.error);
    // Platform arguments come back as indices into argv; they become strings here because argv and
    // args end with this function.
    for (int i : platform) p.platform.push_back(argv[std::size_t(i)]);
    return p;
}

TEST(BatchCommand, VerbIsFoundPastPlatformOptionsAndTheirValues) {
    struct Case {
        std::vector<std::string> args;
        int verbAt;
    };
    // Indices count the program name added below. In the fourth row --chip takes AT89C52 as its
    // value but --virtual-clock takes none, so read, at index 4, is the verb. A stray word ends
    // the search with 0 even though blank follows it.
    const std::vector<Case> cases{
        {{"program", "x.hex"}, 1},
        {{"--lpt1", "sim", "blank"}, 3},
        {{"--lpt1=sim", "blank"}, 2},
        {{"--chip", "AT89C52", "--virtual-clock", "read", "x"}, 4},
        // A chip image named like a verb is a value, not the verb.
        {{"--chip-image", "erase", "blank"}, 3},
        {{"--virtual-clock"}, 0},
        {{"stray", "blank"}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "vok");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        EXPECT_EQ(findBatchVerb(int(argv.size()), argv.data()), c.verbAt)
            << ::testing::PrintToString(c.args);
    }
}

TEST(BatchCommand, OptionsInShortLongAndInlineForms) {
    // Addresses are hexadecimal with or without a mark: 10, 1FFFh and 0x20 give 0x10, 0x1FFF and
    // 0x20. A short option may carry its value attached, as in -pLPT2, and the device type is
    // upper-cased.
    Parsed p = parse(vokConfig(), {"program", "-t", "at89c52", "-pLPT2", "--start=10", "--end",
                                   "1FFFh", "--buffer-start", "0x20", "-f", "srec", "--offset",
                                   "18000", "--force", "-v", "fw.s19"});
    ASSERT_EQ(p.result, BatchParse::run) << p.error;
    const BatchCommand& c = p.command;
    EXPECT_EQ(c.verb, BatchVerb::program);
    EXPECT_EQ(c.type, "AT89C52");
    EXPECT_EQ(c.port, 2);
    EXPECT_EQ(c.start, 0x10);
    EXPECT_EQ(c.end, 0x1FFF);
    EXPECT_EQ(c.bufferStart, 0x20);
    EXPECT_EQ(c.format, FileFormat::srec);
    // An offset may pass FFFF, the ceiling for --start and --end.
    EXPECT_EQ(c.offset, 0x18000);
    EXPECT_TRUE(c.force);
    EXPECT_TRUE(c.verbose);
    EXPECT_EQ(c.file, "fw.s19");

    // -qh is two short options in one word; the h turns the result into help, and the usage shown
    // is that of the verb given.
    p = parse(murConfig(), {"lock", "2", "-qh"});
    EXPECT_EQ(p.result, BatchParse::help);
    EXPECT_NE(p.help.find("Usage: mur [platform options] lock [options] LEVEL"), std::string::npos);

    // After -- a leading dash no longer marks an option. --lane is accepted without --format
    // because the .bin ending already makes the file binary.
    p = parse(murConfig(), {"verify", "--lane", "odd", "--", "-odd.bin"});
    ASSERT_EQ(p.result, BatchParse::run) << p.error;
    EXPECT_EQ(p.command.file, "-odd.bin");
    EXPECT_EQ(p.command.lane, Lane::odd);
}

TEST(BatchCommand, PlatformOptionsAfterTheVerbAreHandedOn) {
    Parsed p = parse(vokConfig(), {"blank", "--virtual-clock", "--chip", "AT89C55",
                                   "--fault=no-chip", "-q", "--log", "trace.log"});
    ASSERT_EQ(p.result, BatchParse::run) << p.error;
    // Order is kept, and a separate value travels with its option: AT89C55 and trace.log are
    // handed on, not taken as file arguments. -q belongs to the batch command and stays out of the
    // list.
    EXPECT_EQ(p.platform, (std::vector<std::string>{"--virtual-clock", "--chip", "AT89C55",
                                                    "--fault=no-chip", "--log", "trace.log"}));
    EXPECT_TRUE(p.command.quiet);
}

TEST(BatchCommand, UsageErrorsGetOneClearLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Several rows sit just outside a limit: 10000 is one past FFFF, and lock levels 0 and 4 lie
    // on either side of 1 to 3. For --lane the file's format counts too: x.hex is refused as not
    // binary, while x.bin gets as far as the check of the value middle.
    const std::vector<Case> cases{
        {{"program"}, "program needs FILE"},
        {{"read", "a", "b"}, "unexpected argument b after read"},
        {{"blank", "--bogus"}, "unknown option --bogus for blank"},
        {{"blank", "-x"}, "unknown option -x for blank"},
        {{"blank", "--start", "0"},
         "--start does not apply to blank, which works on the whole chip"},
        {{"read", "x", "--start", "10000"},
         "bad address for --start: 10000 (hexadecimal, 0 to FFFF)"},
        {{"read", "x", "--end", "12g"}, "bad address for --end: 12g (hexadecimal, 0 to FFFF)"},
        {{"read", "x", "--end"}, "--end needs a value"},
        {{"read", "x", "-t", "AT89C2051"},
         "unknown device type AT89C2051 (vok knows AT89C51, AT89C52, AT89C55)"},
        {{"read", "x", "-p", "LPT4"}, "bad port LPT4 (LPT1, LPT2 or LPT3)"},
        {{"read", "x", "-f", "elf"}, "bad format elf (hex, srec or bin)"},
        {{"read", "x", "--lane", "odd"}, "--lane does not apply to read"},
        {{"read", "x", "--offset", "10"}, "--offset does not apply to read"},
        {{"verify", "x.hex", "--lane", "odd"},
         "--lane applies to binary files only (use --format bin)"},
        {{"verify", "x.bin", "--lane", "middle"}, "bad lane middle (odd, even or all)"},
        {{"verify", "x.hex", "--force"}, "--force does not apply to verify"},
        {{"signature", "--quiet=1"}, "--quiet takes no value"},
        {{"lock"}, "lock needs LEVEL"},
        {{"lock", "0"}, "bad lock level 0 (1 to 3)"},
        {{"lock", "4"}, "bad lock level 4 (1 to 3)"},
        {{"blank", "-q", "-v"}, "--quiet and --verbose exclude each other"},
        {{"blank", "--lpt1"}, "--lpt1 needs a value"},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(vokConfig(), c.args);
        EXPECT_EQ(p.result, BatchParse::error) << ::testing::PrintToString(c.args);
        EXPECT_EQ(p.error, c.error) << ::testing::PrintToString(c.args);
    }
    // The highest lock level depends on the program's config: the message for vok says 1 to 3,
    // while mur stops at 2.
    EXPECT_EQ(parse(murConfig(), {"lock", "3"}).error, "bad lock level 3 (1 to 2)");
    EXPECT_EQ(parse(murConfig(), {"lock", "2"}).command.lockLevel, 2);
}

TEST(BatchCommand, FormatFollowsTheNameWhenNotGiven) {
    struct Case {
        FileFormat asked;
        std::string name;
        FileFormat format;
    };
    // The ending is matched in either case and only within the last path component, so the dot in
    // a.hex/fw does not count, and .hex alone is a name without an ending. Getting fromName back
    // means the name settled nothing. A format asked for outright wins over the name.
    const std::vector<Case> cases{
        {FileFormat::fromName, "fw.hex", FileFormat::hex},
        {FileFormat::fromName, "FW.IHX", FileFormat::hex},
        {FileFormat::fromName, "fw.s19", FileFormat::srec},
        {FileFormat::fromName, "dir/fw.SREC", FileFormat::srec},
        {FileFormat::fromName, "fw.bin", FileFormat::bin},
        {FileFormat::fromName, "fw", FileFormat::fromName},
        {FileFormat::fromName, ".hex", FileFormat::fromName},
        {FileFormat::fromName, "a.hex/fw", FileFormat::fromName},
        {FileFormat::bin, "fw.hex", FileFormat::bin},
    };
    for (const auto& c : cases) EXPECT_EQ(resolveFormat(c.asked, c.name), c.format) << c.name;
}

// The records the batch mode writes load back through the Load dialog's readers to
// the same bytes at the same addresses.
TEST(BatchFiles, WrittenRecordsReadBackThroughTheReaders) {
    std::vector<std::uint8_t> bytes(37);
    // 53 is odd, so the 37 values all differ modulo 256 and a swapped or misplaced byte shows up.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(i * 53 + 7);
    for (const bool srec : {false, true}) {
        const std::string text = srec ? sRecordText(bytes, 0x1F00) : intelHexText(bytes, 0x1F00);
        const std::span<const std::uint8_t> raw(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                text.size());
        MemorySource source(raw);
        DeviceBuffer buffer;
        // Filled with FF so that the byte just after the data, at 0x1F00 + 37 = 0x1F25, shows
        // whether the load wrote too far.
        buffer.storage.fill(0xFF);
        const TextLoadResult r =
            loadRecords(source, srec ? parseSRecordLine : parseIntelHexLine, buffer, 0);
        EXPECT_EQ(r.stop, LoadStop::complete) << text;
        EXPECT_EQ(r.stored, bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i)
            EXPECT_EQ(buffer.get(0x1F00 + std::int64_t(i)), bytes[i]);
        EXPECT_EQ(buffer.get(0x1F00 + std::int64_t(bytes.size())), 0xFF);
    }
    // The checksum is the two's complement of the byte sum, in hexadecimal:
    // 04+00+10+00+07+3C+71+A6 = 16E, and 100 - 6E = 92.
    EXPECT_EQ(intelHexText(std::span<const std::uint8_t>(bytes.data(), 4), 0x10),
              ":04001000073C71A692\n:00000001FF\n");
    // The count 07 covers two address bytes, four data bytes and the checksum. Here the sum's low
    // byte is inverted: 07+00+10+07+3C+71+A6 = 171, and 71 becomes 8E.
    EXPECT_EQ(sRecordText(std::span<const std::uint8_t>(bytes.data(), 4), 0x10),
              "S1070010073C71A68E\nS9030000FC\n");
}

TEST(BatchProgress, BarShowsPercentAndTimeLeft) {
    // Progress is given in thousandths: 500 fills 15 of the 30 cells and reads 50%. The name is
    // padded so that the bar starts in the same column for all three verbs, and 75.0 at the
    // halfway point shows as 1:15, minutes and seconds.
    EXPECT_EQ(progressLine("program", 500, 75.0, true),
              "program    [###############...............]  50%  1:15 left");
    // With false as the last argument the time is left off.
    EXPECT_EQ(progressLine("verify", 1000, 0.0, false),
              "verify     [##############################] 100%");
    EXPECT_EQ(progressLine("read", 0, 0.0, false),
              "read       [..............................]   0%");
}

}  // namespace
}  // namespace koro::test
