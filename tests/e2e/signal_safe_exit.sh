#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP while a pull-down waits for a key, in vok and mur: the
# exit code is 128 + the signal, the terminal is given back (cooked mode, echo,
# normal screen, cursor shown) and the register log shows latch 4 with the target
# disabled and the data drive off, and the programming voltage off.
set -euo pipefail
vok=$(realpath "$1")
mur=$(realpath "$2")
here=$(cd "$(dirname "$0")/../.." && pwd)
sock="koro-hw-signal-$$"
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/support/tmux.sh"
start() {  # command line; the pane keeps its shell so the screen can be read afterwards
    rm -f "$work/exit" "$work/stty"
    t new-session -d -s run -x 80 -y 25 "cd $work; TERM=xterm-256color $* ; echo \"EXIT=\$?\" > $work/exit; stty -a > $work/stty; exec sleep 60"
}
wait_exit() {
    for _ in $(seq 1 50); do [ -s "$work/exit" ] && [ -s "$work/stty" ] && return 0; sleep 0.1; done
    fail "the program did not end"
}
terminal_sane() {  # what
    grep -qw -- '-icanon' "$work/stty" && fail "$1: terminal left in raw mode"
    grep -qw -- '-echo' "$work/stty" && fail "$1: terminal left without echo"
    [ "$(t display -p -t run '#{alternate_on}')" = 0 ] || fail "$1: still on the alternate screen"
    [ "$(t display -p -t run '#{cursor_flag}')" = 1 ] || fail "$1: cursor left hidden"
    return 0
}
latch() { "$here/tools/latch-from-log.sh" "$1" "$2"; }

runs=0
for prog in vok mur; do
    bin=${!prog}
    for sig in INT TERM HUP; do
        num=$(kill -l "$sig")
        log="$work/$prog-$sig.log"
        start "$bin --log $log"
        wait_for "Programmer with adapter KORO PLUS"
        # mur on a board with its adapter goes straight to the menu; open File's pull-down.
        t send-keys -t run Right Enter
        wait_for " : Load file from disk to buffer"
        pid=$(pgrep -f "^$bin --log $log" | head -1)
        [ -n "$pid" ] || fail "$prog: no process"
        kill -"$sig" "$pid"
        wait_exit
        [ "$(cat "$work/exit")" = "EXIT=$(( 128 + num ))" ] || fail "$prog SIG$sig: $(cat "$work/exit")"
        terminal_sane "$prog SIG$sig"
        t capture-pane -p -t run | grep -qF "$prog: stopped by signal $num; the board was left safe" ||
            fail "$prog SIG$sig: no closing message"
        l4=$(( $(latch "$log" 4) ))
        (( (l4 & 0x40) != 0 )) || fail "$prog SIG$sig: target enabled (latch 4 = $l4)"
        (( (l4 & 0x08) != 0 )) || fail "$prog SIG$sig: data drive on (latch 4 = $l4)"
        if [ "$prog" = vok ]; then
            l1=$(( $(latch "$log" 1) ))
            (( (l1 & 0x50) == 0x50 )) || fail "vok SIG$sig: EA/VPP switch on (latch 1 = $l1)"
        else
            (( (l4 & 0x01) != 0 )) || fail "mur SIG$sig: VPP on RST (latch 4 = $l4)"
        fi
        # Nothing is written after the safe end: the last latch-4 write is the release.
        tail -1 "$log" | grep -q ' out 0x00$' || fail "$prog SIG$sig: log does not end with the idle data write"
        t kill-server
        runs=$(( runs + 1 ))
    done
done
echo "$runs passed, 0 failed"
