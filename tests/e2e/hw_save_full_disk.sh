#!/usr/bin/env bash
# Save onto a full disk (/dev/full: every write fails with ENOSPC) in vok and mur:
# the failure is shown in the Save dialog, the buffer and the program carry on, and
# Quit then ends normally with the terminal given back.
set -euo pipefail
vok=$(realpath "$1")
mur=$(realpath "$2")
sock="koro-hw-save-$$"
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
. "$(dirname "$0")/support/tmux.sh"
screen() { t capture-pane -p -t run; }
choose() {  # moves down a pull-down until the help line (row 24) shows text
    for _ in $(seq 1 10); do
        screen | sed -n 24p | grep -qF -- "$1" && return 0
        t send-keys -t run Down
        sleep 0.15
    done
    fail "no item with help: $1"
}
[ -w /dev/full ] || { echo "no /dev/full here: skipped"; exit 0; }

for prog in vok mur; do
    bin=${!prog}
    rm -f "$work/exit" "$work/stty"
    t new-session -d -s run -x 80 -y 25 "cd $work; TERM=xterm-256color $bin; echo \"EXIT=\$?\" > $work/exit; stty -a > $work/stty; exec sleep 60"
    wait_for "Programmer with adapter KORO PLUS"
    t send-keys -t run Right Enter
    wait_for " : Load file from disk to buffer"
    choose "Save data from buffer to disk"
    t send-keys -t run Enter
    wait_for "Start Address :"
    t send-keys -t run 0000 Enter 00FF Enter
    wait_for "FILE NAME :"
    t send-keys -t run /dev/full Enter
    wait_for "Over write Y/N"
    t send-keys -t run Y
    wait_for "Write Error or Disk Full"
    wait_for "Strike any key"
    [ ! -s "$work/exit" ] || fail "$prog ended on the write error: $(cat "$work/exit")"
    t send-keys -t run Enter
    sleep 0.3
    t send-keys -t run Escape
    sleep 0.3
    t send-keys -t run Escape
    sleep 0.3
    # Still running: the bar answers, and Quit ends with 0.
    t send-keys -t run Left Left
    wait_for " Exit program"
    t send-keys -t run Enter
    for _ in $(seq 1 50); do [ -s "$work/stty" ] && break; sleep 0.1; done
    [ "$(cat "$work/exit" 2>/dev/null)" = "EXIT=0" ] || fail "$prog Quit after the failed Save: $(cat "$work/exit" 2>/dev/null)"
    grep -qw -- '-icanon' "$work/stty" && fail "$prog: terminal left in raw mode"
    [ "$(t display -p -t run '#{alternate_on}')" = 0 ] || fail "$prog: still on the alternate screen"
    t kill-server
done
echo "2 passed, 0 failed"
