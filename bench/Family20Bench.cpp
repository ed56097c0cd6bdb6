// The 20-pin routines over a whole AT89C2051 (2 KB) on the simulated MUR board with
// the virtual clock: register accesses and wall time per chip byte, and the time
// the same run would take on a real board: the waits it asks for, plus one ISA
// port access (about 1 us) per register access.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "SimMachine.h"
#include "sim/MurSimulation.h"

namespace {

using namespace koro;

constexpr std::int32_t chipBytes = 0x800;

struct Family20Rig : bench::VirtualClockHolder, bench::SimMachine {
    Family20Rig() : SimMachine(murConfig(), {}, chipBytes - 1, clock) {
        for (std::int32_t a = 0; a < chipBytes; ++a) m->buffer.set(a, std::uint8_t(a * 7 + 1));
    }
    sim::Chip20& chip() { return *dynamic_cast<sim::MurSimulation&>(*simulation).chip(); }
};

struct Totals {
    std::uint64_t accesses = 0, waitNs = 0, virtualNs = 0;
};

template <typename Work>
void measure(Family20Rig& r, Totals& t, Work&& work) {
    r.tally.reset();
    const auto start = r.clock.nowNs();
    work();
    t.accesses += r.tally.busAccesses();
    t.waitNs += r.tally.requestedWaitNs();
    t.virtualNs += r.clock.nowNs() - start;
}

void report(benchmark::State& state, Family20Rig& r, const Totals& t) {
    const double runs = double(state.iterations());
    state.counters["accesses_per_byte"] = double(t.accesses) / (double(chipBytes) * runs);
    state.counters["wall_s_per_byte"] =
        benchmark::Counter(double(chipBytes), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
    state.counters["hw_wait_ms_per_run"] = double(t.waitNs) / 1e6 / runs;
    state.counters["hw_ms_per_run"] = (double(t.waitNs) + double(t.accesses) * 1000.0) / 1e6 / runs;
    state.counters["virtual_ms_per_run"] = double(t.virtualNs) / 1e6 / runs;
    state.counters["violations"] = double(r.simulation->violations().count());
}

void Family20ReadRange2K(benchmark::State& state) {
    Family20Rig r;
    std::copy(r.m->buffer.bytes().begin(), r.m->buffer.bytes().end(), r.chip().memory().begin());
    Totals t;
    for (auto _ : state) {
        measure(r, t, [&] { r.driver->readRange(*r.m, 0, chipBytes - 1, 0); });
        r.console.gotoXY(1, 1);
    }
    report(state, r, t);
}
BENCHMARK(Family20ReadRange2K)->Unit(benchmark::kMillisecond);

void Family20ProgramRange2K(benchmark::State& state) {
    Family20Rig r;
    Totals t;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(r.chip().memory().begin(), r.chip().memory().end(), std::uint8_t{0xFF});
        r.console.gotoXY(1, 1);
        state.ResumeTiming();
        measure(r, t, [&] {
            if (r.driver->programRange(*r.m, 0, chipBytes - 1, 0) != chipBytes)
                state.SkipWithError("programming failed");
        });
    }
    report(state, r, t);
}
BENCHMARK(Family20ProgramRange2K)->Unit(benchmark::kMillisecond);

}  // namespace
