#!/usr/bin/env bash
# Builds everything and runs every test: the in-process tests and the
# real-window tests under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build
ctest --output-on-failure -j1 "$@"
