#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#
#   tests/fuzz/run.sh [SECONDS]     (default 60 per target)
#
# Seeds: the built datafiles (contents after the magic) and a settings file.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
out="$root/build/fuzz-targets"
mkdir -p "$out/config_seeds" "$out/datafile_seeds"
flags=(-std=c++17 -g -O1 -fsanitize=fuzzer,address,undefined -I"$root/src")
base=("$root/src/base/config.cpp" "$root/src/base/log.cpp" "$root/src/base/manager.cpp"
      "$root/src/base/safe_file.cpp" "$root/src/base/datafile_check.cpp")
clang++ "${flags[@]}" "$root/tests/fuzz/config_fuzz.cpp" "${base[@]}" -lalleg -lpthread -lm \
    -o "$out/config_fuzz"
clang++ "${flags[@]}" "$root/tests/fuzz/datafile_fuzz.cpp" "${base[@]}" -lalleg -lpthread -lm \
    -o "$out/datafile_fuzz"

printf '[Video]\nvsync = 0\nscreen_width = 800\n[Gameplay]\nbalk = 0\n[Cheats]\nignore_time = 1\n' \
    > "$out/config_seeds/basic.cfg"
tail -c +5 "$root/build/run/maps.dat" > "$out/datafile_seeds/maps"
tail -c +5 "$root/build/run/sprites7.dat" > "$out/datafile_seeds/sprites"

cd "$out"
./config_fuzz -max_total_time="$seconds" -timeout=5 -max_len=4096 "$out/config_seeds"
./datafile_fuzz -max_total_time="$seconds" -timeout=5 -max_len=200000 -rss_limit_mb=4096 "$out/datafile_seeds"
