#!/usr/bin/env bash
# cmake --install puts vok, mur and their man pages in place, none setuid or setgid,
# and the installed programs and pages work.
set -euo pipefail
build=$(dirname "$(realpath "$1")")
while [ ! -f "$build/CMakeCache.txt" ]; do
    [ "$build" != / ] || { echo "FAIL: no build directory above $1"; exit 1; }
    build=$(dirname "$build")
done
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cmake --install "$build" --prefix "$prefix" >/dev/null
for p in vok mur; do
    bin="$prefix/bin/$p" page="$prefix/share/man/man1/$p.1"
    [ -x "$bin" ] || fail "$bin not installed"
    [ -f "$page" ] || fail "$page not installed"
    [ -z "$(find "$bin" -perm /6000)" ] || fail "$bin installed setuid or setgid"
    [ "$("$bin" --version)" = "$p 1.0.0" ] || fail "$p --version"
    warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
    if command -v man >/dev/null; then
        shown=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -bx | tr -s " ")
        grep -q "^ $p - programmer for" <<<"$shown" || fail "$page: no NAME line"
    fi
    # Every option in --help is in the page.
    for o in $("$bin" --help | grep -oE -- '--[a-z0-9-]+' | sort -u); do
        grep -qF -- "$(echo "$o" | sed 's/-/\\-/g')" "$page" || fail "$page does not describe $o"
    done
done
echo "1 passed, 0 failed"
