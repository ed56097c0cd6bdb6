/*
 * Checks how TextLines cuts a byte stream into numbered lines. ChunkSource feeds it in small reads
 * and can fail at a set position; readAll collects lines until a status other than line comes
 * back. The same texts are read with several chunk sizes, because the result must not depend on
 * where a read happens to end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "buffer/TextLines.h"

namespace koro::test {
namespace {

// Hands out at most `chunk` bytes a read, so that line ends fall across reads.
class ChunkSource final : public ByteSource {
public:
    // A negative failAfter means that reads never fail.
    ChunkSource(std::string text, std::size_t chunk, int failAfter = -1)
        : text_(std::move(text)), chunk_(chunk), failAfter_(failAfter) {}
    // Zeroes got first, so a failed read delivers no bytes. The fault is checked against the
    // position before the read, so it appears at the start of a later read. Once the text is used
    // up, the call returns ok with got at 0, which is how the end is signalled.
    int read(std::span<std::uint8_t> into, std::size_t& got) override {
        got = 0;
        if (failAfter_ >= 0 && position_ >= std::size_t(failAfter_)) return dos::diskReadError;
        got = std::min({into.size(), chunk_, text_.size() - position_});
        std::copy_n(text_.begin() + std::ptrdiff_t(position_), got, into.begin());
        position_ += got;
        return dos::ok;
    }

private:
    std::string text_;
    std::size_t chunk_;
    int failAfter_;
    std::size_t position_ = 0;
};

struct Lines {
    std::vector<std::string> text;
    std::vector<std::uint32_t> numbers;
    // The status that ended the reading; it separates a normal end from a line that was too long
    // or a read error.
    LineStatus last;
};

Lines readAll(ByteSource& source) {
    TextLines lines(source);
    Lines out;
    std::string_view line;
    while ((out.last = lines.next(line)) == LineStatus::line) {
        // Copies the text at once, so the result does not depend on how long the view stays valid.
        out.text.emplace_back(line);
        out.numbers.push_back(lines.lineNumber());
    }
    return out;
}

struct LineCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    std::vector<std::uint32_t> numbers;
};

TEST(TextLines, LineEndsCtrlZAndEmptyLines) {
    const std::vector<LineCase> cases = {
        {"CR LF", "ab\r\ncd\r\n", {"ab", "cd"}, {1, 2}},
        {"LF only", "ab\ncd\n", {"ab", "cd"}, {1, 2}},
        {"CR only", "ab\rcd\r", {"ab", "cd"}, {1, 2}},
        {"no end on last line", "ab\ncd", {"ab", "cd"}, {1, 2}},
        {"empty lines skipped but counted", "\n\r\nab\n\ncd\r\n\r\n", {"ab", "cd"}, {3, 5}},
        {"LF CR is two line ends", "ab\n\rcd", {"ab", "cd"}, {1, 3}},
        {"Ctrl-Z ends the text",
         "ab\r\n\x1A"
         "cd\r\n",
         {"ab"},
         {1}},
        {"Ctrl-Z inside a line",
         "ab\x1A"
         "cd",
         {"ab"},
         {1}},
        {"empty text", "", {}, {}},
        {"blanks are kept", " a \n", {" a "}, {1}},
    };
    for (const auto& c : cases) {
        // Reads of one byte split every CR LF pair, so a CR at the end of one read must be
        // remembered in the next or the line would be counted twice.
        for (std::size_t chunk : {std::size_t(1), std::size_t(2), std::size_t(512)}) {
            ChunkSource source(c.text, chunk);
            Lines got = readAll(source);
            EXPECT_EQ(got.text, c.lines) << c.name << ", reads of " << chunk;
            EXPECT_EQ(got.numbers, c.numbers) << c.name << ", reads of " << chunk;
            EXPECT_EQ(got.last, LineStatus::endOfText) << c.name;
        }
    }
}

TEST(TextLines, LongestRecordLineReadWholeLongerRefused) {
    const std::string longest(maxRecordLine, 'A');
    // The CR LF after the longest line does not count towards the limit.
    ChunkSource fits(":1\n" + longest + "\r\n:2\n", 512);
    Lines got = readAll(fits);
    ASSERT_EQ(got.text.size(), 3u);
    EXPECT_EQ(got.text[1], longest);
    EXPECT_EQ(got.last, LineStatus::endOfText);

    // One character more is refused, and the line number still names the offending line.
    ChunkSource tooLong(":1\n" + longest + "A\n:2\n", 512);
    TextLines lines(tooLong);
    std::string_view line;
    EXPECT_EQ(lines.next(line), LineStatus::line);
    EXPECT_EQ(lines.next(line), LineStatus::tooLong);
    EXPECT_EQ(lines.lineNumber(), 2u);
}

TEST(TextLines, ReadErrorIsReportedNotTakenAsEnd) {
    // The first read delivers "ab", the line end and the c of the second line; the next read
    // starts at position 4 and fails.
    ChunkSource source("ab\ncd\nef\n", 4, 4);
    TextLines lines(source);
    std::string_view line;
    ASSERT_EQ(lines.next(line), LineStatus::line);
    EXPECT_EQ(line, "ab");
    // "cd" was cut by the failed read: it is not handed out as a line.
    EXPECT_EQ(lines.next(line), LineStatus::readError);
    EXPECT_EQ(lines.readError(), dos::diskReadError);
}

}  // namespace
}  // namespace koro::test
