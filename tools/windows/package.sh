#!/usr/bin/env bash
# tools/windows/package.sh [BUILD_DIR]
# Makes the portable folder BUILD_DIR/sowtally-<version>-win64/, its zip beside it and
# BUILD_DIR/SHA256SUMS from a Windows build (tools/windows/build.sh): sowtally.exe, the sample
# catalogue with its icons and the link file, the Qt platform plugin and style, exactly the DLLs
# that these files import, followed from import to import (objdump -p), since windeployqt cannot
# run on a cross build, and the licences of all of it in licenses/.
# DLLs that are found neither in Qt nor in the MinGW runtime are Windows' own and are left out;
# they are listed so that a new import does not go unnoticed.
# The zip is reproducible: its files carry the time of the commit (SOURCE_DATE_EPOCH, else the
# last commit's time), fixed permissions, no extra attributes, in sorted order.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build-win}
case $build in /*) ;; *) build=$root/$build ;; esac
source "$build/wine-env.sh"
objdump=x86_64-w64-mingw32-objdump
strip=x86_64-w64-mingw32-strip

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
# The time of every file in the zip and of the stripped files' PE headers: the commit's.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)}
if [ -z "$epoch" ]; then
    echo "windows: neither SOURCE_DATE_EPOCH nor a git commit gives the zip's time: using now" >&2
    epoch=$(date +%s)
fi
name=sowtally-${version}-win64
out=$build/$name
rm -rf "$out" "$build/$name.zip" "$build/SHA256SUMS"
mkdir -p "$out/platforms" "$out/styles"

# Where the imported DLLs come from: Qt, then the MinGW runtime (the folders of WINEPATH).
IFS=';' read -r -a search <<<"${WINEPATH//Z:/}"

cp "$build/program/sowtally.exe" "$out/"
cp "$SOWTALLY_QT_DIR/plugins/platforms/qwindows.dll" "$out/platforms/"
cp "$SOWTALLY_QT_DIR"/plugins/styles/*.dll "$out/styles/"

declare -A seen=() system=() origin=()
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
            origin[$(basename "$found")]=$(realpath "$found")
            pending+=("$out/$(basename "$found")")
        else
            system[$key]=1
        fi
    done < <($objdump -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p')
done
# strip writes the time into each PE header, SOURCE_DATE_EPOCH's where it is set.
find "$out" -name '*.dll' -o -name '*.exe' | SOURCE_DATE_EPOCH=$epoch xargs "$strip" --strip-unneeded

cp -R "$root/data/sample/." "$out/"

# ---- licenses/: every text from the Debian package that ships it, copied now, so that each text
# is the one of the file beside it; Qt's notice is the repository's (the Qt tree is no package).
licenses=$out/licenses
mkdir -p "$licenses/Qt" "$licenses/MinGW-runtime"
need() { [ -s "$1" ] || { echo "windows: $1 is missing: the zip cannot carry its licence" >&2; exit 1; }; }
need /usr/share/common-licenses/GPL-3
need /usr/share/common-licenses/LGPL-3
cp "$root/LICENSE" "$licenses/Sowtally.txt"
cp /usr/share/common-licenses/GPL-3 "$licenses/GPL-3.txt"
cp /usr/share/common-licenses/LGPL-3 "$licenses/Qt/LGPL-3.txt"

qt_version=$(sed -n 's/^#define QT_VERSION_STR "\(.*\)"/\1/p' "$SOWTALLY_QT_DIR/include/QtCore/qconfig.h")
grep -q "^Sowtally uses the Qt toolkit, Qt version: $qt_version, " "$here/qt-notice.txt" ||
    { echo "windows: Qt is $qt_version, but tools/windows/qt-notice.txt describes another version" >&2; exit 1; }
qt_files=$(cd "$out" && { ls Qt6*.dll; ls platforms/*.dll styles/*.dll; } | LC_ALL=C sort | sed 's|/|\\|g; s/^/    /')
awk -v files="$qt_files" '$0 == "@QT_FILES@" { print files; next } { print }' "$here/qt-notice.txt" >"$licenses/Qt/NOTICE.txt"
# Debian's copyright file of qt6-base, the source package the Qt DLLs were built from.
qt_debian_version=$(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null || true)
[ -n "$qt_debian_version" ] || { echo "windows: libqt6core6 (from qt6-base) is not installed" >&2; exit 1; }
need /usr/share/doc/libqt6core6/copyright
cp /usr/share/doc/libqt6core6/copyright "$licenses/Qt/debian-copyright.txt"

# The MinGW runtime: the package that owns each DLL, and its copyright file.
declare -A package_dlls=()
for dll in $(printf '%s\n' "${!origin[@]}" | LC_ALL=C sort); do
    case ${origin[$dll]} in "$(realpath "$SOWTALLY_QT_DIR")"/*) continue ;; esac
    owner=$(dpkg -S "${origin[$dll]}" 2>/dev/null | head -n 1 | cut -d: -f1)
    [ -n "$owner" ] || { echo "windows: no Debian package owns ${origin[$dll]}" >&2; exit 1; }
    package_dlls[$owner]+="${package_dlls[$owner]:+, }$dll"
done
runtime_index=
for owner in $(printf '%s\n' "${!package_dlls[@]}" | LC_ALL=C sort); do
    need "/usr/share/doc/$owner/copyright"
    cp "/usr/share/doc/$owner/copyright" "$licenses/MinGW-runtime/$owner.txt"
    runtime_index+="    ${package_dlls[$owner]}: MinGW-runtime\\$owner.txt
        (the copyright file of Debian's package $owner $(dpkg-query -W -f='${Version}' "$owner"))
"
done

title="Licences of Sowtally $version for Windows"
cat >"$licenses/README.txt" <<INDEX
$title
${title//?/=}

sowtally.exe, the sample catalogue, its icons and sowtally.cfg: Sowtally, under the MIT licence,
    Sowtally.txt.

$(sed 's/^    //' <<<"$qt_files" | paste -sd, | sed 's/,/, /g'):
    Qt $qt_version, under the GNU Lesser General Public License version 3: Qt\\LGPL-3.txt, which adds
    to the GNU General Public License version 3, GPL-3.txt. Qt\\NOTICE.txt says where their
    source is, how they were built and how to replace them; Qt\\debian-copyright.txt is the
    copyright file of Debian's source package qt6-base they were built from (as shipped with
    its package libqt6core6 $qt_debian_version).

The MinGW-w64 runtime:
$runtime_index
    libstdc++ and libgcc (libstdc++-6.dll, libgcc_s_seh-1.dll) are under the GNU General Public
    License version 3 (GPL-3.txt) with the GCC Runtime Library Exception version 3.1, whose text
    is in their copyright file. winpthreads (libwinpthread-1.dll) is under its own licence, the
    expat licence of the MinGW-w64 project, with the BSD licence of its pthread.h, both in its
    copyright file (mingw-w64-libraries/winpthreads).
INDEX

# ---- the zip, reproducibly.
find "$out" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
find "$out" -exec touch -h -d "@$epoch" {} +
(cd "$build" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$name.zip")
touch -d "@$epoch" "$build/$name.zip"
(cd "$build" && sha256sum "$name.zip" >SHA256SUMS)

echo "windows: $build/$name.zip ($(stat -c %s "$build/$name.zip") bytes, files dated $(TZ=UTC date -d "@$epoch" '+%F %T') UTC)"
echo "windows: $(cat "$build/SHA256SUMS")"
echo "windows: DLLs beside sowtally.exe: $(cd "$out" && find . -name '*.dll' | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')"
echo "windows: left to Windows itself: $(printf '%s\n' "${!system[@]}" | LC_ALL=C sort | tr '\n' ' ')"
