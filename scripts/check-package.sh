#!/usr/bin/env bash
# Builds the Debian package, lists its files, checks that the program, its catalogue, its manual (the help
# file and the manual page), the desktop entry, the icon and the document type are in it, and runs the unpacked program once. The package is made
# from the build folder given (CI gives build/, which ./test.sh has just built), else from a release
# build in build-release/.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/install-deps.sh
krn_install_deps

jobs=$(nproc 2>/dev/null || echo 2)
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
folder=${1:-build-release}
if [ -z "${1:-}" ]; then
  cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKRN_BUILD_TESTS=OFF -DKRN_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$folder" -j"$jobs" --target krntools krn_manual krn_manpage >/dev/null
rm -f "$folder"/krntools_*.deb
(cd "$folder" && cpack -G DEB >/dev/null)
deb=$(ls -t "$folder"/krntools_*.deb | head -n 1)
echo "== $deb"
dpkg-deb -I "$deb" | sed -n '/Package:/,$p'
listing=$(dpkg-deb -c "$deb")
echo "$listing"
for wanted in ./usr/lib/krntools/krntools ./usr/lib/krntools/Protocol_Buttons.cfg ./usr/bin/krntools \
              ./usr/lib/krntools/krntools.qch ./usr/share/man/man1/krntools.1 \
              ./usr/share/applications/krntools.desktop ./usr/share/icons/hicolor/scalable/apps/krntools.svg \
              ./usr/share/mime/packages/krntools.xml; do
  if ! grep -q " $wanted\( \|$\)" <<<"$listing"; then
    echo "the package lacks $wanted" >&2
    exit 1
  fi
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || { echo "the package does not depend on Qt Widgets" >&2; exit 1; }
dpkg-deb -f "$deb" Depends | grep -q libqt6sql6-sqlite || { echo "the package lacks the manual's SQLite driver" >&2; exit 1; }
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
"$unpacked/usr/bin/krntools" --version
QT_QPA_PLATFORM=offscreen "$unpacked/usr/bin/krntools" gui --screenshot "$unpacked/shots" >/dev/null 2>&1 \
  || { echo "the unpacked program did not start its window" >&2; exit 1; }
[ -f "$unpacked/shots/06-tabSiteCfg.png" ] || { echo "the unpacked program rendered no window" >&2; exit 1; }
# The manual: the help file is a Qt help file that names the pages the window's F1 opens, and the manual
# page describes every command.
qch="$unpacked/usr/lib/krntools/krntools.qch"
echo "== the manual: $(stat -c %s "$qch") bytes of help, $(stat -c %s "$unpacked/usr/share/man/man1/krntools.1") bytes of manual page"
grep -aq 'krntools.context.60' "$qch" || { echo "the help file names no page topics" >&2; exit 1; }
for command in new check import gui panel report simulate; do
  grep -q "^\.SS krntools $command\$" "$unpacked/usr/share/man/man1/krntools.1" \
    || { echo "the manual page lacks krntools $command" >&2; exit 1; }
done
echo "Package checked."
