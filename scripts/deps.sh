#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing (as root).
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config git
      libgtest-dev libgmock-dev libbenchmark-dev
      liblzo2-dev libxxhash-dev libsdl2-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri libgbm1
      libpng-dev libjpeg62-turbo-dev libfreetype-dev fonts-ipafont-gothic
      clang libclang-rt-14-dev strace ccache
      xvfb libx11-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
