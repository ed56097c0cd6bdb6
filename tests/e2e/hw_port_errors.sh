#!/usr/bin/env bash
# Start-up refusals of the real binaries: bad options (exit 2) and ports that are
# missing, busy, not permitted or not parallel ports (exit 1), each one line on
# stderr naming the port and why, with nothing written to the terminal before it.
# As root it also runs them as an unprivileged user and setuid.
set -euo pipefail
vok=$(realpath "$1")
mur=$(realpath "$2")
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
checks=0

expect() {  # code, stderr line, command...
    local want_code=$1 want_err=$2 code
    shift 2
    set +e
    "$@" </dev/null >"$work/out" 2>"$work/err"
    code=$?
    set -e
    [ "$code" -eq "$want_code" ] || fail "$*: exit $code, wanted $want_code ($(cat "$work/err"))"
    [ "$(cat "$work/err")" = "$want_err" ] || fail "$*: stderr '$(cat "$work/err")', wanted '$want_err'"
    [ ! -s "$work/out" ] || fail "$*: wrote to the terminal: $(head -c 200 "$work/out" | od -c | head -3)"
    checks=$(( checks + 1 ))
}

# Options.
expect 2 "vok: unknown option: --lpt4 (see vok --help)" "$vok" --lpt4 sim
expect 2 "vok: bad backend for --lpt1: io:0x10000 (see vok --help)" "$vok" --lpt1 io:0x10000
expect 2 "mur: --lpt2 io:0x378 is the same port as --lpt1 sim (see mur --help)" "$mur" --lpt2 io:0x378
expect 2 "mur: --lpt1 needs a value (see mur --help)" "$mur" --lpt1
expect 2 "vok: --virtual-clock takes no value (see vok --help)" "$vok" --virtual-clock=1
expect 2 "vok: --port-test needs a real port (--lpt1 /dev/parportN or --lpt1 io:0xHHH) (see vok --help)" "$vok" --port-test
# Ports.
expect 1 "vok: LPT1 /dev/parport97: no such port" "$vok" --lpt1 /dev/parport97
expect 1 "mur: LPT2 /dev/parport97: no such port" "$mur" --lpt2 /dev/parport97
expect 1 "vok: LPT1 /dev/parport97: no such port" "$vok" --lpt1 /dev/parport97 --port-test
expect 1 "vok: LPT1 /dev/null: not a parallel port (ppdev) device" "$vok" --lpt1 /dev/null
# A later port's failure is reported even when an earlier one opened.
expect 1 "vok: LPT3 /dev/parport97: no such port" "$vok" --lpt2 none --lpt3 /dev/parport97

if [ "$(id -u)" -eq 0 ]; then
    # A root login cannot give root up, so it gets no direct I/O (and ioperm is never called).
    env -u SUDO_UID -u SUDO_GID "$vok" --lpt1 io:0x378 </dev/null >"$work/out" 2>"$work/err" && fail "root io ran"
    [ "$(cat "$work/err")" = "vok: LPT1 io:0x378: direct I/O runs only through sudo, so that root is given up once the port is open" ] ||
        fail "root io: $(cat "$work/err")"
    checks=$(( checks + 1 ))
    as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
    # A device node the user may not open (stands in for /dev/parportN without the lp group).
    denied=/dev/shm/koro-hw-parport-$$
    : > "$denied"; chmod 600 "$denied"
    expect 1 "vok: LPT1 $denied: not permitted (join the lp group)" as_user "$vok" --lpt1 "$denied"
    rm -f "$denied"
    # Direct I/O as a user: refused by the kernel (or not offered by this machine at all).
    set +e
    as_user "$vok" --lpt1 io:0x378 </dev/null >"$work/out" 2>"$work/err"; code=$?
    set -e
    [ "$code" -eq 1 ] || fail "user io: exit $code"
    grep -qE '^vok: LPT1 io:0x378: (not permitted \(direct I/O needs root: run through sudo\)|direct I/O is not available on this machine)$' "$work/err" ||
        fail "user io: $(cat "$work/err")"
    checks=$(( checks + 1 ))
    # Installed setuid (which it never is): it refuses to start.
    cp "$mur" "$work/mur-setuid"; chmod 4755 "$work/mur-setuid"
    expect 1 "mur: refusing to run setuid or setgid: use the lp group for /dev/parportN, or sudo for direct I/O" \
        as_user "$work/mur-setuid" --help
fi
echo "$checks passed, 0 failed"
