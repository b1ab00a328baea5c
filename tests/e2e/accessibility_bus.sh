#!/usr/bin/env bash
# accessibility_bus.sh TEST_PROGRAM [ARGUMENTS...]
# Runs a test program of the windows where an assistive technology listens, as a screen reader
# has it on Linux: a session bus of its own with the accessibility bus started on it, the
# program on its own virtual X screen with Qt's accessibility switched on. The program is told
# so (SOWTALLY_ACCESSIBILITY_BUS=1), so that a test that needs the listener fails rather than
# skips without it. Exit 77 (skipped) when Xvfb, the session bus or the accessibility bus
# launcher is not installed.
set -uo pipefail

launcher=/usr/libexec/at-spi-bus-launcher
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
command -v dbus-run-session >/dev/null || { echo "dbus-run-session is not installed: skipped"; exit 77; }
[ -x "$launcher" ] || { echo "at-spi2-core is not installed: skipped"; exit 77; }

if [ "${1:-}" != --inside-session ]; then
    work=$(mktemp -d)
    xvfb_pid=
    cleanup() {
        [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
        rm -rf "$work"
    }
    trap cleanup EXIT
    fail() { echo "FAIL: $*"; exit 1; }
    source "$(dirname "$0")/x_session.sh"
    start_xvfb
    dbus-run-session -- bash "$0" --inside-session "$@"
    exit $?
fi
shift

# Inside the session: the accessibility bus first, then the program.
"$launcher" --launch-immediately &
launcher_pid=$!
trap 'kill "$launcher_pid" 2>/dev/null' EXIT
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true' && break
    sleep 0.1
done

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 SOWTALLY_ACCESSIBILITY_BUS=1 "$@"
