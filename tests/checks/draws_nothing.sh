#!/bin/sh
# Headless programs link no drawing code: none of them defines a symbol
# that the drawing library (src/video) defines.
# Usage: draws_nothing.sh LIBTUNDEL_VIDEO.a PROGRAM...
set -u
video=$1
shift
defined() { nm --defined-only -g "$1" 2>/dev/null | awk 'NF == 3 && $2 ~ /[TDRB]/ { print $3 }' | sort -u; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
defined "$video" > "$scratch/video"
[ -s "$scratch/video" ] || { echo "no symbols in $video"; exit 1; }
status=0
for program in "$@"; do
    defined "$program" > "$scratch/program"
    both=$(comm -12 "$scratch/video" "$scratch/program")
    if [ -n "$both" ]; then
        echo "$program links drawing code: $(echo "$both" | head -5 | tr '\n' ' ')"
        status=1
    fi
done
[ $status -eq 0 ] && echo "no drawing code in: $*"
exit $status
