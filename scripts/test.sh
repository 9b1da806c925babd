#!/usr/bin/env bash
# Builds everything and runs every test: the in-process tests and the
# real-window tests under Xvfb, as many at once as the machine has cores
# (each window test has its own X server). Arguments go to ctest
# (e.g. -L e2e, -R test_shell, -E package_lintian).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)" "$@"
