#!/usr/bin/env bash
# vok on the simulated board with a chip image file, typed at in an 80x25 tmux pane:
# fill the buffer with File > Fill, program it with Program > Program, Quit; the
# image file then holds exactly the buffer's bytes over the chip's 4 KB.
set -euo pipefail
vok=$(realpath "$1")
sock="koro-device-image-$$"
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/support/tmux.sh"

image="$work/chip.bin"
start "$vok --virtual-clock --chip-image $image"
wait_for "AT89C51/52 Programmer with adapter KORO PLUS"

# File > Fill: 0000-07FF with 5A, then 0800-0FFF with C3.
fill 0 7FF 5A 800 FFF C3

# Program > Program over the default range 0000-0FFF of the AT89C51.
open_program_dialog
t capture-pane -p -t run | grep -qF " End Device               0FFF " || fail "default range"
keys Enter
wait_for " Programming Ok..." 10
wait_for " Verify Ok"
keys Space
esc
esc
keys Left
keys Enter
wait_exit 0

[ -f "$image" ] || fail "no image file written"
[ "$(stat -c %s "$image")" -eq 4096 ] || fail "image size $(stat -c %s "$image")"
{ head -c 2048 /dev/zero | tr '\0' '\132'; head -c 2048 /dev/zero | tr '\0' '\303'; } > "$work/expected"
cmp "$image" "$work/expected" || fail "image differs from the buffer: $(cmp "$image" "$work/expected" 2>&1 | head -1)"
echo "1 passed, 0 failed"
