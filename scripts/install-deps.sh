#!/usr/bin/env bash
# Installs every Debian package KOVA PLAYER needs to build, run, test and benchmark.
# Safe to run again: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config
  # engine libraries
  libmpg123-dev libsndfile1-dev libmp3lame-dev libsoundtouch-dev libkissfft-dev
  libtag1-dev libfluidsynth-dev timgm6mb-soundfont libpulse-dev libasound2-dev
  # the program
  qt6-base-dev qt6-base-dev-tools libgl-dev libsimpleini-dev fonts-noto-cjk
  # the icon's pictures are drawn from its SVG at build time
  qt6-svg-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  lame twolame sox mpg123 ffmpeg pulseaudio pulseaudio-utils xvfb xauth time bc
  # the desktop: a private session bus for the remote-control tests, the
  # desktop entry's and the metadata's validators, the package builder
  dbus-daemon desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
