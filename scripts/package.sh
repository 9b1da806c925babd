#!/usr/bin/env bash
# Builds the Debian package: a build configured for /usr, with the program in
# /usr/games as Debian does for games, in build/deb (the
# game looks for its data under the prefix it was built for), then
# `cpack -G DEB`. Prints the path of the .deb. With --lintian, checks it.
#   bash scripts/package.sh [--lintian]
#   sudo apt install ./build/deb/tundel_0.81_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${TUNDEL_DEB_BUILD:-$root/build/deb}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# The tools and the game, not the tests: the package needs no more (and
# cpack then builds only what the install rules name).
cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_INSTALL_BINDIR=games -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${launcher[@]}" >/dev/null
nice cmake --build "$out" -j"$(nproc)" --target tundel tundel-edit levels sprites sounds icons changelog tundel_man tundel-edit_man >/dev/null
(cd "$out" && rm -f tundel_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$out"/tundel_*.deb)
echo "$deb"
if [ "${1:-}" = "--lintian" ]; then
  # Errors fail; warnings are shown.
  lintian --fail-on error --info "$deb"
fi
