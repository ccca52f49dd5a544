#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Does nothing when they are all present.
set -euo pipefail
pkgs=(
  build-essential cmake pkg-config git
  libsdl2-dev libgl-dev libgl1-mesa-dri libglx-mesa0 libpng-dev zlib1g-dev libfreetype-dev libopenal-dev libx11-dev
  libgtest-dev googletest clang libclang-rt-dev
  fonts-roboto-unhinted fonts-liberation fonts-dejavu-extra fonts-dejavu-core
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
  # Another package manager (an unattended upgrade, a software centre) may
  # hold apt's locks for a while: wait for them instead of failing. Install
  # waits by itself; update does not, so it is retried while a lock is busy.
  for ((tries = 0; ; tries++)); do
    if out=$(apt-get update -qq 2>&1); then break; fi
    if ! grep -q 'lock' <<<"$out" || [ "$tries" -ge 120 ]; then
      echo "$out" >&2
      exit 1
    fi
    [ "$tries" -eq 0 ] && echo "Waiting for another package manager to finish..." >&2
    sleep 5
  done
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
