#!/usr/bin/env bash
# mur on the simulated board with a chip image file, as a person would use it: fill the
# buffer, program and verify it, set lock bit 1, Quit; the image file and its lock file
# hold what was done. A second run reads the chip back (its checksum shows), erases it
# and gets "Blank ok..."; the image is then erased too.
set -euo pipefail
mur=$(realpath "$2")
sock="koro-mur-image-$$"
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/support/tmux.sh"
image="$work/c2051.bin"

start "$mur --virtual-clock --chip-image $image"
wait_for "AT892051 Programmer with adapter KORO PLUS"
# File > Fill 0000-07FF with A5.
fill 0 7FF A5
# Program > Program, then Program > Lock 1.
open_program_dialog
keys Enter
wait_for " Programming Ok..." 10
wait_for "Ok        "
keys Space
esc
keys Down
keys Enter
wait_for "=Bit : "
keys 1 Enter
wait_for "Ready..."
keys Space
esc
keys Left
keys Enter
wait_exit 0
[ "$(stat -c %s "$image")" -eq 2048 ] || fail "image size $(stat -c %s "$image")"
head -c 2048 /dev/zero | tr '\0' '\245' > "$work/expected"
cmp "$image" "$work/expected" || fail "image is not the buffer"
[ "$(od -An -tx1 "$image.lock" | tr -d ' ')" = "01" ] || fail "lock file: $(od -An -tx1 "$image.lock")"

start "$mur --virtual-clock --chip-image $image"
wait_for "AT892051 Programmer with adapter KORO PLUS"
# Program > Read: the whole chip into the buffer; 2048 x A5h sums to 2800h.
keys Enter
wait_for " : Blank check"
keys Down Down Down
keys Enter
wait_for " READ DEVICE "
keys Enter
wait_for " Read Ok..."
wait_for " Check Sum                2800"
keys Space
esc
# Program > Erase, which ends in the Blank check.
keys Up Up
keys Enter
wait_for "y/n : "
keys y Enter
wait_for "Already..."
keys Space
wait_for "Blank ok..."
keys Space
esc
keys Left
keys Enter
wait_exit 0
head -c 2048 /dev/zero | tr '\0' '\377' > "$work/erased"
cmp "$image" "$work/erased" || fail "image not erased"
[ "$(od -An -tx1 "$image.lock" | tr -d ' ')" = "00" ] || fail "lock file after erase: $(od -An -tx1 "$image.lock")"
echo "1 passed, 0 failed"
