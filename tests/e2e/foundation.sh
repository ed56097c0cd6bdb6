#!/usr/bin/env bash
# vok in an 80x25 tmux pane, typed at and read back as a person would.
set -euo pipefail
vok=$(realpath "$1")
here=$(cd "$(dirname "$0")/../.." && pwd)
sock="koro-foundation-$$"
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/support/tmux.sh"
start() {
    t new-session -d -s run -x 80 -y 25 "cd $work; TERM=xterm-256color $* ; echo \"EXIT=\$?\" > $work/exit; stty -a > $work/stty; sleep 60"
}

# 1. The main screen, the bar, a pull-down, Quit.
start "$vok --log $work/reg.log"
wait_for "AT89C51/52 Programmer with adapter KORO PLUS"
screen=$(t capture-pane -p -t run)
echo "$screen" | sed -n 3p | grep -qF "   Program          File            Edit           Setup            Quit" || fail "menu bar"
echo "$screen" | sed -n 4p | grep -q "^┌─*┐$" || fail "frame top"
echo "$screen" | sed -n 24p | grep -qF " Blank : Compare :  Read  : Program : Lock" || fail "help line"
# Colours: the title is yellow (33 or 93), the selected bar item is on green (42).
colours=$(t capture-pane -e -p -t run)
echo "$colours" | sed -n 1p | grep -q $'\e\[[0-9;]*3[3]m\|\e\[[0-9;]*93m\|38;5;11m\|38;5;3m' || fail "title colour"
echo "$colours" | sed -n 3p | grep -q '42m\|48;5;2m' || fail "bar highlight colour"
t send-keys -t run Right
wait_for " Load  : Save    :  Fill  : Shell"   # Right on the bar moves; Enter opens File
t send-keys -t run Enter
wait_for " : Load file from disk to buffer"
t send-keys -t run Escape
sleep 0.3
t send-keys -t run Left Left
wait_for " Exit program"
t send-keys -t run Enter
for _ in $(seq 1 50); do [ -f "$work/exit" ] && break; sleep 0.1; done
[ "$(cat "$work/exit")" = "EXIT=0" ] || fail "Quit exit code: $(cat "$work/exit")"
grep -q ' echo ' "$work/stty" || grep -q '[^-]echo ' "$work/stty" || fail "terminal not restored (echo off)"
grep -q 'icanon' "$work/stty" | grep -v -- '-icanon' >/dev/null || true
grep -qw -- '-icanon' "$work/stty" && fail "terminal left in raw mode"
latch4=$("$here/tools/latch-from-log.sh" "$work/reg.log" 4)
(( (latch4 & 0x4C) == 0x4C )) || fail "Quit did not release latch 4 ($latch4)"
t kill-server; sleep 0.2; rm -f "$work/exit"

# 2. SIGTERM: terminal usable, latch 4 with the target disabled and the release bits set.
start "$vok --log $work/reg2.log"
wait_for "AT89C51/52 Programmer"
pid=$(pgrep -f "^$vok --log $work/reg2.log" | head -1)
kill -TERM "$pid"
for _ in $(seq 1 50); do [ -f "$work/exit" ] && break; sleep 0.1; done
[ "$(cat "$work/exit")" = "EXIT=143" ] || fail "SIGTERM exit code: $(cat "$work/exit")"
grep -qw -- '-icanon' "$work/stty" && fail "terminal left in raw mode after SIGTERM"
latch4=$("$here/tools/latch-from-log.sh" "$work/reg2.log" 4)
(( (latch4 & 0x40) != 0 )) || fail "target still enabled after SIGTERM (latch 4 = $latch4)"
(( (latch4 & 0x08) != 0 )) || fail "data drive on after SIGTERM (latch 4 = $latch4)"
latch1=$("$here/tools/latch-from-log.sh" "$work/reg2.log" 1)
(( (latch1 & 0x40) != 0 )) || fail "VPP still applied after SIGTERM (latch 1 = $latch1)"

# 3. A bad option: one line on stderr, exit 2, nothing drawn.
set +e
out=$("$vok" --lpt1 bogus 2>&1 </dev/null); code=$?
set -e
[ $code -eq 2 ] || fail "bad option exit code $code"
[ "$(echo "$out" | wc -l)" -eq 1 ] || fail "bad option message: $out"
echo "1 passed, 0 failed"
