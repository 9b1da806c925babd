#!/usr/bin/env bash
# Installs what the game, its tools and its tests need from Debian's packages,
# skipping the ones already there. xfonts-base gives the message boxes (xmessage)
# their font under Xvfb. The packaging checks use desktop-file-utils, appstream,
# lintian and man-db; CPack's Debian package needs dpkg-dev and fakeroot.
set -euo pipefail
packages=(build-essential cmake liballegro4-dev allegro4-doc googletest libgtest-dev
          x11-utils xvfb xfonts-base xdotool imagemagick
          desktop-file-utils appstream lintian man-db dpkg-dev fakeroot file clang)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
