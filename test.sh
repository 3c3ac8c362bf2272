#!/usr/bin/env bash
# Builds everything and runs every test: first a normal build (build/), then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/). Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"

source scripts/install-deps.sh
krn_install_deps

jobs=$(nproc 2>/dev/null || echo 2)
# Clones in other folders share the compiler cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export QT_QPA_PLATFORM=offscreen

echo "== build/ =="
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== build-asan/ (AddressSanitizer, UndefinedBehaviorSanitizer) =="
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKRN_SANITIZE=ON -DKRN_BUILD_BENCH=OFF
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

echo "All tests passed."
