// The 40-pin routines over 4 KB on the simulated board with the virtual clock:
// register accesses and wall time per chip byte, and the time the same run would
// take on a real board: the waits it asks for, plus one ISA port access (about
// 1 us) per register access.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "SimMachine.h"
#include "sim/VokSimulation.h"

namespace {

using namespace koro;

// Runs the driver's readRange or programRange over the whole range once per iteration and sums
// three figures taken around each run: register accesses, requested waits and virtual time. The
// report divides the sums by the number of runs, so the counters do not grow with the iterations.
// The tally and the clock belong to the rig and carry on from run to run, so each run first resets
// the one and notes the start value of the other.
constexpr std::int32_t chipBytes = 0x1000;

// The clock's holder must stay the first base: bases are built in the order listed, and SimMachine
// takes a reference to that clock.
struct Family40Rig : bench::VirtualClockHolder, bench::SimMachine {
    explicit Family40Rig(int vppVolts)
        : SimMachine(vokConfig(), options(vppVolts), chipBytes - 1, clock) {
        // Since 7 is odd, each stretch of 256 addresses holds every byte value once, 0xFF
        // included.
        for (std::int32_t a = 0; a < chipBytes; ++a) m->buffer.set(a, std::uint8_t(a * 7 + 1));
    }
    static sim::SimOptions options(int vppVolts) {
        sim::SimOptions o;
        o.chip = "AT89C51";
        o.vppVolts = vppVolts;
        return o;
    }
    sim::Chip40& chip() { return *dynamic_cast<sim::VokSimulation&>(*simulation).chip(); }
};

void report(benchmark::State& state, Family40Rig& r, std::uint64_t accesses, std::uint64_t waitNs,
            std::uint64_t virtualNs, std::int64_t runs) {
    const double bytes = double(chipBytes) * double(runs);
    state.counters["accesses_per_byte"] = double(accesses) / bytes;
    // The plain rate would be bytes per second over all iterations; kInvert turns it into seconds
    // per byte.
    state.counters["wall_s_per_byte"] =
        benchmark::Counter(double(chipBytes), benchmark::Counter::kIsIterationInvariantRate |
                                                  benchmark::Counter::kInvert);
    state.counters["hw_wait_ms_per_run"] = double(waitNs) / 1e6 / double(runs);
    // An access counts as 1000 ns, so 50 ms of waits and 20,000 accesses give 50 + 20 = 70 ms.
    state.counters["hw_ms_per_run"] =
        (double(waitNs) + double(accesses) * 1000.0) / 1e6 / double(runs);
    state.counters["virtual_ms_per_run"] = double(virtualNs) / 1e6 / double(runs);
    state.counters["violations"] = double(r.simulation->violations().count());
}

void Family40ReadRange4K(benchmark::State& state) {
    Family40Rig r(5);
    std::uint64_t accesses = 0, waits = 0, virtualNs = 0;
    for (auto _ : state) {
        r.tally.reset();
        const auto start = r.clock.nowNs();
        r.driver->readRange(*r.m, 0, chipBytes - 1, 0);
        accesses += r.tally.busAccesses();
        waits += r.tally.requestedWaitNs();
        virtualNs += r.clock.nowNs() - start;
        r.console.gotoXY(1, 1);
    }
    report(state, r, accesses, waits, virtualNs, state.iterations());
}
BENCHMARK(Family40ReadRange4K)->Unit(benchmark::kMillisecond);

void Family40ProgramRange4K(benchmark::State& state) {
    Family40Rig r(int(state.range(0)));
    std::uint64_t accesses = 0, waits = 0, virtualNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous run left its image in the chip, so it is set back to 0xFF, with the timer
        // stopped to keep the fill out of the wall time.
        std::fill(r.chip().memory().begin(), r.chip().memory().end(), std::uint8_t{0xFF});
        r.console.gotoXY(1, 1);
        r.tally.reset();
        state.ResumeTiming();
        const auto start = r.clock.nowNs();
        const std::int32_t result = r.driver->programRange(*r.m, 0, chipBytes - 1, 0);
        // A complete run returns the address after the last one. SkipWithError does not leave the
        // loop body, so the sums below are still updated for a failed run.
        if (result != chipBytes) state.SkipWithError("programming failed");
        accesses += r.tally.busAccesses();
        waits += r.tally.requestedWaitNs();
        virtualNs += r.clock.nowNs() - start;
    }
    report(state, r, accesses, waits, virtualNs, state.iterations());
}
// Argument: the part's programming voltage (signature), 5 or 12.
BENCHMARK(Family40ProgramRange4K)->Arg(5)->Arg(12)->Unit(benchmark::kMillisecond);

}  // namespace
