#!/usr/bin/env bash
# tools/windows/test.sh [BUILD_DIR]
# Runs the Windows build's test suite under Wine: ctest, which starts each test program through
# wine-run.sh, and runs the end-to-end test of the portable zip (in a Wine prefix of its own).
# SOWTALLY_WIN_JOBS sets how many tests run at once (default: twice the number of cores).
# One wineserver serves the whole suite: it is started once, persistent, before the first test
# and stopped at the end, so that no test pays for, or races with, a server starting or
# shutting down. Exits non-zero on any failure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build-win}
case $build in /*) ;; *) build=$root/$build ;; esac
source "$build/wine-env.sh"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

status=0
xvfb_pid=
stop() {
    "$wineserver" -k 2>/dev/null
    "$wineserver" -w
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap stop EXIT
trap 'exit 1' TERM INT HUP
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "windows: making the Wine prefix $WINEPREFIX"
    WINEDLLOVERRIDES="mscoree,mshtml=" "$here/wine-run.sh" "$build" wineboot -i >/dev/null 2>&1 ||
        { echo "windows: wineboot failed" >&2; exit 1; }
fi
"$wineserver" -k 2>/dev/null   # a server left from an earlier run is not trusted
"$wineserver" -w
"$wineserver" -p

# The tests on Qt's windows platform need an X display under Wine: one virtual screen for all.
display_file=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$display_file")
rm -f "$display_file"

# The first program of a session starts Wine's own services, and the first that uses the desktop
# starts the process that manages it, which keeps that program's output open for as long as it
# lives. Both start here, with their output elsewhere; hold_desktop keeps the desktop until the
# server is stopped, so that no test's output is held open and no test waits for a start.
"$here/wine-run.sh" "$build" cmd /c exit >/dev/null 2>&1
"$here/wine-run.sh" "$build" "$build/hold_desktop.exe" </dev/null >/dev/null 2>&1 &

# The tests spend most of their time waiting on Wine rather than computing: twice as many at once
# as there are cores took the suite from 280 s to under 100 s on 2 cores.
(cd "$build" && ctest --output-on-failure -j "${SOWTALLY_WIN_JOBS:-$(($(nproc) * 2))}" --timeout 900) || status=1
exit $status
