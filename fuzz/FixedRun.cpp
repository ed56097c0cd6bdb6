// A fixed, repeatable run of the fuzz entries for the test suite: every fixture under
// a few headers, then a number of inputs made from them by seeded mutations and by
// generated record lines with right checksums, which reach the storing paths that
// random bytes seldom do. A fault aborts the run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzEntries.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Feeds inputs to the three file readers and the key decoder: first every fixture behind each
// fixed header, then generated files that mutate has altered. All random choices come from one
// generator with a constant start, so the same fixtures and count repeat the same inputs. That
// also makes the order of draws matter: adding or moving one shifts the inputs that follow. Along
// the way run counts the inputs from which each reader stored something, and main prints these
// counts as a sign of how far the inputs got.
struct Random {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint64_t next() {
        // The start value must not be zero, because shifts and exclusive ors of zero would return
        // zero for ever.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // The result is 0 to n - 1. For n = 0 it is 0 without a draw, which avoids a division by zero.
    std::size_t below(std::size_t n) { return n == 0 ? 0 : std::size_t(next() % n); }
    std::uint8_t byte() { return std::uint8_t(next()); }
};

// Inputs of each reader that stored at least one byte.
struct Reached {
    std::size_t intelHex = 0, sRecord = 0, binary = 0;
};

void run(const Bytes& input, Reached& reached) {
    // The comparison adds 0 or 1, so this counts inputs and not bytes.
    reached.intelHex += koro::fuzz::intelHexInput(input.data(), input.size()) > 0;
    reached.sRecord += koro::fuzz::sRecordInput(input.data(), input.size()) > 0;
    reached.binary += koro::fuzz::binaryInput(input.data(), input.size()) > 0;
    koro::fuzz::keyDecoderInput(input.data(), input.size());
}

std::string hexByte(std::uint8_t b) {
    static const char* digits = "0123456789ABCDEF";
    return {digits[b >> 4], digits[b & 15]};
}

// A well-formed record line of random type, address and count.
std::string recordLine(Random& r, bool intelHex) {
    // One time in four the count is any byte, otherwise 0 to 19.
    std::uint8_t count = r.below(4) == 0 ? r.byte() : std::uint8_t(r.below(20));
    std::string line;
    // Mostly the count that the record type needs, sometimes any.
    const bool anyCount = r.below(16) == 0;
    if (intelHex) {
        const std::uint8_t types[] = {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
        // Half of the twelve entries are 0, so data records are the most frequent. The entries are
        // single bytes, which lets sizeof serve as their number.
        const std::uint8_t type = types[r.below(sizeof types)];
        // Indexed by record type and read only for types 1 to 5; type 6 has no entry and keeps its
        // random count.
        const std::uint8_t needs[] = {0, 0, 2, 4, 2, 4};
        if (type >= 1 && type <= 5 && !anyCount) count = needs[type];
        // Half of these records set the upper address to zero, which keeps later records low. The
        // checksum is the negated sum: 02 + 04 = 06 gives FA.
        if (type == 4 && !anyCount && r.below(2) == 0) return ":020000040000FA\n";
        // Three times in four the high byte is 0 to 8, for addresses below 0x0900.
        const std::uint8_t hi = r.below(4) != 0 ? std::uint8_t(r.below(0x09)) : r.byte(),
                           lo = r.byte();
        std::uint8_t sum = std::uint8_t(count + hi + lo + type);
        line = ":" + hexByte(count) + hexByte(hi) + hexByte(lo) + hexByte(type);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t b = r.byte();
            sum = std::uint8_t(sum + b);
            line += hexByte(b);
        }
        line += hexByte(std::uint8_t(-sum));
    } else {
        const char type = char('0' + r.below(10));
        // Address length by type digit: S1 has 2 bytes, S2 has 3, S3 has 4.
        const std::uint8_t addressBytes[] = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};
        // The count must at least cover the address and the checksum, so an S3 record with a count
        // of 2 is raised to 5.
        if (!anyCount)
            count = std::max<std::uint8_t>(count, std::uint8_t(addressBytes[type - '0'] + 1));
        std::uint8_t sum = count;
        line = std::string("S") + type + hexByte(count);
        // The count covers the checksum too.
        for (std::size_t i = 0; i + 1 < count; ++i) {
            // Addresses mostly within the buffers' reach.
            const std::size_t zeros =
                addressBytes[type - '0'] > 2 ? addressBytes[type - '0'] - 2 : 0;
            // With a 4-byte address two leading bytes are 0, the third is mostly 0 to 8, and the
            // fourth and the data are random. With a 2-byte address the limit falls on the first
            // byte.
            const std::uint8_t b = i < zeros || (i == zeros && r.below(4) != 0)
                                       ? std::uint8_t(i == zeros ? r.below(0x09) : 0)
                                       : r.byte();
            sum = std::uint8_t(sum + b);
            line += hexByte(b);
        }
        line += hexByte(std::uint8_t(~sum));
    }
    const char* ends[] = {"\r\n", "\n", "\r"};
    return line + ends[r.below(3)];
}

// Applies the given number of random edits to a copy of the seed and then draws a new header. With
// 0 steps only the header changes.
Bytes mutate(Random& r, const Bytes& seed, std::size_t steps) {
    Bytes b = seed;
    for (std::size_t s = 0; s < steps; ++s) {
        // The position may equal the size, which is valid for an insert but not for an element;
        // hence the checks before b[at].
        const std::size_t at = r.below(b.size() + 1);
        switch (r.below(7)) {
            case 0:
                if (at < b.size()) b[at] = r.byte();
                break;
            case 1:
                // The string has 24 characters, so its closing null is not picked.
                if (at < b.size()) b[at] = std::uint8_t("0123456789ABCDEFabcdef:S"[r.below(24)]);
                break;
            case 2: {
                const std::uint8_t ends[] = {'\r', '\n', 26, ' '};
                b.insert(b.begin() + std::ptrdiff_t(at), ends[r.below(4)]);
                break;
            }
            case 3:
                // Removes up to 39 bytes; the minimum stops the range at the end of the input.
                b.erase(b.begin() + std::ptrdiff_t(at),
                        b.begin() + std::ptrdiff_t(std::min(b.size(), at + r.below(40))));
                break;
            case 4: {
                const std::string line = recordLine(r, r.below(2) == 0);
                b.insert(b.begin() + std::ptrdiff_t(at), line.begin(), line.end());
                break;
            }
            case 5: {
                const std::size_t n = std::min(b.size() - std::min(b.size(), at), r.below(64));
                // The slice is copied out first, because a vector's insert must not be given a
                // range from the vector itself.
                const Bytes copy(b.begin() + std::ptrdiff_t(at),
                                 b.begin() + std::ptrdiff_t(at + n));
                b.insert(b.begin() + std::ptrdiff_t(r.below(b.size() + 1)), copy.begin(),
                         copy.end());
                break;
            }
            default:
                if (at < b.size()) b.resize(at);
                break;
        }
    }
    // Header: buffer size and lane, then an offset that mostly keeps records in reach.
    if (b.size() >= 4) {
        // The edits can hit or shift the first four bytes, so the header is written after them. An
        // input cut below four bytes is passed on as it is.
        b[0] = r.byte();
        b[1] = r.below(8) == 0 ? r.byte() : 0;
        // One time in eight this is any byte; the other times it is 0 to 7 or plain 0, with equal
        // chance.
        b[2] = std::uint8_t(r.below(8) == 0 ? r.byte() : r.below(2) == 0 ? r.below(8) : 0);
        b[3] = r.below(2) == 0 ? r.byte() : 0;
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s fixture-directory generated-count\n", argv[0]);
        return 2;
    }
    std::vector<Bytes> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (seeds.empty()) {
        std::fprintf(stderr, "no fixtures in %s\n", argv[1]);
        return 2;
    }
    std::sort(seeds.begin(), seeds.end());  // the run does not depend on directory order

    const Bytes headers[] = {
        {0, 0, 0, 0}, {1, 0, 0, 0}, {6, 0, 0x01, 0x00}, {7, 0x01, 0x80, 0x00}, {2, 0, 0x1F, 0xF0}};
    std::size_t inputs = 0;
    Reached reached;
    for (const Bytes& seed : seeds) {
        for (const Bytes& header : headers) {
            Bytes input = header;
            input.insert(input.end(), seed.begin(), seed.end());
            run(input, reached);
            ++inputs;
        }
    }
    Random r;
    // Text that is not a number gives 0, and then only the fixtures are run.
    const long generated = std::strtol(argv[2], nullptr, 10);
    for (long i = 0; i < generated; ++i) {
        // The four zero bytes hold the header's place until mutate fills it in.
        Bytes seed(4, 0);
        if (i % 3 == 0) {
            // A file of generated records only.
            const bool intelHex = r.below(2) == 0;
            // One to twelve lines, all in the one format drawn above.
            for (std::size_t n = 1 + r.below(12); n > 0; --n) {
                const std::string line = recordLine(r, intelHex);
                seed.insert(seed.end(), line.begin(), line.end());
            }
        } else {
            const Bytes& fixture = seeds[r.below(seeds.size())];
            seed.insert(seed.end(), fixture.begin(), fixture.end());
        }
        // Multiples of 6 are also multiples of 3, so every second file of generated records keeps
        // its lines intact: i = 0 is unedited, i = 3 is edited. Inputs made from fixtures get one
        // to eight edits.
        run(i % 6 == 0 ? mutate(r, seed, 0) : mutate(r, seed, 1 + r.below(8)), reached);
        ++inputs;
    }
    std::printf("%zu inputs; stored bytes: Intel HEX %zu, S-record %zu, binary %zu\n", inputs,
                reached.intelHex, reached.sRecord, reached.binary);
    return 0;
}
