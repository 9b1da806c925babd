#!/usr/bin/env bash
# Undoes `cmake --install` of a build: removes every file the build's
# install_manifest.txt names (under DESTDIR when it is set, as the install
# was), then the game's own folders left empty (share/games/tundel,
# share/doc/tundel...). Folders other programs share, such as bin or
# share/applications, stay.
#   bash scripts/uninstall.sh [build-folder]     (or: cmake --build build --target uninstall)
set -euo pipefail
build=$(realpath "${1:-build}")
manifest=$build/install_manifest.txt
if [ ! -f "$manifest" ]; then
  echo "uninstall.sh: no $manifest: nothing was installed from this build" >&2
  exit 1
fi
removed=0
while IFS= read -r file || [ -n "$file" ]; do   # the last line has no newline
  [ -n "$file" ] || continue
  path=${DESTDIR:-}$file
  if [ -e "$path" ] || [ -L "$path" ]; then
    rm -f -- "$path"
    removed=$((removed + 1))
  fi
  dir=$(dirname "$path")
  while [[ $(basename "$dir") == tundel* ]] && rmdir -- "$dir" 2>/dev/null; do
    dir=$(dirname "$dir")
  done
done <"$manifest"
echo "uninstall.sh: removed $removed files listed in $manifest"
