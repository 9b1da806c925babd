#!/usr/bin/env bash
# Runs the test command N times in a row (10 unless given) from the built
# tree while a clean build of the game runs beside it on the same machine,
# and reports how many runs passed and how long each took.
#
#   bash scripts/test_repeat.sh [N] [ctest arguments...]
#
# The other build goes to build-busy/ and starts again whenever it ends, so
# the machine stays busy through every run. TUNDEL_REPEAT_QUIET=1 leaves it
# out, for figures on an otherwise quiet machine.
set -uo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-10}
shift || true
cmake --build build -j"$(nproc)" > /dev/null || { echo "the build tree does not build"; exit 1; }

busy_pid=
if [ "${TUNDEL_REPEAT_QUIET:-0}" != 1 ]; then
  set -m   # the loop gets a process group of its own, ended as one
  ( while true; do
      rm -rf build-busy
      cmake -S . -B build-busy -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null 2>&1
      cmake --build build-busy -j"$(nproc)" > /dev/null 2>&1
    done ) &
  busy_pid=$!
  set +m
  # Ends the loop and the build it is running.
  trap 'kill -- -$busy_pid 2>/dev/null; wait 2>/dev/null' EXIT
fi

passed=0
for ((i = 1; i <= rounds; i++)); do
  start=$(date +%s)
  # The test command's ctest line (scripts/test.sh), without its build.
  if (cd build && ctest --output-on-failure -j"$((2 * $(nproc)))" "$@") > "build/test_repeat_$i.log" 2>&1; then
    result=passed
    passed=$((passed + 1))
  else
    result="FAILED (see build/test_repeat_$i.log)"
  fi
  echo "run $i: $result in $(($(date +%s) - start)) s (load $(cut -d' ' -f1-3 /proc/loadavg))"
done
echo "$passed of $rounds runs passed"
[ "$passed" = "$rounds" ]
