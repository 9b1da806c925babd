#!/usr/bin/env bash
# Builds everything and starts the game from build/run, the folder that holds
# maps.dat and sprites7.dat and receives log.txt and tundel.cfg.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build/run
exec ../tundel
