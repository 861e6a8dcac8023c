#!/bin/sh
# Installs the Debian packages the build and the tests need, skipping those
# already present. Run as root on Debian 12 (or with sudo available).
set -eu

PACKAGES="
  cmake g++ make pkg-config ninja-build
  libgtest-dev libgmock-dev libbenchmark-dev
  juce-modules-source-data
  libsndfile1-dev
  libcairo2-dev libfontconfig-dev fonts-liberation
  libx11-dev xvfb
  libcminpack-dev libfftw3-dev
  locales
  clang libclang-rt-14-dev
  libqwt-qt5-dev qtbase5-dev libqt5svg5-dev libqt5opengl5-dev
  ardour
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "installing:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
