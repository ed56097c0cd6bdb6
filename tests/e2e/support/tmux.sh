# Shared by the tmux runs: one tmux server per script, a pane "run" of 80x25, and
# the few moves a person makes (type, wait to see a text, wait for the end).
# Source it after setting $sock and $work.
t() { tmux -L "$sock" "$@"; }
fail() {
    echo "FAIL: $*"
    t capture-pane -p -t run 2>/dev/null || true
    exit 1
}
# wait_for TEXT [SECONDS]: until the pane shows TEXT.
wait_for() {
    for _ in $(seq 1 $(( ${2:-5} * 10 ))); do
        t capture-pane -p -t run | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "screen never showed: $1"
}
keys() { t send-keys -t run "$@"; sleep 0.15; }
# Esc reaches the program only after the terminal's short Esc wait.
esc() { t send-keys -t run Escape; sleep 0.4; }
# start COMMAND: runs COMMAND in the pane from $work; its exit code lands in $work/exit.
start() {
    rm -f "$work/exit"
    t new-session -d -s run -x 80 -y 25 \
        "cd $work; TERM=xterm-256color $* ; echo \"EXIT=\$?\" > $work/exit; sleep 60"
}
# wait_exit CODE: the program has ended with CODE.
wait_exit() {
    for _ in $(seq 1 100); do [ -f "$work/exit" ] && break; sleep 0.1; done
    [ -f "$work/exit" ] || fail "the program did not end"
    [ "$(cat "$work/exit")" = "EXIT=$1" ] || fail "exit code: $(cat "$work/exit"), expected $1"
    t kill-server 2>/dev/null || true
    sleep 0.2
}
# fill START END BYTE [START END BYTE ...]: from the bar on Program, File > Fill with
# each range in turn, then back to the bar on Program.
fill() {
    keys Right
    keys Enter
    wait_for " : Load file from disk to buffer"
    keys Down Down
    keys Enter
    wait_for "Start Address : "
    while [ $# -ge 3 ]; do
        keys "$1" Enter
        keys "$2" Enter
        keys "$3" Enter
        wait_for "Start Address : "
        shift 3
    done
    esc
    esc
    keys Left
}
# open_program_dialog: from the bar on Program, a Program pull-down that opens on its
# first item, into the PROGRAM dialog.
open_program_dialog() {
    keys Enter
    wait_for " : Blank check"
    keys Down Down Down Down
    keys Enter
    wait_for "   PROGRAM   "
}
