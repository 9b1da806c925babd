#!/bin/sh
# The rules library holds no Allegro: compiles each of its sources alone,
# with an allegro.h that stops the compiler found first, and lists every
# header each one reaches. Fails when a source includes Allegro in any way,
# or a header of the game outside the rules (src/sim and the base files the
# library holds, given after the source list as base/NAME.h).
# Usage: sim_headers.sh CXX SRC_DIR SCRATCH_DIR FILE.cpp... -- base/NAME.h...
set -u
cxx=$1 src=$2 scratch=$3
shift 3
sources=
while [ $# -gt 0 ] && [ "$1" != "--" ]; do sources="$sources $1"; shift; done
[ $# -gt 0 ] && shift
allowed_base="$*"

poison=$scratch/poisoned_include
mkdir -p "$poison"
printf '#error "the rules library must not include Allegro"\n' > "$poison/allegro.h"

status=0
for f in $sources; do
    headers=$("$cxx" -std=c++17 -fsyntax-only -H -I"$poison" -I"$src" "$f" 2>&1 >/dev/null)
    if [ $? -ne 0 ]; then
        echo "$f: does not compile without Allegro:"
        echo "$headers" | grep -v '^\.' | head -5
        status=1
        continue
    fi
    for h in $(echo "$headers" | sed -n 's/^\.\+ //p' | sort -u); do
        case "$h" in
        *allegro*) echo "$f: reaches $h"; status=1 ;;
        "$src"/sim/*) ;;
        "$src"/*)
            ok=
            for b in $allowed_base; do [ "$h" = "$src/$b" ] && ok=1; done
            [ -z "$ok" ] && { echo "$f: reaches $h, outside the rules library"; status=1; } ;;
        esac
    done
done
[ $status -eq 0 ] && echo "the rules library compiles without Allegro"
exit $status
