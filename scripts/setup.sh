#!/usr/bin/env bash
# Installs, when missing, every Debian package the build, the tests and the program need.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-svg-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libfftw3-dev libceres-dev
  xvfb xauth xdotool imagemagick openbox
  fonts-dejavu-core fonts-liberation2 poppler-utils
  libnlopt-cxx-dev nlohmann-json3-dev slurm-wlm munge
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
