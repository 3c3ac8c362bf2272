#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the fuzzers need, when any is missing.
# Sourced or run by ./run.sh, ./test.sh and .ci/run.
set -euo pipefail

KRN_PACKAGES=(
  qt6-base-dev qt6-serialport-dev qt6-svg-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-documentation-tools libqt6help6 libqt6sql6-sqlite
  libgtest-dev libbenchmark-dev
  cmake ninja-build ccache g++ clang libclang-rt-14-dev dpkg-dev
  xvfb xauth socat imagemagick poppler-utils fonts-dejavu-core fonts-liberation2
)

krn_missing_packages() {
  local pkg
  for pkg in "${KRN_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      echo "$pkg"
    fi
  done
}

krn_install_deps() {
  local missing
  missing=$(krn_missing_packages)
  [ -z "$missing" ] && return 0
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "Installing missing packages:" $missing
  $sudo apt-get update
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y $missing
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  krn_install_deps
fi
