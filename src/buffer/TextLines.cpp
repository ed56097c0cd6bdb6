#include "buffer/TextLines.h"

#include <algorithm>

namespace koro {

int MemorySource::read(std::span<std::uint8_t> into, std::size_t& got) {
    got = std::min(into.size(), bytes_.size() - position_);
    std::copy_n(bytes_.begin() + std::ptrdiff_t(position_), got, into.begin());
    position_ += got;
    return dos::ok;
}

namespace {
constexpr int carriageReturn = 13, lineFeed = 10, ctrlZ = 26;
}  // namespace

int TextLines::nextByte() {
    if (ended_) return -1;
    if (blockPosition_ == blockLength_) {
        std::size_t got = 0;
        int rc = source_.read(block_, got);
        if (rc != dos::ok) readError_ = rc;
        if (rc != dos::ok || got == 0) {
            ended_ = true;
            return -1;
        }
        blockLength_ = got;
        blockPosition_ = 0;
    }
    std::uint8_t b = block_[blockPosition_++];
    if (b == ctrlZ) {
        ended_ = true;
        return -1;
    }
    return b;
}

LineStatus TextLines::next(std::string_view& line) {
    line = {};
    while (true) {
        std::size_t length = 0;
        bool tooLong = false;
        int b = nextByte();
        // The LF of a CR LF pair belongs to the line end before it.
        if (afterCarriageReturn_ && b == lineFeed) b = nextByte();
        afterCarriageReturn_ = false;
        if (b < 0) return readError_ != dos::ok ? LineStatus::readError : LineStatus::endOfText;
        ++lineNumber_;
        while (b >= 0 && b != carriageReturn && b != lineFeed) {
            if (length < line_.size()) {
                line_[length++] = char(b);
            } else {
                tooLong = true;
                break;
            }
            b = nextByte();
        }
        if (readError_ != dos::ok) return LineStatus::readError;
        if (tooLong) return LineStatus::tooLong;
        afterCarriageReturn_ = b == carriageReturn;
        if (length > 0) {
            line = {line_.data(), length};
            return LineStatus::line;
        }
        if (b < 0) return LineStatus::endOfText;
    }
}

}  // namespace koro
