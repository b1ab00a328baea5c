#!/usr/bin/env bash
# close_cleanly.sh PROGRAM CATALOGUE CLOSE_WINDOW
# Copies PROGRAM into a fresh folder with the catalogue files and icons of the folder CATALOGUE,
# starts it on its own virtual X screen, closes its window as a window manager would, and
# checks that it exited with status 0 and left every file of its folder byte for byte as it
# was, with nothing added or removed. Exit 77 (skipped) when there is no Xvfb.
set -uo pipefail
program=$1 catalogue=$2 close_window=$3

command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }

work=$(mktemp -d)
folder=$work/program
xvfb_pid= app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -s "$work/stderr" ] && sed 's/^/  program: /' "$work/stderr"; exit 1; }
source "$(dirname "$0")/x_session.sh"

mkdir "$folder"
cp "$program" "$folder/sowtally"
cp -R "$catalogue/." "$folder/"
[ -f "$folder/corps.cfg" ] && [ -f "$folder/rewards.cfg" ] || fail "no catalogue files in $catalogue"
fingerprint() { (cd "$folder" && find . -print0 | sort -z | xargs -0 sha256sum 2>/dev/null; find . | sort); }
fingerprint >"$work/before"

start_xvfb

# Started from another folder: the program must find its files beside itself.
(cd "$work" && QT_QPA_PLATFORM=xcb exec "$folder/sowtally" 2>"$work/stderr") &
app_pid=$!

"$close_window" "$app_pid" 30 || fail "the window did not appear"

expect_clean_exit

fingerprint >"$work/after"
diff -u "$work/before" "$work/after" >"$work/diff" || { cat "$work/diff"; fail "the program's folder changed"; }
echo "closed cleanly; the catalogue files are untouched"
