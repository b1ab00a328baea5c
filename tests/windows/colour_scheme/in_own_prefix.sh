#!/usr/bin/env bash
# in_own_prefix.sh WINE_RUN BUILD_DIR REG_FILE PROGRAM.exe [ARGUMENT...]
# Runs a program of the Windows build in BUILD_DIR through WINE_RUN (tools/windows/wine-run.sh)
# in a Wine prefix of its own, with REG_FILE (a path as Windows programs see it, Z:/...)
# imported into its registry first; exits with the program's status.
# Why a prefix of its own: Wine gives a program the system colours of its prefix's registry
# (HKCU\Control Panel\Colors, read when the program first asks for a colour), and
# SetSysColors changes them for every program of the Wine session (the wineserver) and sends
# every window the change. A colour scheme set either way in the suite's prefix would reach the
# tests running beside this one; another prefix has a wineserver of its own.
# The prefix is a copy of the suite's registry files (BUILD_DIR/wine) with the suite's C: drive
# linked in, not copied: Wine keeps the whole configuration in those files, and the tests only
# add fresh temporary folders to the drive. Without the suite's prefix a fresh one is made.
set -uo pipefail
wine_run=$1 build=$2 reg=$3
shift 3
source "$build/wine-env.sh"
shared=$WINEPREFIX
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

work=$(mktemp -d)
export SOWTALLY_WINEPREFIX=$work/prefix
cleanup() {
    WINEPREFIX=$SOWTALLY_WINEPREFIX "$wineserver" -k 2>/dev/null
    WINEPREFIX=$SOWTALLY_WINEPREFIX "$wineserver" -w
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP

if [ -f "$shared/system.reg" ] && [ -d "$shared/drive_c" ]; then
    mkdir -p "$SOWTALLY_WINEPREFIX/dosdevices"
    cp "$shared/system.reg" "$shared/user.reg" "$shared/userdef.reg" "$shared/.update-timestamp" \
        "$SOWTALLY_WINEPREFIX/" || exit 1
    ln -s "$shared/drive_c" "$SOWTALLY_WINEPREFIX/dosdevices/c:"
    ln -s / "$SOWTALLY_WINEPREFIX/dosdevices/z:"
else
    WINEDLLOVERRIDES="mscoree,mshtml=" "$wine_run" "$build" wineboot -i >/dev/null 2>&1 ||
        { echo "in_own_prefix: the Wine prefix could not be made" >&2; exit 1; }
fi
"$wine_run" "$build" reg import "$reg" >/dev/null 2>&1 ||
    { echo "in_own_prefix: $reg could not be imported" >&2; exit 1; }
"$wine_run" "$build" "$@"
