// Load time of a full-buffer file, from memory: the readers' own work without the disk.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "buffer/BinaryLanes.h"
#include "buffer/IntelHexRecord.h"
#include "buffer/LoadRecords.h"
#include "buffer/SRecordLine.h"
#include "buffer/TextLines.h"

namespace {

using namespace koro;

// Builds one 8 KB file per format in memory and times how the matching reader stores it in a
// DeviceBuffer. The benchmarks differ only in the file and in the load function they hand to
// loadFullBuffer, which does the timing and the counters. Building the file happens before the
// timed loop.
std::string hexByte(unsigned v) {
    static constexpr char d[] = "0123456789ABCDEF";
    // The masks drop all but the low byte, so a whole address can be passed for its low half:
    // 0x1F20 gives "20".
    return {d[(v >> 4) & 15], d[v & 15]};
}

// 8 KB as Intel HEX records of 16 bytes, as object-file tools write them.
std::vector<std::uint8_t> intelHexImage() {
    std::string text;
    for (unsigned address = 0; address < 0x2000; address += 16) {
        // The sum covers the count, both address bytes, the type (0 here) and the data; at 0x0120
        // it starts as 16 + 1 + 32 = 49.
        unsigned sum = 16 + (address >> 8) + (address & 0xFF);
        std::string line = ":10" + hexByte(address >> 8) + hexByte(address) + "00";
        for (unsigned i = 0; i < 16; ++i) {
            const unsigned b = (address + i * 7) & 0xFF;
            sum += b;
            line += hexByte(b);
        }
        // The checksum is the two's complement of the low byte: 0x1F8 gives 0x08. The outer mask
        // matters when that byte is 0, where 0x100 must become 00.
        text += line + hexByte((0x100 - (sum & 0xFF)) & 0xFF) + "\r\n";
    }
    text += ":00000001FF\r\n";
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> sRecordImage() {
    std::string text = "S00600004844521B\n";
    for (unsigned address = 0; address < 0x2000; address += 16) {
        // The count of 19 (0x13) is two address bytes, 16 data bytes and the checksum itself. It
        // is part of the sum, the record type is not.
        unsigned sum = 19 + (address >> 8) + (address & 0xFF);
        std::string line = "S113" + hexByte(address >> 8) + hexByte(address);
        for (unsigned i = 0; i < 16; ++i) {
            const unsigned b = (address + i * 7) & 0xFF;
            sum += b;
            line += hexByte(b);
        }
        // S-records use the one's complement instead, so a sum of 0x1F8 gives 0x07.
        text += line + hexByte(~sum & 0xFF) + "\n";
    }
    text += "S9030000FC\n";
    return {text.begin(), text.end()};
}

template <typename Load>
void loadFullBuffer(benchmark::State& state, const std::vector<std::uint8_t>& file, Load&& load) {
    DeviceBuffer buffer;
    std::uint32_t stored = 0;
    for (auto _ : state) {
        // A new source each pass starts again at the file's first byte, while the buffer is
        // reused.
        MemorySource source(file);
        stored = load(source, buffer);
        benchmark::DoNotOptimize(buffer.storage.data());
    }
    state.counters["file_bytes"] = double(file.size());
    state.counters["stored"] = double(stored);
    // The throughput counts file bytes, not stored ones: an Intel HEX line of 45 characters
    // carries 16 data bytes.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(file.size()));
}

void LoadIntelHex8K(benchmark::State& state) {
    loadFullBuffer(state, intelHexImage(), [](ByteSource& s, DeviceBuffer& b) {
        return loadRecords(s, parseIntelHexLine, b, 0).stored;
    });
}
BENCHMARK(LoadIntelHex8K)->Unit(benchmark::kMicrosecond);

void LoadSRecords8K(benchmark::State& state) {
    loadFullBuffer(state, sRecordImage(), [](ByteSource& s, DeviceBuffer& b) {
        return loadRecords(s, parseSRecordLine, b, 0).stored;
    });
}
BENCHMARK(LoadSRecords8K)->Unit(benchmark::kMicrosecond);

void LoadBinary8K(benchmark::State& state) {
    std::vector<std::uint8_t> file(0x2000);
    for (std::size_t i = 0; i < file.size(); ++i) file[i] = std::uint8_t(i * 7);
    loadFullBuffer(state, file, [](ByteSource& s, DeviceBuffer& b) {
        return loadBinaryBytes(s, 3, b, 0).stored;
    });
}
BENCHMARK(LoadBinary8K)->Unit(benchmark::kMicrosecond);

}  // namespace
