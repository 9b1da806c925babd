#!/usr/bin/env bash
# The game's share of one core while it waits in a window under Xvfb: on the
# title menu, in the key prompt of the keyboard page, and playing level 14
# (put first in a copy of maps.dat, with nobody at the keys).
#
#   tests/perf/cpu_share.sh [BINARY] [SECONDS]
#
# BINARY defaults to build/tundel; SECONDS (default 5) is each measurement.
# Prints one line per state: "<state>: <percent> % of a core".
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
binary="$(realpath "${1:-$root/build/tundel}")"
seconds="${2:-5}"
build="$root/build"
dat_tool="$(command -v dat)"

work="$(mktemp -d)"
xvfb_pid=""
game_pid=""
finish() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

# Level 14 first, the others after it.
mkdir -p "$work/levels" "$work/run"
cp "$build/levels/14" "$work/levels/0"
names=(0)
for n in $(seq 1 16); do
    if [ "$n" -le 14 ]; then cp "$build/levels/$((n - 1))" "$work/levels/$n"; else cp "$build/levels/$n" "$work/levels/$n"; fi
    names+=("$n")
done
(cd "$work/levels" && "$dat_tool" "$work/run/maps.dat" -s1 -k -t DATA -a "${names[@]}" >/dev/null)
cp "$build/run/sprites7.dat" "$work/run/"

. "$root/tests/perf/xvfb.sh"
start_xvfb

cd "$work/run"
"$binary" >/dev/null 2>&1 &
game_pid=$!

wait_log() {
    for _ in $(seq 100); do
        grep -qF "$1" log.txt 2>/dev/null && return 0
        sleep 0.1
    done
    echo "never saw: $1" >&2
    return 1
}

# Nanoseconds the game's threads have spent on a processor so far, from the
# scheduler's own count (exact, where user + system time is sampled).
cpu_ns() {
    local total=0 ns rest
    for f in /proc/"$game_pid"/task/*/schedstat; do
        read -r ns rest < "$f" || continue
        total=$((total + ns))
    done
    echo "$total"
}

measure() {
    sleep 3   # let the state settle
    local t0 c0 t1 c1
    t0=$(date +%s%N); c0=$(cpu_ns)
    sleep "$seconds"
    t1=$(date +%s%N); c1=$(cpu_ns)
    awk -v c="$((c1 - c0))" -v w="$((t1 - t0))" -v s="$1" \
        'BEGIN { printf "%s: %.1f %% of a core\n", s, 100 * c / w }'
}

keys() {
    local window
    window=$(xdotool search --onlyvisible --class '^tundel' | head -1)
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key --delay 150 "$@"
}

wait_log "Running title menu."
measure "title menu"

keys Down Return Down Down Return Return     # options > keyboard > "up"
wait_log "Running keyboard options menu."
measure "key prompt"

keys x                                       # a key for "up" (not saved)
keys Escape Escape Escape Escape Up Return   # back to the title, "play"
wait_log "Playing map."
measure "playing level 14"
