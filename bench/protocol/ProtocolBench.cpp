// Every chip operation on the simulated board with the real clock, against the
// protocol's own minimum: the fixed waits the routines ask for plus one ISA access
// time (1 us) per register access.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SimMachine.h"
#include "platform/RealPort.h"

namespace {

using namespace koro;

// Takes each chip through blank check, programming with verify, compare and read on its own
// simulated board, then prints one table row per operation. The steps for a chip depend on their
// order: the blank check needs the chip still erased, and the compare and read need it programmed.
// Each measurement resets the shared tally first, so a row covers only its own operation. After
// the table come two separate measurements, of 1 ms waits and of the host's cost per register
// access.
std::uint64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1'000'000'000u + std::uint64_t(ts.tv_nsec);
}

// The limit is the last address, not the size: 0x0FFF stands for 4096 bytes. The configuration is
// held by reference and must outlive the chip entry.
struct Chip {
    const char* name;
    const ProgramConfig& config;
    std::int16_t limit;
};

// A whole program's context on one simulated board, timed by the given clock.
struct Bench : bench::SimMachine {
    Bench(const Chip& chip, Clock& base)
        : SimMachine(chip.config, optionsFor(chip), chip.limit, base) {}
    static sim::SimOptions optionsFor(const Chip& chip) {
        sim::SimOptions options;
        options.chip = chip.name;
        return options;
    }
};

// The measured time is wall time; the minimum is computed from the tally of the same run, so the
// two can be compared directly.
struct Row {
    std::string chip, operation;
    double measuredMs, waitsMs, minimumMs, accessesPerByte;
};

template <typename Op>
Row measure(Bench& b, const Chip& chip, const char* operation, Op&& op) {
    b.tally.reset();
    const std::uint64_t t0 = monotonicNs();
    op(*b.m);
    const double measured = double(monotonicNs() - t0) / 1e6;
    const double waits = double(b.tally.requestedWaitNs()) / 1e6;
    // One access adds 0.001 ms: 4000 ms of waits and 200,000 accesses make a minimum of 4200 ms.
    const double minimum = waits + double(b.tally.busAccesses()) * 1e-3;
    // The divisor is the chip's size, whatever the operation does, so a row that makes two passes
    // shows the accesses of both per byte.
    return {chip.name, operation, measured,
            waits,     minimum,   double(b.tally.busAccesses()) / double(chip.limit + 1)};
}

void delayAccuracy() {
    RealClock clock;
    std::vector<double> over;
    for (int i = 0; i < 1000; ++i) {
        std::uint64_t t0 = monotonicNs();
        clock.delayMs(1);
        over.push_back(double(monotonicNs() - t0) / 1000.0 - 1000.0);
    }
    // The order gives the figures: index 500 of 1000 is the upper of the two middle samples, the
    // last is the worst and the first the shortest.
    std::sort(over.begin(), over.end());
    std::printf(
        "\n1 ms delay, 1000 waits: overshoot median %.1f us, worst %.1f us, shortest %.1f us "
        "(never below 0)\n",
        over[500], over.back(), over.front());
}

void hostCost() {
    VirtualClock clock;
    Chip chip{"AT89C51", vokConfig(), 0x0FFF};
    Bench b(chip, clock);
    const std::uint64_t n = 5'000'000;
    std::uint64_t t0 = monotonicNs();
    // The mask clears bit 2 and the bits above bit 3, so i = 7 writes 3.
    for (std::uint64_t i = 0; i < n; ++i) b.port.out(0x37A, std::uint8_t(i & 0x0B));
    std::printf("host cost per register access, simulated board: %.1f ns\n",
                double(monotonicNs() - t0) / double(n));
    std::string error;
    // A port that cannot be opened is not an error here: the reason is printed and the simulated
    // figure stands alone.
    auto real = openRealPort("/dev/parport0", error);
    if (!real) {
        std::printf("host cost per register access, ppdev: no port here (%s)\n", error.c_str());
        return;
    }
    // Only the control register's address lines toggle: no strobe, no latch changes.
    const std::uint64_t m = 200'000;
    t0 = monotonicNs();
    for (std::uint64_t i = 0; i < m; ++i) real->writeRegister(2, std::uint8_t(i & 0x03));
    std::printf("host cost per register access, ppdev /dev/parport0: %.1f ns\n",
                double(monotonicNs() - t0) / double(m));
}

}  // namespace

int main() {
    const Chip chips[] = {{"AT89C51", vokConfig(), 0x0FFF},
                          {"AT89C52", vokConfig(), 0x1FFF},
                          {"AT89C2051", murConfig(), 0x07FF}};
    // The constant seed repeats the same images on every run. All chips draw from this one
    // generator, so changing the order or size of a chip changes the images after it.
    std::mt19937 random(2026);
    std::vector<Row> rows;
    for (const Chip& chip : chips) {
        // The clock is declared before the bench, which refers to it, and so is destroyed after
        // it.
        RealClock clock;
        Bench b(chip, clock);
        const std::int32_t last = chip.limit;
        // A random image without 0xFF bytes, so that every byte is programmed.
        for (std::int32_t i = 0; i <= last; ++i) b.m->buffer.set(i, std::uint8_t(random() % 255));
        // The chip starts erased: blank check first, then program it and read it.
        rows.push_back(measure(b, chip, "Blank check", [&](Machine& m) {
            std::int32_t address = 0;
            if (!m.driver.blankCheck(m, address, last))
                std::fprintf(stderr, "%s: not blank\n", chip.name);
        }));
        rows.push_back(measure(b, chip, "Program + Verify", [&](Machine& m) {
            // A finished pass returns an address beyond the last one, so a result at or below it
            // means an early stop. The message goes to stderr and the row is still recorded.
            if (m.driver.programRange(m, 0, last, 0) <= last)
                std::fprintf(stderr, "%s: program failed\n", chip.name);
            if (m.driver.compareRange(m, 0, last, 0) <= last)
                std::fprintf(stderr, "%s: verify failed\n", chip.name);
        }));
        // This repeats the verify half of the row before on its own; the result is not looked at
        // again.
        rows.push_back(
            measure(b, chip, "Compare", [&](Machine& m) { m.driver.compareRange(m, 0, last, 0); }));
        rows.push_back(
            measure(b, chip, "Read", [&](Machine& m) { m.driver.readRange(m, 0, last, 0); }));
        if (!b.simulation->violations().empty())
            std::fprintf(stderr, "%s", b.simulation->violations().summary().c_str());
    }
    std::printf(
        "| chip | operation | measured ms | fixed waits ms | protocol minimum ms | measured / "
        "minimum "
        "| register accesses per byte |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|\n");
    for (const Row& r : rows) {
        // The ratio is 1.000 when a run takes just the protocol minimum; 4410 ms against 4200 ms
        // shows as 1.050.
        std::printf("| %s | %s | %.1f | %.1f | %.1f | %.3f | %.1f |\n", r.chip.c_str(),
                    r.operation.c_str(), r.measuredMs, r.waitsMs, r.minimumMs,
                    r.measuredMs / r.minimumMs, r.accessesPerByte);
    }
    delayAccuracy();
    hostCost();
    return 0;
}
