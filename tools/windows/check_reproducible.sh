#!/usr/bin/env bash
# SOWTALLY_QT_MINGW=<Qt for MinGW> tools/windows/check_reproducible.sh [BUILD_DIR]
# Checks that the Windows program and its zip are reproducible: builds sowtally.exe (not the
# tests) and packs the zip a second time, in a new folder elsewhere, without ccache, from the
# same sources and Qt as BUILD_DIR (which build.sh has built and packed with that
# SOWTALLY_QT_MINGW), and compares the two sowtally.exe, packed and unpacked, and the two zips
# byte for byte. Prints both zips' SHA-256. Exits non-zero when they differ.
# Qt must be given as it was for BUILD_DIR: the linker orders the import tables by the paths of
# the libraries, so an archive unpacked into each build folder (a relative path) and a folder
# elsewhere (an absolute one) give different bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build-win}
case $build in /*) ;; *) build=$root/$build ;; esac
source "$build/wine-env.sh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
name=sowtally-${version}-win64

# A folder whose path differs from BUILD_DIR's in place and length, so that a build path left
# in the binary shows.
again=$(mktemp -d "${TMPDIR:-/tmp}/sowtally-reproduced.XXXXXX")
trap 'rm -rf "$again"' EXIT
start=$SECONDS
if ! { env -u CMAKE_CXX_COMPILER_LAUNCHER -u CMAKE_C_COMPILER_LAUNCHER CCACHE_DISABLE=1 \
           SOWTALLY_QT_MINGW="${SOWTALLY_QT_MINGW:-$SOWTALLY_QT_DIR}" "$here/build.sh" "$again" sowtally &&
       "$here/package.sh" "$again"; } >"$again.log" 2>&1; then
    tail -n 30 "$again.log" >&2
    rm -f "$again.log"
    echo "windows: the second build failed" >&2
    exit 1
fi
rm -f "$again.log"
echo "windows: built and packed again in $again in $((SECONDS - start)) s"

status=0
for file in program/sowtally.exe "$name/sowtally.exe" "$name.zip" SHA256SUMS; do
    if cmp -s "$build/$file" "$again/$file"; then
        echo "windows: $file is the same in both builds"
    else
        echo "windows: $file differs between the two builds: the build is not reproducible" >&2
        cmp "$build/$file" "$again/$file" | head -n 1 >&2 || true
        status=1
    fi
done
echo "windows: SHA-256 of the first build's zip:  $(sha256sum <"$build/$name.zip" | cut -d' ' -f1)"
echo "windows: SHA-256 of the second build's zip: $(sha256sum <"$again/$name.zip" | cut -d' ' -f1)"
exit $status
