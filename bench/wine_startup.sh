#!/usr/bin/env bash
# bench/wine_startup.sh [BUILD_DIR] [RUNS]
# Start-up of the Windows build under Wine: from starting the process on the Linux side to its
# end, right after its first paint (startup_app: the program's own start-up on the sample
# catalogue, closed once its crop list is painted; startup_floor: a bare Qt window of the same
# size, closed after its first paint; and the same window with one line of text). Both run on
# Qt's offscreen platform, taking turns, in the build's Wine prefix with one persistent
# wineserver. Prints the median times and their ratio as "figure: value" lines (bench/run.sh's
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
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null' EXIT

folder=$(mktemp -d)
trap '"$wineserver" -k 2>/dev/null; rm -rf "$folder"' EXIT
cp -R data/sample/. "$folder/"

# Milliseconds from start to exit of one run; nothing when it failed or did not paint.
time_one() {
    local start end out
    start=$(date +%s%N)
    out=$("$run" "$build" "$@" -platform offscreen 2>/dev/null)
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
echo "startup under Wine, offscreen, program (process start to exit after the first painted list): ${a:-failed} ms"
echo "startup under Wine, offscreen, bare Qt window: ${f:-failed} ms"
echo "startup under Wine, offscreen, window with one line of text: ${t:-failed} ms"
if [ -n "$a" ] && [ -n "$t" ] && [ -n "$f" ]; then
    echo "startup under Wine, program / window with text: x$(awk -v a="$a" -v t="$t" 'BEGIN { printf "%.2f", a / t }')"
    echo "startup under Wine, program / bare window: x$(awk -v a="$a" -v f="$f" 'BEGIN { printf "%.2f", a / f }')"
fi
echo "note: $runs runs each, medians; each figure includes starting a Windows process under Wine"
