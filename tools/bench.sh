#!/usr/bin/env bash
# Builds a release tree and runs the benchmarks: the protocol table of every chip
# operation (real clock, about 40 s), then the Google Benchmark suite.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORO_TESTS=OFF >/dev/null
ninja -C build-release koro_protocol koro_bench >/dev/null
build-release/bench/koro_protocol
build-release/bench/koro_bench --benchmark_min_time=0.2 "$@"
