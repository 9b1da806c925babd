#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed time.
#
#   tests/fuzz/run.sh [SECONDS] [TARGET...]   (default 60 seconds per target, every target)
#
# The game's sources are compiled once, instrumented, into build/fuzz-targets;
# each target links against them. Seeds come from the level sources and
# solutions in data/levels and a few small files written here; the built
# datafiles are added when a build has made them. A crash or a failed check
# stops the script with the case saved as crash-* in build/fuzz-targets.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(config_fuzz datafile_fuzz level_source_fuzz map_file_fuzz
                                     scores_fuzz progress_fuzz play_script_fuzz replay_fuzz)
out="$root/build/fuzz-targets"
mkdir -p "$out/obj"
cxx=clang++
command -v ccache >/dev/null && cxx="ccache clang++"
flags=(-std=c++17 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" -I"$root/tests/fuzz")

# Everything below the menus: what the readers and their checks use.
sources=()
for layer in base input sim sim/kinds world video play; do
  sources+=("$root"/src/$layer/*.cpp)
done
objects=()
stale=()
for src in "${sources[@]}"; do
  rel="${src#$root/src/}"
  obj="$out/obj/${rel//\//_}.o"
  objects+=("$obj")
  if [ ! -e "$obj" ] || [ "$src" -nt "$obj" ]; then stale+=("$src" "$obj"); fi
done
if [ ${#stale[@]} -gt 0 ]; then
  printf '%s\n' "${stale[@]}" |
    xargs -r -n 2 -P "$(nproc)" sh -c "$cxx ${flags[*]} -c \"\$0\" -o \"\$1\""
fi
rm -f "$out/libtundel_fuzz.a"
ar rcs "$out/libtundel_fuzz.a" "${objects[@]}"

for t in "${targets[@]}"; do
  $cxx "${flags[@]}" -fsanitize=fuzzer "$root/tests/fuzz/$t.cpp" "$out/libtundel_fuzz.a" \
      -lalleg -lpthread -lm -o "$out/$t"
done

# Seeds.
seeds="$out/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{config_fuzz,datafile_fuzz,level_source_fuzz,map_file_fuzz,scores_fuzz,progress_fuzz,play_script_fuzz,replay_fuzz}
printf '[Video]\nvsync = 0\nscreen_width = 800\n[Gameplay]\nbalk = 0\n[Cheats]\nignore_time = 1\n' \
    > "$seeds/config_fuzz/basic.cfg"
cp "$root"/data/levels/level_*.txt "$seeds/level_source_fuzz/" 2>/dev/null || true
cp "$root"/data/levels/solutions/*.keys "$seeds/play_script_fuzz/" 2>/dev/null || true
# The smallest map: 1 by 1, no texts, no actors; and one with a hero and a baddie.
printf 'TuNdElMaPfIlE\001\001\020\020\000\000\320\007\001\000\377\377\377\377' > "$seeds/map_file_fuzz/smallest"
printf 'TuNdElMaPfIlE\002\001\020\020\001a\000\320\007\001\000\001\000\000\000\000\001\000\377\003\000\001\377\000\005\377\377\377\000\000\000\000\001\000\377' \
    > "$seeds/map_file_fuzz/actors"
printf '# Tundel high scores\n12500 7 2026-12-16 Ada\n900 18 2026-01-02 Bo b\n' > "$seeds/scores_fuzz/table"
printf 'Tundel progress\nfurthest_level = 7\n' > "$seeds/progress_fuzz/level7"
printf 'tundel replay 1\nlevel 2\nmap 0123456789abcdef\nseed 77\nbalk 1 6 6\ncheats 0 0\nstart 0 3\nend 2 8 500 3\nruns 3\n3 0\n4 2\n1 34\n' > "$seeds/replay_fuzz/clear"
for dat in maps sprites7; do
  [ -e "$root/build/run/$dat.dat" ] && tail -c +5 "$root/build/run/$dat.dat" > "$seeds/datafile_fuzz/$dat"
done
printf 'ALL.\000\000\000\000' > "$seeds/datafile_fuzz/empty"

cd "$out"
for t in "${targets[@]}"; do
  echo "== $t for ${seconds}s"
  status=0
  ./"$t" -max_total_time="$seconds" -timeout=5 -max_len=300000 -rss_limit_mb=4096 \
      "$seeds/$t" > "$out/$t.log" 2>&1 || status=$?
  grep -E "(DONE|ERROR|SUMMARY|Test unit written)" "$out/$t.log" || true
  # libFuzzer's exit status says whether it found a crash.
  if [ "$status" -ne 0 ]; then echo "$t: failed (see $out/$t.log and crash-* there)"; exit 1; fi
done
echo "fuzz: every target ran ${seconds}s without a failure"
