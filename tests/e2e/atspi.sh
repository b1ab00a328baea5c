#!/usr/bin/env bash
# atspi.sh PROGRAM CATALOGUE CHECK CLOSE_WINDOW
# The program as a screen reader sees it: a session bus of its own (dbus-run-session), the
# accessibility bus on it, the program on a virtual X screen with Qt's AT-SPI bridge always on,
# in a fresh folder with the catalogue files and icons of the folder CATALOGUE, and the Python
# script CHECK reading and driving it through AT-SPI (pyatspi). The program is closed through
# its window afterwards and must exit with status 0.
# Exit 77 (skipped) when Xvfb, D-Bus, the accessibility bus or pyatspi is missing, or when the
# accessibility bus does not start.
set -uo pipefail
program=$1 catalogue=$2 check=$3 close_window=$4
python=/usr/bin/python3 # Debian's, which has pyatspi, whatever python comes first on PATH

skip() { echo "$*: skipped"; exit 77; }
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
"$python" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

# Everything below runs on a session bus of its own.
if [ -z "${SOWTALLY_ATSPI_SESSION:-}" ]; then
    SOWTALLY_ATSPI_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d)
folder=$work/program
xvfb_pid= app_pid= bus_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$work/stderr" ] && sed 's/^/  program: /' "$work/stderr"; exit 1; }
source "$(dirname "$0")/x_session.sh"

mkdir "$folder"
cp "$program" "$folder/sowtally"
cp -R "$catalogue/." "$folder/"

start_xvfb
/usr/libexec/at-spi-bus-launcher --launch-immediately 2>"$work/bus.log" &
bus_pid=$!
bus_up=
for _ in $(seq 100); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
        bus_up=1; break
    fi
    sleep 0.1
done
[ -n "$bus_up" ] || skip "the accessibility bus did not start ($(cat "$work/bus.log"))"

(cd "$work" && QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$folder/sowtally" 2>"$work/stderr") &
app_pid=$!

timeout 120 "$python" "$check" "$app_pid" "$folder" || fail "the AT-SPI check failed"

"$close_window" "$app_pid" 30 || fail "the window could not be closed"
expect_clean_exit
echo "read and driven through AT-SPI"
