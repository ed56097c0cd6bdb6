#!/usr/bin/env bash
# Builds the programs and runs vok (or mur, with PROGRAM=mur) on the simulated board.
# Any arguments go to the program, e.g.  tools/run.sh --chip AT89C52 --chip-image chip.bin
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake -S . -B build -G Ninja >/dev/null
ninja -C build vok mur >/dev/null
exec "build/src/programs/${PROGRAM:-vok}" "$@"
