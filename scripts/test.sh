#!/usr/bin/env bash
# Builds everything and runs every test: the in-process tests and the
# real-window tests under Xvfb, side by side (each window test has its own
# X server). ctest gets two slots per core: a window test, which mostly
# waits for the game it drives, takes one, any other test two (their
# PROCESSORS in tests/CMakeLists.txt). Arguments go to ctest (e.g. -L e2e,
# -R test_shell, -E package_lintian).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
ctest --output-on-failure -j"$((2 * $(nproc)))" "$@"
