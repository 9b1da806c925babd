#!/usr/bin/env bash
# Installs a build into a scratch root with DESTDIR and checks what desktops
# and packages read: the desktop entries (desktop-file-validate), the
# AppStream metadata (appstreamcli validate), the manual pages (man -l, with
# groff's warnings turned into failures).
#   bash scripts/check_install.sh [build-folder]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" >/dev/null
failed=0
check() {   # what, command...
  local what=$1; shift
  if out=$("$@" 2>&1); then
    echo "ok    $what"
  else
    echo "FAIL  $what"; echo "$out" | sed 's/^/      /'; failed=1
  fi
}
found=0
for f in $(find "$root" -path '*/share/applications/*.desktop'); do
  check "$(basename "$f")" desktop-file-validate "$f"; found=$((found + 1))
done
for f in $(find "$root" -path '*/share/metainfo/*.xml'); do
  check "$(basename "$f")" appstreamcli validate --no-net --pedantic "$f"; found=$((found + 1))
done
for f in $(find "$root" -path '*/man6/*.6.gz'); do
  # The page renders, and groff has nothing to warn about.
  check "$(basename "$f")" bash -c '
    warnings=$(MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null) || exit 1
    [ -z "$warnings" ] || { echo "$warnings"; exit 1; }
    page=$(basename "$1" .6.gz)
    MANWIDTH=80 man -l "$1" 2>/dev/null | grep -q "^ *$page - ."' _ "$f"
  found=$((found + 1))
done
if [ "$found" -lt 3 ]; then
  echo "FAIL  expected a desktop entry, AppStream metadata and a manual page; found $found files"
  failed=1
fi
exit $failed
