#!/usr/bin/env bash
# Prints the last value strobed into latch N (1..5) on the port at BASE, read from a
# register log written with --log.   usage: latch-from-log.sh LOG N [BASE]
set -euo pipefail
log=$1 latch=$2 base=$(( ${3:-0x378} ))
addresses=(0 1 9 11 2 10)   # control bits 3,1,0 of latches 1..5
want=${addresses[$latch]}
data=0 control=0 last=""
while read -r _ port dir value; do
    [ "$dir" = out ] || continue
    port=$((port)) value=$((value))
    if (( port == base )); then data=$value; fi
    if (( port == base + 2 )); then
        if (( (control & 4) == 0 && (value & 4) != 0 && (value & 11) == want )); then last=$data; fi
        control=$value
    fi
done < "$log"
[ -n "$last" ] || exit 1
printf '0x%02X\n' "$last"
