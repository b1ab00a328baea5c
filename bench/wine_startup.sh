#!/usr/bin/env bash
# bench/wine_startup.sh [BUILD_DIR] [RUNS]
# Start-up of the Windows build under Wine: from starting the process on the Linux side to its
# end, right after its first paint (startup_app: the program's own start-up on the sample
# catalogue, closed once its crop list is painted; startup_floor: a bare Qt window of the same
# size, closed after its first paint; and the same window with one line of text). All run on
# Qt's windows platform on a virtual X screen (Qt's offscreen platform finds no fonts on
# Windows), taking turns, in the build's Wine prefix with one persistent wineserver. Prints the median times and their ratio as "figure: value" lines (bench/run.sh's
# format). Wine's own process start is in every figure alike: the ratio is what to compare with
# bench_startup's on Linux.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-win}
runs=${2:-11}
case $build in /*) ;; *) build=$PWD/$build ;; esac
source "$build/wine-env.sh"
run=tools/windows/wine-run.sh
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
work=$(mktemp -d)
xvfb_pid=
trap '"$wineserver" -k 2>/dev/null; [ -n "$xvfb_pid" ] && kill "$xvfb_pid"; rm -rf "$work"' EXIT
trap 'exit 1' TERM INT HUP
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
"$wineserver" -p
"$run" "$build" cmd /c exit >/dev/null 2>&1   # Wine's services, started once
folder=$work/catalogue
mkdir "$folder"
cp -R data/sample/. "$folder/"

# Milliseconds from start to exit of one run; nothing when it failed or did not paint.
time_one() {
    local start end out
    start=$(date +%s%N)
    out=$("$run" "$build" "$@" -platform windows 2>/dev/null)
    end=$(date +%s%N)
    [[ $out == painted* ]] && echo $(((end - start) / 1000000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }

app=() floor=() text=()
time_one "$build/startup_app.exe" "Z:$folder" >/dev/null   # warm-up: the prefix and disk cache
for _ in $(seq "$runs"); do
    app+=("$(time_one "$build/startup_app.exe" "Z:$folder")")
    floor+=("$(time_one "$build/startup_floor.exe" 448 318)")
    text+=("$(time_one "$build/startup_floor.exe" 448 318 text)")
done
a=$(printf '%s\n' "${app[@]}" | median)
f=$(printf '%s\n' "${floor[@]}" | median)
t=$(printf '%s\n' "${text[@]}" | median)
echo "startup under Wine, program (process start to exit after the first painted list): ${a:-failed} ms"
echo "startup under Wine, bare Qt window: ${f:-failed} ms"
echo "startup under Wine, window with one line of text: ${t:-failed} ms"
if [ -n "$a" ] && [ -n "$t" ] && [ -n "$f" ]; then
    echo "startup under Wine, program / window with text: x$(awk -v a="$a" -v t="$t" 'BEGIN { printf "%.2f", a / t }')"
    echo "startup under Wine, program / bare window: x$(awk -v a="$a" -v f="$f" 'BEGIN { printf "%.2f", a / f }')"
fi
echo "note: $runs runs each, medians; each figure includes starting a Windows process under Wine"
