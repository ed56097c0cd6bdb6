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
