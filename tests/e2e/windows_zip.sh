#!/usr/bin/env bash
# windows_zip.sh ZIP CATALOGUE CLOSE_WINDOW_SOURCE
# The release as a player gets it: checks the zip against SHA256SUMS beside it, the licences in its
# licenses/ folder (Debian's texts, one for every DLL, Qt's notice) and the version in the .exe's
# version resource. Then the portable Windows zip as a player uses it, under Wine on a virtual X
# screen: unpacks ZIP into a fresh folder and a fresh Wine prefix with nothing else installed,
# starts sowtally.exe from another folder, waits for its window and checks its caption and icon,
# chooses the first crop, types a count, copies the crop's link (a double-click on the list: the template comes from the link
# file sowtally.cfg, found by the .exe's name) and checks the text that X programs read from the
# clipboard Wine shares with them, removes the two catalogue files and saves them again with
# File > Save, closes the window as a window manager would, and checks that it exited with
# status 0, that the saved corps.cfg and rewards.cfg are those of CATALOGUE byte for byte
# (Windows-1251, CRLF line ends) and that every other file is as unpacked. Then the settings
# file sowtally.ini beside the .exe: started again with a place written there, the window opens
# at that place; moved and closed, the new place is written there, and nowhere else.
# The window is driven with xdotool at positions of its layout; CLOSE_WINDOW_SOURCE
# (close_window.cpp) is built here for the build machine.
# Exit 77 (skipped) when Xvfb, xdotool, xclip, xprop or Wine is missing.
set -uo pipefail
zip=$1 catalogue=$2 close_window_source=$3

for tool in Xvfb xdotool xclip xprop unzip c++ strings sha256sum; do
    command -v $tool >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
[ -x "$wine" ] || { echo "wine64 is not installed: skipped"; exit 77; }

work=$(mktemp -d)
xvfb_pid= app_pid=
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No Mono or Gecko: a fresh prefix would otherwise offer to install them.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH QT_QPA_PLATFORM QT_PLUGIN_PATH
# A Russian Windows, as the players have, where the system has that locale.
locale -a 2>/dev/null | grep -qix 'ru_RU.utf8' && export LC_ALL=ru_RU.UTF-8
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    "$wineserver" -k 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP
fail() { echo "FAIL: $*"; [ -s "$work/stderr" ] && sed 's/^/  program: /' "$work/stderr"; exit 1; }
source "$(dirname "$0")/x_session.sh"

c++ -O1 -o "$work/close_window" "$close_window_source" -lX11 || fail "close_window did not build"
mkdir "$work/unpacked"
unzip -q "$zip" -d "$work/unpacked" || fail "the zip did not unpack"
folder=$(find "$work/unpacked" -mindepth 2 -maxdepth 2 -name sowtally.exe -printf '%h\n')
[ -n "$folder" ] || fail "no sowtally.exe in $zip"
fingerprint() { (cd "$folder" && find . -type f -print0 | sort -z | xargs -0 sha256sum; find . | sort); }
fingerprint >"$work/before"

(cd "$(dirname "$zip")" && sha256sum --quiet -c SHA256SUMS) || fail "the zip does not match SHA256SUMS beside it"
grep -q " $(basename "$zip")\$" "$(dirname "$zip")/SHA256SUMS" || fail "SHA256SUMS does not name $(basename "$zip")"

licenses=$folder/licenses
for text in README.txt Sowtally.txt GPL-3.txt Qt/NOTICE.txt Qt/LGPL-3.txt Qt/debian-copyright.txt; do
    [ -s "$licenses/$text" ] || fail "licenses/$text is missing"
done
for text in GPL-3 LGPL-3; do
    debian=/usr/share/common-licenses/$text
    shipped=$(find "$licenses" -name "$text.txt" -print -quit)
    [ ! -f "$debian" ] || cmp -s "$debian" "$shipped" || fail "${shipped#$folder/} is not Debian's $text"
done
grep -q 'MIT License' "$licenses/Sowtally.txt" || fail "licenses/Sowtally.txt is not the MIT licence"
grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$licenses"/MinGW-runtime/*.txt ||
    fail "no text of the GCC Runtime Library Exception for libstdc++ and libgcc"
grep -q 'winpthreads' "$licenses"/MinGW-runtime/*.txt || fail "no licence of winpthreads"
grep -qF 'qt6-base=6.4.2+dfsg-10' "$licenses/Qt/NOTICE.txt" &&
    grep -qF -- '-DFEATURE_opengl=OFF' "$licenses/Qt/NOTICE.txt" &&
    grep -qF '#if QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)' "$licenses/Qt/NOTICE.txt" ||
    fail "licenses/Qt/NOTICE.txt lacks Qt's source package, configure options or patch"
grep -q '^    Qt6Core.dll$' "$licenses/Qt/NOTICE.txt" || fail "licenses/Qt/NOTICE.txt does not list the Qt files"
for dll in $(cd "$folder" && find . -iname '*.dll' -printf '%f\n'); do
    grep -qF "$dll" "$licenses/README.txt" || fail "$dll is named in no licence of licenses/README.txt"
done
echo "licences: $(cd "$licenses" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')"

# The version resource carries the version that names the zip.
version=$(basename "$zip" | sed -n 's/^sowtally-\(.*\)-win64\.zip$/\1/p')
resource=$(strings -el "$folder/sowtally.exe")
for key in FileVersion ProductVersion; do
    value=$(grep -A 1 -x "$key" <<<"$resource" | sed -n 2p)
    [ "$value" = "$version" ] || fail "the .exe's $key is \"$value\", not $version"
done
echo "version resource: $version"
# The icon holds the frames Windows asks for, not one that the shell scales down.
windres=x86_64-w64-mingw32-windres
if command -v $windres >/dev/null; then
    frames=$($windres -i "$folder/sowtally.exe" -O rc 2>/dev/null |
             sed -n 's/^ *"\\\([0-7]\{3\}\)\\[0-7]\{3\}\\.*Element no.*/\1/p' |
             while read -r side; do echo $((8#$side ? 8#$side : 256)); done | tr '\n' ' ')
    [ "$frames" = "16 24 32 48 256 " ] || fail "the .exe's icon has the frames \"$frames\", not 16 24 32 48 256"
    echo "icon frames: $frames"
fi

start_xvfb

"$wine" wineboot -i >/dev/null 2>&1 || fail "the fresh Wine prefix could not be made"
"$wineserver" -p

# Started from another folder: the program must find its files beside itself.
(cd "$work" && exec "$wine" "$folder/sowtally.exe" 2>"$work/stderr") &
app_pid=$!

window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$app_pid" --name 'Калькулятор' 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "the window did not appear"
title=$(xdotool getwindowname "$window")
[ "$title" = " Калькулятор (edit by Ralvet)" ] || fail "the caption is \"$title\""
echo "window $window \"$title\""
# The window's icon is the one embedded in the .exe, which Wine hands to X as _NET_WM_ICON:
# mostly green, unlike the icon Wine gives a program without one.
green=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON 2>/dev/null | tr ',' '\n' |
        awk 'NR == 1 { sub(/.*=/, "") } { v[NR] = $1 + 0 }
             END { w = v[1]; h = v[2]; n = 0
                   for (i = 3; i < 3 + w * h; i++) {
                       a = int(v[i] / 16777216) % 256; r = int(v[i] / 65536) % 256
                       g = int(v[i] / 256) % 256; b = v[i] % 256
                       if (a > 128 && g > r + 20 && g > b + 20) n++
                   }
                   print (w * h > 0) ? int(100 * n / (w * h)) : 0 }')
[ "${green:-0}" -ge 30 ] || fail "the window's icon is not the program's (${green:-0} % green pixels)"
echo "icon: ${green} % green pixels"

# Client coordinates of the window: the menu bar, then the controls.
menu_bar=$(( $(xdotool getwindowgeometry --shell "$window" | sed -n 's/^HEIGHT=//p') - 264 ))
click() { xdotool mousemove --window "$1" "$2" "$3" sleep 0.3 click --repeat "${4:-1}" --delay 80 1; sleep 0.5; }

click "$window" 60 $((menu_bar + 18))              # the first row of CorpsList
click "$window" 240 $((menu_bar + 35))             # CorpsCount
xdotool type --delay 60 12
sleep 0.5
echo "clipboard untouched" | xclip -selection clipboard
click "$window" 60 $((menu_bar + 18)) 2            # a double-click copies the crop's link
expected="Продам всходы: Ripe Rose — 12 шт."
copied=
for _ in $(seq 50); do
    copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
    [ "$copied" = "$expected" ] && break
    sleep 0.2
done
[ "$copied" = "$expected" ] || fail "the clipboard holds \"$copied\", not \"$expected\""
echo "copied \"$copied\""

# Save writes only what changed: with both files gone it writes them whole.
mkdir "$work/saved-before"
mv "$folder/corps.cfg" "$folder/rewards.cfg" "$work/saved-before/"
click "$window" 20 $((menu_bar / 2))               # the File menu
menu=
for _ in $(seq 50); do
    menu=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Sowtally$' 2>/dev/null | grep -vx "$window" | head -n 1)
    [ -n "$menu" ] && break
    sleep 0.1
done
[ -n "$menu" ] || fail "the File menu did not open"
sleep 1                                             # the menu takes clicks once it has settled
click "$menu" 40 36                                 # its second item, Save
for _ in $(seq 200); do
    [ -f "$folder/corps.cfg" ] && [ -f "$folder/rewards.cfg" ] && break
    sleep 0.1
done
[ -f "$folder/corps.cfg" ] && [ -f "$folder/rewards.cfg" ] ||
    fail "Save did not write both files; windows: $(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do printf "\"%s\" " "$(xdotool getwindowname "$w")"; done)"

"$work/close_window" "$app_pid" 30 >/dev/null || fail "the window could not be closed"
expect_clean_exit

for file in corps.cfg rewards.cfg; do
    cmp -s "$folder/$file" "$catalogue/$file" || fail "the saved $file differs from the sample"
    ! LC_ALL=C grep -q $'[^\r]$' "$folder/$file" && [ "$(tail -c 2 "$folder/$file" | od -An -c | tr -d ' ')" = '\r\n' ] ||
        fail "$file has a line without CRLF"
done
LC_ALL=C grep -q $'\xc7\xf0\xe5\xeb\xe0\xff \xf0\xe5\xef\xe0' "$folder/corps.cfg" ||
    fail "corps.cfg lacks the Windows-1251 section name of the sample"
fingerprint >"$work/after"
diff -u "$work/before" "$work/after" >"$work/diff" || { cat "$work/diff"; fail "the program's folder changed"; }
echo "saved both files as the sample, Windows-1251 with CRLF; exited with status 0; nothing else changed"

# The settings file is found by the .exe's name, beside it, whatever folder the program is
# started from: its place is read at the start, and the place the window is moved to is written
# at the close. Wine may put its frame around the window, so places are compared loosely.
printf '[View]\r\nLevel=1\r\n[Window]\r\nLeft=60\r\nTop=50\r\n' >"$folder/sowtally.ini"
(cd "$work" && exec "$wine" "$folder/sowtally.exe" 2>"$work/stderr") &
app_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$app_pid" --name 'Калькулятор' 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "the window did not appear when started again"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X" -ge 40 ] && [ "$X" -le 110 ] && [ "$Y" -ge 30 ] && [ "$Y" -le 110 ] ||
    fail "the window opened at $X,$Y, not at the place 60,50 of sowtally.ini"
echo "opened at $X,$Y as sowtally.ini says"
xdotool windowmove "$window" 300 200
sleep 1
"$work/close_window" "$app_pid" 30 >/dev/null || fail "the window could not be closed the second time"
expect_clean_exit
left=$(sed -n 's/^Left=\(-\{0,1\}[0-9]*\)\r$/\1/p' "$folder/sowtally.ini")
top=$(sed -n 's/^Top=\(-\{0,1\}[0-9]*\)\r$/\1/p' "$folder/sowtally.ini")
[ -n "$left" ] && [ -n "$top" ] && [ "$left" -ge 250 ] && [ "$left" -le 350 ] && [ "$top" -ge 150 ] && [ "$top" -le 250 ] ||
    fail "sowtally.ini holds the place \"$left,$top\" after a move to 300,200: $(cat -v "$folder/sowtally.ini")"
grep -q $'^Level=1\r$' "$folder/sowtally.ini" || fail "sowtally.ini lost its View mark"
[ ! -e "$work/sowtally.ini" ] || fail "a settings file was written in the folder the program was started from"
echo "sowtally.ini beside sowtally.exe: read at the start, the new place $left,$top written at the close"

# The plan file is found by the .exe's name too: a plan left open at the last close opens with
# the program and shows its rows; a start and close that change nothing leave the file as it was.
printf '[Plan]\r\nOpen=1\r\n' >>"$folder/sowtally.ini"
printf '[Plan]\r\nRows=1\r\n[Row1]\r\nCrop=Ripe Rose\r\nCount=11\r\nReward=1\r\nTarget=\r\n' >"$folder/sowtally.plan"
cp "$folder/sowtally.plan" "$work/plan.before"
(cd "$work" && exec "$wine" "$folder/sowtally.exe" 2>"$work/stderr") &
app_pid=$!
plan=$(timeout 60 xdotool search --sync --onlyvisible --pid "$app_pid" --name 'План сдачи' 2>/dev/null | head -n 1)
[ -n "$plan" ] || fail "the plan window did not open although sowtally.ini says it was open"
sleep 1
"$work/close_window" "$app_pid" 30 >/dev/null || fail "the window could not be closed the third time"
expect_clean_exit
cmp -s "$folder/sowtally.plan" "$work/plan.before" || fail "sowtally.plan changed although the plan did not"
[ ! -e "$work/sowtally.plan" ] || fail "a plan file was written in the folder the program was started from"
echo "sowtally.plan beside sowtally.exe: its plan window opened with the program, the file left as it was"
