#!/usr/bin/env bash
# tools/windows/package.sh [BUILD_DIR]
# Makes the portable folder BUILD_DIR/sowtally-<version>-win64/ and its zip beside it from a
# Windows build (tools/windows/build.sh): sowtally.exe, the sample catalogue with its icons and
# the link file, the Qt platform plugin and style, and exactly the DLLs that these files import,
# followed from import to import (objdump -p), since windeployqt cannot run on a cross build.
# DLLs that are found neither in Qt nor in the MinGW runtime are Windows' own and are left out;
# they are listed so that a new import does not go unnoticed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build-win}
case $build in /*) ;; *) build=$root/$build ;; esac
source "$build/wine-env.sh"
objdump=x86_64-w64-mingw32-objdump
strip=x86_64-w64-mingw32-strip

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
name=sowtally-${version}-win64
out=$build/$name
rm -rf "$out" "$build/$name.zip"
mkdir -p "$out/platforms" "$out/styles"

# Where the imported DLLs come from: Qt, then the MinGW runtime (the folders of WINEPATH).
IFS=';' read -r -a search <<<"${WINEPATH//Z:/}"

cp "$build/program/sowtally.exe" "$out/"
cp "$SOWTALLY_QT_DIR/plugins/platforms/qwindows.dll" "$out/platforms/"
cp "$SOWTALLY_QT_DIR"/plugins/styles/*.dll "$out/styles/"

declare -A seen=() system=()
pending=("$out/sowtally.exe" "$out"/platforms/*.dll "$out"/styles/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        key=${dll,,}
        [ -n "${seen[$key]:-}" ] && continue
        seen[$key]=1
        found=
        for dir in "${search[@]}"; do
            match=$(find "$dir" -maxdepth 1 -iname "$dll" -print -quit 2>/dev/null)
            [ -n "$match" ] && { found=$match; break; }
        done
        if [ -n "$found" ]; then
            cp "$found" "$out/"
            pending+=("$out/$(basename "$found")")
        else
            system[$key]=1
        fi
    done < <($objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
find "$out" -name '*.dll' -o -name '*.exe' | xargs "$strip" --strip-unneeded

cp -R "$root/data/sample/." "$out/"
(cd "$build" && rm -f "$name.zip" && zip -qr -X "$name.zip" "$name")

echo "windows: $build/$name.zip ($(stat -c %s "$build/$name.zip") bytes)"
echo "windows: DLLs beside sowtally.exe: $(cd "$out" && find . -name '*.dll' | sed 's|^\./||' | sort | tr '\n' ' ')"
echo "windows: left to Windows itself: $(printf '%s\n' "${!system[@]}" | sort | tr '\n' ' ')"
