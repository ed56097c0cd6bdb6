#!/usr/bin/env bash
# Runs the libFuzzer targets of the file readers (Intel HEX, S-record, binary lanes)
# and of the key decoder for longer than the test suite's fixed run, with AddressSanitizer and
# UndefinedBehaviorSanitizer. Needs clang and its libFuzzer runtime.
#   tools/fuzz.sh [seconds per target, default 60] [IntelHex|SRecord|Binary|KeyDecoder ...]
# The build goes to $KORO_FUZZ_DIR (default build-fuzz); each target keeps its corpus
# in <build>/corpus/<target>, seeded from tests/buffer/fixtures.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(IntelHex SRecord Binary KeyDecoder)
dir=${KORO_FUZZ_DIR:-build-fuzz}

CXX=${CXX:-clang++} cmake -S . -B "$dir" -G Ninja -DKORO_FUZZ=ON -DKORO_TESTS=OFF -DKORO_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$dir" $(printf 'fuzz_%s ' "${targets[@]}")

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
    corpus="$dir/corpus/$t"
    mkdir -p "$corpus"
    # Seeds: each fixture behind a header of four zero bytes (vok buffer, offset 0).
    for f in tests/buffer/fixtures/*; do
        [ -f "$f" ] || continue
        { printf '\0\0\0\0'; cat "$f"; } > "$corpus/seed-$(basename "$f")"
    done
    echo "== $t: ${seconds}s"
    # The run's own log is long; it is shown whole only when the target finds something.
    log="$dir/corpus/$t.log"
    if ! "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
        -artifact_prefix="$dir/corpus/$t-" "$corpus" >"$log" 2>&1; then
        cat "$log"
        echo "fuzz_$t found a fault; the input is in $dir/corpus/$t-*" >&2
        exit 1
    fi
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added)' "$log"
done
