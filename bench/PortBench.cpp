// Register accesses per second through the port layer to the simulated board.
#include <benchmark/benchmark.h>

#include "adapter/Bus.h"
#include "family40/Driver40.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Keyboard.h"
#include "shell/Machine.h"
#include "sim/Board.h"

namespace {

using namespace koro;

// Measures the cost of reaching the simulated board at three levels: a bare port write, a latch
// write and an adapter byte read through the machine. The rig attaches the board at 0x378 and
// gives the machine the data, status and control addresses that follow from that base. Members are
// built in the order declared and later ones are made from earlier ones, so that order must be
// kept.
struct BenchRig {
    VirtualClock clock;
    PortIo port{clock};
    BiosData bios;
    VideoMemory video;
    Console console{video};
    ScriptedKeyboard keys;
    sim::Violations violations;
    sim::FixedByteAdapter adapter{0x5A};
    sim::Board board{clock, violations, &adapter};
    std::unique_ptr<ChipDriver> driver = makeFamily40Driver();
    Machine m{vokConfig(), Services{port, bios, video, console, keys, clock, nullptr, nullptr},
              *driver};
    BenchRig() {
        port.attach(0x378, board);
        m.state.dataPort = 0x378;
        m.state.statusPort = 0x379;
        m.state.controlPort = 0x37A;
    }
};

void PortWriteToSimulatedBoard(benchmark::State& state) {
    BenchRig r;
    std::uint8_t v = 0;
    for (auto _ : state) {
        // The written values cycle through 0 to 15. Each iteration makes one write, so the
        // iteration count serves as the access count.
        r.port.out(0x37A, std::uint8_t(v & 0x0F));
        ++v;
    }
    state.counters["accesses/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(PortWriteToSimulatedBoard);

void WriteLatchOnSimulatedBoard(benchmark::State& state) {
    BenchRig r;
    std::uint8_t v = 0;
    for (auto _ : state) writeLatch(r.m, 3, v++);
    // How many accesses one call makes is up to writeLatch, so the rate uses the port's own count
    // and not the iterations.
    state.counters["accesses/s"] =
        benchmark::Counter(double(r.port.accessCount()), benchmark::Counter::kIsRate);
}
BENCHMARK(WriteLatchOnSimulatedBoard);

void ReadAdapterByteOnSimulatedBoard(benchmark::State& state) {
    BenchRig r;
    for (auto _ : state) benchmark::DoNotOptimize(readAdapterByte(r.m));
    state.counters["accesses/s"] =
        benchmark::Counter(double(r.port.accessCount()), benchmark::Counter::kIsRate);
}
BENCHMARK(ReadAdapterByteOnSimulatedBoard);

}  // namespace
