#!/usr/bin/env bash
# Builds a release build (build-release/) and starts krntools with the given arguments.
# Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"

source scripts/install-deps.sh
krn_install_deps

jobs=$(nproc 2>/dev/null || echo 2)
# Clones in other folders share the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRN_BUILD_TESTS=OFF -DKRN_BUILD_BENCH=OFF >/dev/null
cmake --build build-release -j"$jobs" >/dev/null
exec build-release/src/app/krntools "$@"
