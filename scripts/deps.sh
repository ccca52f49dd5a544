#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Does nothing when they are all present.
set -euo pipefail
pkgs=(
  build-essential cmake pkg-config git
  libsdl2-dev libgl-dev libgl1-mesa-dri libglx-mesa0 libpng-dev zlib1g-dev libfreetype-dev libopenal-dev libx11-dev
  libgtest-dev googletest
  fonts-comfortaa fonts-play fonts-dejavu-core
  xvfb xdotool x11-utils imagemagick
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]} (run as root to install them)" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
