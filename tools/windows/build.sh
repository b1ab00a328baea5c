#!/usr/bin/env bash
# tools/windows/build.sh [BUILD_DIR] [TARGET...]
# Cross-builds Sowtally for 64-bit Windows with MinGW-w64 against the Qt for MinGW named by
# SOWTALLY_QT_MINGW (a .tar.xz of the tree, or the unpacked tree), in BUILD_DIR (default
# build-win). With no TARGET it builds everything (program, tests, benchmarks) and then packs the
# portable folder BUILD_DIR/sowtally-<version>-win64/ and its zip beside it (package.sh).
# A .tar.xz is unpacked into BUILD_DIR/qt once; the archive's own folder is never written.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build-win}
shift || true
case $build in /*) ;; *) build=$root/$build ;; esac

qt_source=${SOWTALLY_QT_MINGW:?"SOWTALLY_QT_MINGW must name Qt for MinGW (a .tar.xz or a folder)"}
case $qt_source in /*) ;; *) qt_source=$root/$qt_source ;; esac
mkdir -p "$build"

if [ -d "$qt_source" ]; then
    qt=$(cd "$qt_source" && pwd)
elif [ -f "$qt_source" ]; then
    # Unpacked again only when the archive changes; its one top-level folder is the tree.
    stamp="$(stat -c '%s %Y' "$qt_source") $qt_source"
    if [ ! -f "$build/qt/.unpacked" ] || [ "$(cat "$build/qt/.unpacked")" != "$stamp" ]; then
        echo "windows: unpacking $(basename "$qt_source")"
        rm -rf "$build/qt"
        mkdir -p "$build/qt"
        tar -C "$build/qt" -xJf "$qt_source"
        echo "$stamp" >"$build/qt/.unpacked"
    fi
    qt=$(find "$build/qt" -mindepth 2 -maxdepth 2 -name lib -type d -printf '%h\n' | head -n 1)
else
    echo "windows: SOWTALLY_QT_MINGW=$qt_source is neither a folder nor a file" >&2
    exit 1
fi
[ -f "$qt/lib/cmake/Qt6/Qt6Config.cmake" ] || { echo "windows: no Qt 6 in $qt" >&2; exit 1; }

# What wine-run.sh needs to start the cross-built programs in place: the Qt and MinGW runtime
# DLLs are found through WINEPATH, and the Wine prefix lives in the build folder.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")
cat >"$build/wine-env.sh" <<ENV
export WINEPREFIX=\${SOWTALLY_WINEPREFIX:-$build/wine}
export WINEDEBUG=\${WINEDEBUG:--all}
export WINEPATH='Z:$qt/bin;Z:$runtime;Z:$pthread'
SOWTALLY_QT_DIR='$qt'
ENV

cmake -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr \
    -DCMAKE_BUILD_TYPE=${SOWTALLY_WIN_BUILD_TYPE:-Release} \
    -DSOWTALLY_GTEST_SOURCE=/usr/src/googletest \
    -DSOWTALLY_HOST_PATH_PREFIX=Z: \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$here/wine-run.sh;$build" >/dev/null

if [ $# -gt 0 ]; then
    cmake --build "$build" -j "$(nproc)" --target "$@"
else
    cmake --build "$build" -j "$(nproc)"
    "$here/package.sh" "$build"
fi
