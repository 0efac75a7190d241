#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when some are missing.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-serialport-dev
      qt6-translations-l10n libasound2-dev alsa-utils libfftw3-dev libgtest-dev libgmock-dev googletest
      libbenchmark-dev clang libclang-rt-14-dev libgl-dev xvfb xauth sox poppler-utils
      pulseaudio pulseaudio-utils libasound2-plugins multimon-ng tzdata)
missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
