#!/usr/bin/env bash
# Builds the Debian packages tundel (the programs) and tundel-data (the
# datafiles): a build configured for /usr, with the programs in /usr/games
# and the data in /usr/share/games/tundel as Debian does for games, in
# build/deb (the game looks for its data under the prefix it was built
# for), then `cpack -G DEB`. Prints the paths of the two .deb files.
#   bash scripts/package.sh [--lintian]   with --lintian, checks them: any
#                                         lintian tag at all, to the
#                                         pedantic level, fails
#   bash scripts/package.sh --source      the source archive instead:
#                                         build/tundel-0.81.tar.xz, the
#                                         commit's tracked files
#   sudo apt install ./build/deb/tundel_0.81_*.deb ./build/deb/tundel-data_0.81_all.deb
# TUNDEL_DEB_BUILD moves the build folder.
#
# The packages depend on the commit alone: file dates are the last commit's
# (SOURCE_DATE_EPOCH, unless it is set already) and the source and build
# folders are not written into the programs (scripts/check_reproducible.sh
# checks it).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
version=0.81

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
  else
    SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$root/dist/changelog" -STimestamp)
  fi
fi
export SOURCE_DATE_EPOCH

if [ "${1:-}" = "--source" ]; then
  mkdir -p "$root/build"
  archive=$root/build/tundel-$version.tar.xz
  git -C "$root" archive --format=tar --prefix="tundel-$version/" HEAD | xz -9 >"$archive.tmp"
  mv "$archive.tmp" "$archive"
  echo "$archive"
  exit 0
fi

out=${TUNDEL_DEB_BUILD:-$root/build/deb}
mkdir -p "$out"
out=$(realpath "$out")
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# Build paths become relative in the programs' debug and file names (the
# build folder's map comes last, as it wins where both match).
prefix_maps="-ffile-prefix-map=$root=. -ffile-prefix-map=$out=build"
# The tools and the game, not the tests: the packages need no more (and
# cpack then builds only what the install rules name).
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DCMAKE_CXX_FLAGS="${CXXFLAGS:-} $prefix_maps" \
  "${launcher[@]}" >/dev/null
nice cmake --build "$out" -j"$(nproc)" --target tundel tundel-edit levels sprites sounds icons \
  changelog tundel_man tundel-edit_man >/dev/null
(cd "$out" && rm -f tundel*_*.deb && cpack -G DEB >/dev/null)
debs=("$out"/tundel_"$version"_*.deb "$out"/tundel-data_"$version"_all.deb)
for deb in "${debs[@]}"; do
  [ -f "$deb" ] || { echo "package.sh: $deb was not made" >&2; exit 1; }
  echo "$deb"
done
if [ "${1:-}" = "--lintian" ]; then
  lintian -I --pedantic --fail-on error,warning,info,pedantic "${debs[@]}"
fi
