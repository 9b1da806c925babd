#!/usr/bin/env bash
# Installs a build into a scratch root with DESTDIR and checks what desktops
# and packages read: the desktop entries (desktop-file-validate; Exec names
# an installed program, StartupWMClass its window class), the AppStream
# metadata (appstreamcli validate; the licences, no screenshots nothing
# publishes), the manual pages (man -l, with groff's warnings turned into
# failures; what tundel(6) must cover), the programs (stripped, built with
# the hardening flags), the documents, and that scripts/uninstall.sh takes
# everything away again.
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

# The desktop entries start the installed programs by their full path (a
# prefix whose bin is not on PATH works too) and name their window class.
for f in $(find "$root" -path '*/share/applications/*.desktop'); do
  program=$(basename "$f" .desktop)
  check "$program.desktop starts the installed $program" bash -c '
    exec_line=$(sed -n "s/^Exec=//p" "$1"); path=${exec_line%% *}
    case $path in /*) ;; *) echo "Exec is not an absolute path: $exec_line"; exit 1;; esac
    [ -x "$2$path" ] || { echo "$path is not installed"; exit 1; }
    grep -qx "StartupWMClass=$3" "$1" || { echo "no StartupWMClass=$3"; exit 1; }' _ "$f" "$root" "$program"
done
for f in $(find "$root" -path '*/share/metainfo/*.xml'); do
  check "$(basename "$f") licences, url, developer, no screenshots" bash -c '
    for want in "<project_license>Zlib</project_license>" "<metadata_license>CC0-1.0</metadata_license>" \
                "<url type=\"homepage\">" "<developer_name>"; do
      grep -qF "$want" "$1" || { echo "missing $want"; exit 1; }
    done
    ! grep -q "<screenshot" "$1" || { echo "screenshots nothing publishes"; exit 1; }' _ "$f"
done
for f in $(find "$root" -path '*/man6/tundel.6.gz'); do
  check "tundel.6 covers --level, F12 and tundel-edit(6)" bash -c '
    page=$(MANWIDTH=200 man -l "$1" 2>/dev/null)
    for want in "--level FILE" "F12" "maps.dat#5" "SEE ALSO" "tundel-edit(6)"; do
      grep -qF -- "$want" <<<"$page" || { echo "missing $want"; exit 1; }
    done' _ "$f"
done

# The programs: no debug information or symbols, Debian's hardening.
for f in $(find "$root" -type f -perm -u+x \( -name tundel -o -name tundel-edit \)); do
  check "$(basename "$f") stripped and hardened" bash -c '
    sections=$(readelf -SW "$1")
    ! grep -qE "\.(debug_[a-z]+|symtab)\b" <<<"$sections" || { echo "debug information or symbols left"; exit 1; }
    dynamic=$(readelf -dW "$1")
    grep -q "BIND_NOW" <<<"$dynamic" || { echo "no BIND_NOW"; exit 1; }
    grep -q "Flags:.*PIE" <<<"$dynamic" || { echo "not PIE"; exit 1; }
    readelf -lW "$1" | grep -q GNU_RELRO || { echo "no RELRO"; exit 1; }
    symbols=$(readelf --dyn-syms -W "$1")
    grep -q "__stack_chk_fail" <<<"$symbols" || { echo "no stack protector"; exit 1; }
    grep -qE "__[a-z_]+_chk@" <<<"$symbols" || { echo "no fortified functions"; exit 1; }' _ "$f"
  found=$((found + 1))
done

# The player's documents: the README compressed, the licence in copyright.
docs=$(find "$root" -type d -path '*/share/doc/tundel' | head -1)
check "README.gz and copyright in ${docs#"$root"}" bash -c '
  zcat "$1/README.gz" | grep -q "^Reporting a problem" || { echo "no player README"; exit 1; }
  [ ! -e "$1/README.md" ] || { echo "the developer README is installed"; exit 1; }
  grep -qx "License: Zlib" "$1/copyright" || { echo "copyright names no zlib licence"; exit 1; }' _ "$docs"

# Uninstalling takes away every file the install put there.
check "uninstall.sh leaves nothing" bash -c '
  DESTDIR="$1" bash scripts/uninstall.sh "$2" >/dev/null || exit 1
  left=$(find "$1" -type f)
  [ -z "$left" ] || { echo "left behind:"; echo "$left"; exit 1; }' _ "$root" "$build"

if [ "$found" -lt 5 ]; then
  echo "FAIL  expected desktop entries, AppStream metadata, manual pages and programs; found $found files"
  failed=1
fi
exit $failed
