#!/usr/bin/env bash
# Builds the Debian packages of the last commit twice, from two clones in
# two different folders, and compares the .deb files byte for byte. The two
# builds run with different fillers for fresh heap memory (MALLOC_PERTURB_),
# so a byte a data compiler writes without setting it shows up as a
# difference. Uncommitted changes are not part of the check.
#   bash scripts/check_reproducible.sh
# Takes as long as two package builds; prints the differing files on failure.
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$(git rev-parse HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/tundel-repro.XXXXXX")
trap 'rm -rf "$work"' EXIT
umask 022

sides=("$work/a/tundel" "$work/b/somewhere/else/tundel-src")
perturb=(17 231)
for i in 0 1; do
  src=${sides[$i]}
  git clone -q "$PWD" "$src"
  git -C "$src" checkout -q "$commit"
  MALLOC_PERTURB_=${perturb[$i]} bash "$src/scripts/package.sh" >"$work/debs-$i"
done

failed=0
while read -r first <&3 && read -r second <&4; do
  name=$(basename "$first")
  if [ "$name" != "$(basename "$second")" ]; then
    echo "FAIL  the builds made different packages: $name and $(basename "$second")"
    failed=1
  elif cmp -s "$first" "$second"; then
    echo "ok    $name identical ($(sha256sum <"$first" | cut -c1-16))"
  else
    echo "FAIL  $name differs"
    failed=1
    for i in 0 1; do mkdir -p "$work/x$i" && dpkg-deb -R "$([ $i = 0 ] && echo "$first" || echo "$second")" "$work/x$i/$name"; done
    diff -rq "$work/x0/$name" "$work/x1/$name" | sed 's/^/      /' || true
    dpkg-deb -c "$first" >"$work/list0"; dpkg-deb -c "$second" >"$work/list1"
    diff "$work/list0" "$work/list1" | head -20 | sed 's/^/      /' || true
  fi
done 3<"$work/debs-0" 4<"$work/debs-1"
exit $failed
