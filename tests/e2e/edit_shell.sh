#!/usr/bin/env bash
# vok in an 80x25 tmux pane: Edit shows the buffer and takes a typed byte; File >
# Shell opens a real /bin/sh, and `exit` brings back the very same screen.
set -euo pipefail
vok=$(realpath "$1")
sock="koro-edit-shell-$$"
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
printf 'set -g status off\nset -g escape-time 0\n' > "$work/tmux.conf"
t() { tmux -L "$sock" -f "$work/tmux.conf" "$@"; }
screen() { t capture-pane -p -t run; }
fail() { echo "FAIL: $*"; screen 2>/dev/null || true; exit 1; }
wait_for() {  # text, seconds
    for _ in $(seq 1 $(( ${2:-5} * 10 ))); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "screen never showed: $1"
}
# The pane as cells: character, foreground (not for blanks, where it cannot be
# seen and a terminal's erase-to-end-of-line drops it), background, reverse.
cells() {
    t capture-pane -e -p -t run | LC_ALL=C awk '
        function sgr(list,    n, i, p, c) {
            n = split(list, p, ";")
            if (n == 0) { fg = bg = rev = ""; return }
            for (i = 1; i <= n; i++) {
                c = p[i] + 0
                if (p[i] == "" || c == 0) { fg = bg = rev = ""; bold = "" }
                else if (c == 38 || c == 48) { if (c == 38) fg = p[i+1] ";" p[i+2]; else bg = p[i+1] ";" p[i+2]; i += 2 }
                else if (c == 1) bold = "b"
                else if (c == 22) bold = ""
                else if (c == 7) rev = "r"
                else if (c == 27) rev = ""
                else if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97)) fg = c
                else if (c == 39) fg = ""
                else if ((c >= 40 && c <= 47) || (c >= 100 && c <= 107)) bg = c
                else if (c == 49) bg = ""
            }
        }
        {
            line = $0; out = ""
            while (length(line) > 0) {
                if (match(line, /^\033\[[0-9;]*m/)) {
                    sgr(substr(line, 3, RLENGTH - 3)); line = substr(line, RLENGTH + 1); continue
                }
                ch = substr(line, 1, 1); line = substr(line, 2)
                out = out ch (ch == " " ? "" : fg bold) "/" bg rev " "
            }
            print out
        }'
}
# Waits until the screen stops changing, then prints its cells.
settled() {
    local last="" now
    for _ in $(seq 1 30); do
        now=$(cells)
        [ "$now" = "$last" ] && { printf '%s\n' "$now"; return 0; }
        last=$now
        sleep 0.1
    done
    fail "screen kept changing"
}

t new-session -d -s run -x 80 -y 25 \
    "cd $work; SHELL=/bin/sh TERM=xterm-256color PS1='koro-sh\$ ' $vok; echo \"EXIT=\$?\" > $work/exit; sleep 60"
[ "$(t display -p -t run '#{pane_width}x#{pane_height}')" = "80x25" ] || fail "pane is not 80x25"
wait_for "AT89C51/52 Programmer with adapter KORO PLUS"

# Edit: the first page of an erased buffer.
t send-keys -t run Right Right Enter
wait_for "ASCII"
row=$(screen | sed -n 7p)
[[ "$row" == *"  0000 FF FF FF FF FF FF FF FF - FF FF FF FF FF FF FF FF    ................"* ]] || fail "first data row: $row"
screen | sed -n 22p | grep -qF "  00F0 FF" || fail "sixteenth data row"

# A typed pair changes the byte and its ASCII cell; a page away and back shows it stored.
t send-keys -t run 4 1
wait_for "  0000 41 FF"
screen | sed -n 7p | grep -qF "    A..............." || fail "ASCII column after typing 41"
t send-keys -t run PageDown
wait_for "  0100 FF"
t send-keys -t run PageUp
wait_for "  0000 41 FF"

# Out of the editor, File > Shell.
t send-keys -t run Escape
wait_for " Edit data in buffer"
t send-keys -t run Left Enter
wait_for " : Load file from disk to buffer"
t send-keys -t run Down Down Down
wait_for " : Shell to DOS"
before=$(settled)

t send-keys -t run Enter
wait_for "Exit Return to VOK..."
wait_for "koro-sh\$"
t send-keys -t run 'echo shell-$((6*7)) $PPID | tee shell-ran' Enter
wait_for "shell-42"
[ -s "$work/shell-ran" ] || fail "the shell's command did not run"
parent=$(awk '{print $2}' "$work/shell-ran")
[ "$(ps -o comm= -p "$parent")" = "vok" ] || fail "the shell's parent is not vok"
t send-keys -t run 'exit' Enter
wait_for " : Shell to DOS"
after=$(settled)
[ "$before" = "$after" ] || {
    diff <(printf '%s\n' "$before") <(printf '%s\n' "$after") | head -20
    fail "the screen after the shell differs from the screen before it"
}

# The program goes on: back to the bar, into Edit (the byte is still there), then Quit.
t send-keys -t run Escape
wait_for " Load  : Save    :  Fill  : Shell"
t send-keys -t run Right Enter
wait_for "  0000 41 FF"
t send-keys -t run Escape
wait_for " Edit data in buffer"
t send-keys -t run Right Right Enter
for _ in $(seq 1 50); do [ -f "$work/exit" ] && break; sleep 0.1; done
[ "$(cat "$work/exit" 2>/dev/null)" = "EXIT=0" ] || fail "Quit exit code: $(cat "$work/exit" 2>/dev/null)"
echo "edit_shell: ok"
