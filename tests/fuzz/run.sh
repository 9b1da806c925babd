#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a fixed time.
#
#   tests/fuzz/run.sh [SECONDS] [TARGET...]   build, then run each target SECONDS
#                                             (60 unless given; every target unless named)
#   tests/fuzz/run.sh --build                 only build the targets and their seeds
#   tests/fuzz/run.sh --run SECONDS TARGET... only run targets built with --build
#
# The game's sources are compiled once, instrumented, into build/fuzz-targets;
# each target links against them. Only what changed is compiled again: a
# source newer than its object, or any header newer than it; a target is
# linked again when its source or the objects are newer. Seeds come from the
# level sources and solutions in data/levels and a few small files written
# here; the built datafiles are added when a build has made them. A crash or
# a failed check stops the script with the case saved as crash-* in
# build/fuzz-targets. Targets run with --run may run side by side: each has
# its own corpus folder and log.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build=1
run=1
case "${1:-}" in
  --build) run=0; shift ;;
  --run) build=0; shift ;;
esac
[ "$run" = 1 ] || [ "$#" -eq 0 ] || { echo "run.sh --build takes no more arguments" >&2; exit 2; }
seconds="${1:-60}"
shift || true
targets=("$@")
# Every target: tests/fuzz/<name>_fuzz.cpp.
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
out="$root/build/fuzz-targets"
mkdir -p "$out/obj"
cxx=clang++
command -v ccache >/dev/null && cxx="ccache clang++"
flags=(-std=c++17 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" -I"$root/tests/fuzz")

# Compiles what changed, links the targets and writes the seeds.
build_targets() {
  # Everything below the menus: what the readers and their checks use.
  sources=()
  for layer in base input sim sim/kinds world video play; do
    sources+=("$root"/src/$layer/*.cpp)
  done
  # The newest header: an object older than it may have been compiled against
  # an older one (a coarse test, but never a stale object).
  newest_header=$(find "$root/src" "$root/tests/fuzz" -name '*.h' -printf '%T@ %p\n' | sort -n | tail -1 | cut -d' ' -f2-)
  objects=()
  stale=()
  for src in "${sources[@]}"; do
    rel="${src#$root/src/}"
    obj="$out/obj/${rel//\//_}.o"
    objects+=("$obj")
    if [ ! -e "$obj" ] || [ "$src" -nt "$obj" ] || [ "$newest_header" -nt "$obj" ]; then
      stale+=("$src" "$obj")
    fi
  done
  archive="$out/libtundel_fuzz.a"
  if [ ${#stale[@]} -gt 0 ] || [ ! -e "$archive" ]; then
    printf '%s\n' "${stale[@]}" |
      xargs -r -n 2 -P "$(nproc)" sh -c "$cxx ${flags[*]} -c \"\$0\" -o \"\$1\""
    rm -f "$archive"
    ar rcs "$archive" "${objects[@]}"
  fi

  for t in "${targets[@]}"; do
    src="$root/tests/fuzz/$t.cpp"
    if [ ! -e "$out/$t" ] || [ "$archive" -nt "$out/$t" ] || [ "$src" -nt "$out/$t" ] ||
       [ "$newest_header" -nt "$out/$t" ]; then
      $cxx "${flags[@]}" -fsanitize=fuzzer "$src" "$archive" -lalleg -lpthread -lm -o "$out/$t.tmp"
      mv "$out/$t.tmp" "$out/$t"
    fi
  done

  # Seeds.
  seeds="$out/seeds"
  rm -rf "$seeds"
  for src in "$root"/tests/fuzz/*_fuzz.cpp; do mkdir -p "$seeds/$(basename "$src" .cpp)"; done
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
    if [ -e "$root/build/run/$dat.dat" ]; then
      tail -c +5 "$root/build/run/$dat.dat" > "$seeds/datafile_fuzz/$dat"
    fi
  done
  printf 'ALL.\000\000\000\000' > "$seeds/datafile_fuzz/empty"
}

if [ "$build" = 1 ]; then build_targets; fi
[ "$run" = 1 ] || exit 0

seeds="$out/seeds"
for t in "${targets[@]}"; do
  [ -x "$out/$t" ] || { echo "$t is not built: run tests/fuzz/run.sh --build first" >&2; exit 1; }
done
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
