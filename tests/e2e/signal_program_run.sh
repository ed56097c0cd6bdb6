#!/usr/bin/env bash
# SIGTERM in the middle of a Program run on the simulated board, on the real clock,
# in vok and mur: the run stops after the register access under way, latch 4 ends
# with the target disabled and the data drive off, the programming voltage is off
# (vok: latch 1's EA/VPP switch; mur: latch 4 bit 0, 12 V on RST), the terminal is
# given back, and the exit code is 143.
set -euo pipefail
vok=$(realpath "$1")
mur=$(realpath "$2")
here=$(cd "$(dirname "$0")/../.." && pwd)
sock="koro-hw-program-$$"
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/support/tmux.sh"
screen() { t capture-pane -p -t run; }
# Moves down a pull-down until the help line (row 24) shows text.
choose() {
    for _ in $(seq 1 10); do
        screen | sed -n 24p | grep -qF -- "$1" && return 0
        t send-keys -t run Down
        sleep 0.15
    done
    fail "no item with help: $1"
}
run_program() {  # prog binary last-address
    local prog=$1 bin=$2 end=$3
    local log="$work/$prog.log"
    rm -f "$work/exit" "$work/stty"
    t new-session -d -s run -x 80 -y 25 "cd $work; TERM=xterm-256color $bin --log $log; echo \"EXIT=\$?\" > $work/exit; stty -a > $work/stty; exec sleep 60"
    wait_for "Programmer with adapter KORO PLUS"

    # Fill the buffer with 00 so that every byte of the chip needs programming pulses.
    t send-keys -t run Right Enter
    wait_for " : Load file from disk to buffer"
    choose "Fill range of memory"
    t send-keys -t run Enter
    wait_for "Start Address :"
    t send-keys -t run 0000 Enter "$end" Enter
    wait_for "Data"
    t send-keys -t run 00 Enter
    sleep 0.3
    t send-keys -t run Escape
    sleep 0.3
    t send-keys -t run Escape
    sleep 0.3

    # Program, then Program in the dialog.
    t send-keys -t run Left Enter
    choose "Write data from buffer to device"
    t send-keys -t run Enter
    wait_for "PROGRAM"
    choose "Write data from buffer to device"
    t send-keys -t run Enter
    # Thousands of pulses take seconds on the real clock: signal once the register log shows
    # the run going on.
    sleep 1.5
    before=$(wc -l < "$log")
    sleep 0.3
    (( $(wc -l < "$log") > before )) || fail "$prog: no register accesses: the run is not going on"
    screen | grep -qE "Programming (Ok|error)" && fail "$prog: the run ended before the signal (too short to test)"
    pid=$(pgrep -f "^$bin --log $log" | head -1)
    kill -TERM "$pid"
    for _ in $(seq 1 50); do [ -s "$work/stty" ] && break; sleep 0.1; done
    [ "$(cat "$work/exit")" = "EXIT=143" ] || fail "$prog: exit code: $(cat "$work/exit")"
    grep -qw -- '-icanon' "$work/stty" && fail "$prog: terminal left in raw mode"
    grep -qw -- '-echo' "$work/stty" && fail "$prog: terminal left without echo"
    [ "$(t display -p -t run '#{alternate_on}')" = 0 ] || fail "$prog: still on the alternate screen"
    [ "$(t display -p -t run '#{cursor_flag}')" = 1 ] || fail "$prog: cursor left hidden"
    screen | grep -qF "$prog: stopped by signal 15; the board was left safe" || fail "$prog: no closing message"

    # The run was under way: the target had been enabled.
    # Latch-4 values strobed in, from the log (perl-base is on every Debian system).
    enabled=$(perl -ne '
        my (undef, $p, $dir, $v) = split; next unless $dir eq "out"; $p = hex $p; $v = hex $v;
        $d = $v if $p == 0x378;
        if ($p == 0x37A) { $on++ if !($c & 4) && ($v & 4) && ($v & 11) == 2 && !($d & 0x40); $c = $v }
        END { print $on + 0 }' "$log")
    (( enabled > 0 )) || fail "$prog: the target was never enabled: the signal did not come during the run"
    l4=$(( $("$here/tools/latch-from-log.sh" "$log" 4) ))
    l1=$(( $("$here/tools/latch-from-log.sh" "$log" 1) ))
    (( (l4 & 0x40) != 0 )) || fail "$prog: target enabled at the end (latch 4 = $l4)"
    (( (l4 & 0x08) != 0 )) || fail "$prog: data drive on at the end (latch 4 = $l4)"
    if [ "$prog" = vok ]; then
        (( (l1 & 0x50) == 0x50 )) || fail "$prog: EA/VPP switch on at the end (latch 1 = $l1)"
    else
        (( (l4 & 0x01) != 0 )) || fail "$prog: 12 V on RST/VPP at the end (latch 4 = $l4)"
    fi
    t kill-server
}

run_program vok "$vok" 0FFF
run_program mur "$mur" 07FF
echo "2 passed, 0 failed"
