#!/usr/bin/env bash
# The batch mode of vok and mur on the simulated board (virtual clock, chip images in
# a temporary folder): program + verify of Intel HEX and S-record files into every
# chip type, read-back equal to the input, verify failures and their report, blank
# check, erase, lock levels, signatures, every exit code, and Ctrl-C.
set -uo pipefail
vok=$(realpath "$1")
mur=$(realpath "$2")
here=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
passes=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { passes=$((passes + 1)); }

# run EXPECTED_CODE PROGRAM ARGS...: runs it, keeps stdout in out, stderr in err.
run() {
    local want=$1
    shift
    "$@" >out 2>err
    local got=$?
    if [ "$got" != "$want" ]; then
        fail "$* -> exit $got, wanted $want; stderr: $(cat err)"
        return 1
    fi
    pass
    return 0
}
# has FILE TEXT: the file holds the text.
has() {
    if grep -qF -- "$2" "$1"; then pass; else fail "$1 lacks '$2': $(cat "$1")"; fi
}

# image SIZE FORMAT [ADDRESS VALUE]: a whole-chip image as Intel HEX (hex) or
# S-records (srec), 16 bytes a line, the byte at ADDRESS replaced by VALUE.
image() {
    awk -v size="$1" -v fmt="$2" -v at="${3:--1}" -v val="${4:-0}" -v seed="${5:-0}" 'BEGIN {
        for (a = 0; a < size; a += 16) {
            sum = 16 + int(a / 256) + a % 256
            if (fmt == "srec") { sum += 3; line = sprintf("S113%04X", a) } else line = sprintf(":10%04X00", a)
            for (i = 0; i < 16; i++) {
                b = ((a + i) * 37 + 11 + seed) % 256
                if (a + i == at) b = val
                line = line sprintf("%02X", b)
                sum += b
            }
            if (fmt == "srec") printf "%s%02X\n", line, 255 - sum % 256
            else printf "%s%02X\n", line, (256 - sum % 256) % 256
        }
        print (fmt == "srec") ? "S9030000FC" : ":00000001FF"
    }'
}

# One program's chip types: name, bytes the routines reach, -t option.
check_chip() {  # program chip size
    local prog=$1 chip=$2 size=$3 bin=${!1}
    local sim=(--virtual-clock --chip "$chip" --chip-image "$chip.img")
    local t=(-t "$chip")
    image "$size" hex >"$chip.hex"
    image "$size" srec -1 0 5 >"$chip.s19"

    run 0 "$bin" blank "${sim[@]}" "${t[@]}" && has err "blank check ok"
    run 0 "$bin" program "$chip.hex" "${sim[@]}" "${t[@]}" && has err "programmed and verified"
    run 0 "$bin" read "${sim[@]}" "${t[@]}" back.hex
    cmp -s back.hex "$chip.hex" && pass || fail "$chip: HEX read back differs from the input"
    run 0 "$bin" verify "${sim[@]}" "${t[@]}" "$chip.hex" && has err "verify ok"
    run 1 "$bin" blank "${sim[@]}" "${t[@]}" && has err "blank check failed"
    # Programming a chip that is not blank stops; erase, too, unless --force.
    run 1 "$bin" program "$chip.s19" "${sim[@]}" "${t[@]}" && has err "is not blank"
    run 1 "$bin" erase "${sim[@]}" "${t[@]}" && has err "erase stopped"
    run 0 "$bin" erase --force "${sim[@]}" "${t[@]}" && has err "erased"
    run 0 "$bin" blank "${sim[@]}" "${t[@]}"
    run 0 "$bin" program "${sim[@]}" "${t[@]}" "$chip.s19"
    run 0 "$bin" read "${sim[@]}" "${t[@]}" -f srec back.srec
    cmp -s back.srec "$chip.s19" && pass || fail "$chip: S-record read back differs from the input"
    run 0 "$bin" read "${sim[@]}" "${t[@]}" back.bin
    [ "$(stat -c %s back.bin)" = "$size" ] && pass || fail "$chip: binary read back is not $size bytes"
    # The binary read back programs a fresh chip to the same contents.
    rm -f "$chip.img" "$chip.img.lock"
    run 0 "$bin" program back.bin "${sim[@]}" "${t[@]}"
    run 0 "$bin" verify "$chip.s19" "${sim[@]}" "${t[@]}"
}
check_chip vok AT89C51 4096
check_chip vok AT89C52 8192
# The VOK adapter drives A0-A12: an AT89C55 is reached up to 1FFFh.
check_chip vok AT89C55 8192
check_chip mur AT89C2051 2048
check_chip mur AT89C1051 1024

# Verify failures and their report.
sim=(--virtual-clock --chip AT89C52 --chip-image v.img)
image 8192 hex >good.hex
image 8192 hex 0x0123 0xFF >high.hex  # the file has 1 bits where the chip has 0
image 8192 hex 0x0040 0x00 >low.hex   # the file has 0 bits where the chip has 1
run 0 "$vok" program good.hex "${sim[@]}"
run 1 "$vok" verify high.hex "${sim[@]}"
has err "verify failed against high.hex: first difference at 0123"
has err "1 byte differs"
has err "0 bits where the file has 1 (not erased)"
[ "$(wc -l <err)" = 1 ] && pass || fail "a verify failure takes one line: $(cat err)"
run 1 "$vok" verify low.hex "${sim[@]}"
has err "first difference at 0040"
has err "1 bits where the file has 0 (a bit that will not program)"
image 8192 hex -1 0 9 >other.hex
run 1 "$vok" verify other.hex "${sim[@]}"
has err "first difference at 0000"
has err "8192 bytes differ"
run 1 "$vok" verify other.hex "${sim[@]}" -v
has err "0000: chip 0B, file 14"
# A bit that never programs: program reports the failure at its address.
rm -f v.img v.img.lock
run 1 "$vok" program good.hex "${sim[@]}" --fault stuck-bit=0x11:0
has err "programming failed at 0011"

# Lock levels. Half of the chip is programmed and locked; programming the other half
# then fails (lock bit 1), and from lock bit 2 on the chip no longer verifies.
image 4096 hex >half.hex
for level in 1 2 3; do
    rm -f v.img v.img.lock
    run 0 "$vok" program half.hex "${sim[@]}"
    run 0 "$vok" lock "$level" "${sim[@]}" && has err "lock level $level programmed"
    run 1 "$vok" program good.hex "${sim[@]}" --force && has err "programming failed"
    if [ "$level" -ge 2 ]; then run 1 "$vok" verify half.hex "${sim[@]}"; else run 0 "$vok" verify half.hex "${sim[@]}"; fi
done
msim=(--virtual-clock --chip-image m.img)
image 2048 hex >m.hex
image 1024 hex >mhalf.hex
for level in 1 2; do
    rm -f m.img m.img.lock
    run 0 "$mur" program mhalf.hex "${msim[@]}"
    run 0 "$mur" lock "$level" "${msim[@]}" && has err "lock level $level programmed"
    run 1 "$mur" program m.hex "${msim[@]}" --force && has err "programming failed"
    [ "$level" = 1 ] && has err "programming failed at 0400"
    if [ "$level" = 2 ]; then run 1 "$mur" verify mhalf.hex "${msim[@]}"; else run 0 "$mur" verify mhalf.hex "${msim[@]}"; fi
done
run 2 "$vok" lock 4 "${sim[@]}" && has err "bad lock level 4 (1 to 3)"
run 2 "$mur" lock 3 "${msim[@]}" && has err "bad lock level 3 (1 to 2)"

# Auto Program: blank check, program, verify, lock; a chip that is not blank stops it.
rm -f v.img v.img.lock
run 0 "$vok" auto good.hex "${sim[@]}" && has err "verified and locked"
run 1 "$vok" verify good.hex "${sim[@]}"
run 0 "$vok" erase --force "${sim[@]}"
run 0 "$vok" program good.hex "${sim[@]}"
run 1 "$vok" auto good.hex "${sim[@]}" && has err "auto program stopped"
rm -f m.img m.img.lock
run 0 "$mur" auto m.hex "${msim[@]}" && has err "verified and locked"

# Signatures.
for chip in AT89C51 AT89C52 AT89C55; do
    run 0 "$vok" signature --virtual-clock --chip "$chip" && has out "chip: Atmel $chip, 5 V programming"
done
run 0 "$vok" signature --virtual-clock --chip AT89C52 --chip-vpp 12 && has out "signature: 1E 52 FF"
has out "12 V programming"
run 4 "$vok" signature --virtual-clock --fault no-chip && has out "signature: FF FF FF"
has err "no chip in the socket, or no contact"
for chip in AT89C2051 AT89C1051; do
    run 0 "$mur" signature --virtual-clock --chip "$chip" && has out "identification 12345678"
    has out "no signature read"
done
run 0 "$mur" signature --virtual-clock --fault no-chip && has out "identification 12345678"
run 4 "$mur" signature --virtual-clock --fault no-adapter && has err "no MUR adapter answers on LPT1"
# An empty socket also stops the writing verbs of vok before they touch the chip.
run 4 "$vok" program good.hex --virtual-clock --fault no-chip && has err "no chip in the socket"

# Exit code 2: usage.
run 2 "$vok" program && has err "program needs FILE"
run 2 "$vok" blank --frobnicate && has err "unknown option --frobnicate for blank"
run 2 "$vok" blank --start 0 && has err "does not apply to blank"
run 2 "$vok" read x.bin -t AT89C99 && has err "unknown device type AT89C99"
run 2 "$vok" read x.bin --start 1000 -t AT89C51 --virtual-clock && has err "outside the AT89C51"
run 2 "$vok" verify good.hex --lane odd && has err "--lane applies to binary files only"
run 2 "$vok" erase extra && has err "unexpected argument extra"
run 2 "$mur" read x.bin --start 0x900 --virtual-clock && has err "outside the AT89C2051"
# Exit code 3: file errors name the file and the line.
run 3 "$vok" program missing.hex "${sim[@]}" && has err "missing.hex: file not found"
printf ':10000000000102030405060708090A0B0C0D0E0F78\n:1000100010111213\n' >short.hex
run 3 "$vok" verify short.hex "${sim[@]}" && has err "short.hex:2:"
printf 'hello\n' >text.hex
run 3 "$vok" verify text.hex "${sim[@]}" && has err "text.hex:1: not a record"
image 8192 hex >big.hex
run 3 "$vok" program big.hex --virtual-clock -t AT89C51 && has err "big.hex: data at 1000 lies beyond the AT89C51"
run 3 "$vok" read "$work/no/such/dir/x.bin" "${sim[@]}" && has err "x.bin: file not found"
# Exit code 4: port or adapter.
run 4 "$vok" blank --virtual-clock --lpt1 none && has err "LPT1 has no port"
run 4 "$vok" blank --virtual-clock -p LPT2 && has err "LPT2 has no port"
run 0 "$vok" blank --virtual-clock --lpt1 none --lpt2 sim -p LPT2

# Help for every verb, and -q keeps a good run silent.
for verb in program verify read blank erase lock signature auto; do
    run 0 "$vok" "$verb" --help && has out "Usage: vok [platform options] $verb"
done
run 0 "$mur" lock -h && has out "LEVEL 1: lock bit 1"
run 0 "$vok" --help && has out "Batch mode: vok [platform options] VERB [verb options] [FILE]"
has out "4 port or adapter error"
rm -f v.img v.img.lock
run 0 "$vok" program -q good.hex "${sim[@]}"
[ -s err ] && fail "-q printed: $(cat err)" || pass

# Byte lanes: the even bytes of a 4 KB binary into a 2 KB chip.
image 4096 hex >c51.hex
"$vok" program c51.hex --virtual-clock --chip-image c51.img -q
run 0 "$vok" read --virtual-clock --chip-image c51.img wide.bin
rm -f m.img m.img.lock
run 0 "$mur" program --lane even wide.bin "${msim[@]}"
run 0 "$mur" read "${msim[@]}" narrow.bin
want=$(od -An -v -tx1 wide.bin | tr -s ' \n' '\n\n' | awk 'NF && n++ % 2 == 0' | tr -d '\n')
got=$(od -An -v -tx1 narrow.bin | tr -s ' \n' '\n\n' | awk 'NF' | tr -d '\n')
[ "$want" = "$got" ] && pass || fail "the even lane did not give the even bytes"

# Ctrl-C in the middle of a real-time programming run: exit 130, board left safe.
rm -f v.img v.img.lock
"$vok" program good.hex --chip AT89C52 --chip-image v.img --log sigint.log -q 2>err &
pid=$!
sleep 1
kill -INT "$pid"
wait "$pid"
code=$?
[ "$code" = 130 ] && pass || fail "SIGINT: exit $code"
has err "vok: stopped by signal 2; the board was left safe"
l4=$(( $("$here/tools/latch-from-log.sh" sigint.log 4) ))
(( (l4 & 0x40) != 0 )) && pass || fail "SIGINT: target left enabled (latch 4 = $l4)"
(( (l4 & 0x08) != 0 )) && pass || fail "SIGINT: data drive left on (latch 4 = $l4)"
l1=$(( $("$here/tools/latch-from-log.sh" sigint.log 1) ))
(( (l1 & 0x50) == 0x50 )) && pass || fail "SIGINT: programming voltage left on (latch 1 = $l1)"

echo "batch: $passes passed, $failures failed"
[ "$failures" = 0 ]
