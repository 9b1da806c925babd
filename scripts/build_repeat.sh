#!/usr/bin/env bash
# Clean builds in a row, to show that a parallel build never races: N builds
# with -j2, then N with -j4 (N is 10 unless given), each from an empty build
# folder. Stops at the first failure, whose output stays in the folder.
#
#   bash scripts/build_repeat.sh [N] [BUILD_DIR]
#
# BUILD_DIR is build-repeat by default. Extra cmake options come from
# $TUNDEL_REPEAT_CMAKE_ARGS (e.g. "-DCMAKE_CXX_COMPILER_LAUNCHER=ccache":
# the race is between the build's own rules, so a compiler cache leaves it
# as likely as it was and only makes each round shorter).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10}
dir=${2:-build-repeat}
log_dir=$dir.logs
mkdir -p "$log_dir"
log=$log_dir/last.log
read -r -a cmake_args <<< "${TUNDEL_REPEAT_CMAKE_ARGS:-}"

for jobs in 2 4; do
  for ((i = 1; i <= rounds; i++)); do
    rm -rf "$dir"
    start=$(date +%s)
    if ! { cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${cmake_args[@]}" &&
           cmake --build "$dir" -j"$jobs"; } > "$log" 2>&1; then
      echo "FAILED: -j$jobs build $i of $rounds (see $log)"
      exit 1
    fi
    # A rule that two targets carry shows as the same step printed twice.
    twice=$(grep -E '^\[ *[0-9]+%\] (Building [^C]|Compiling level|Packing|Drawing)' "$log" |
            sed 's/^\[ *[0-9]*%\] //' | sort | uniq -d)
    if [ -n "$twice" ]; then
      echo "FAILED: -j$jobs build $i of $rounds ran a step twice: $twice (see $log)"
      exit 1
    fi
    echo "ok: -j$jobs build $i of $rounds ($(($(date +%s) - start)) s)"
  done
done
echo "all $((2 * rounds)) clean builds succeeded"
