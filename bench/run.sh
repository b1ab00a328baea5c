#!/usr/bin/env bash
# bench/run.sh [BUILD_DIR]
# Builds the benchmarks, runs every bench_* program in BUILD_DIR/bench (default: build) one
# after the other, and prints all their figures in one table: one row per line a program
# prints, split at its first ": " into the figure and its value. Programs that need a screen
# use the offscreen platform unless QT_QPA_PLATFORM says otherwise.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
fi
cmake --build "$build" -j "$(nproc)" >/dev/null || { echo "bench: the build failed" >&2; exit 1; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

rows=$(mktemp)
trap 'rm -f "$rows"' EXIT
failed=0
for program in "$build"/bench/bench_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    name=$(basename "$program")
    echo "bench: running $name" >&2
    output=$("$program" 2>/dev/null)
    status=$?
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        if [[ $line == *": "* ]]; then
            printf '%s\t%s\t%s\n' "$name" "${line%%: *}" "${line#*: }"
        else
            printf '%s\t\t%s\n' "$name" "$line"
        fi
    done <<<"$output" >>"$rows"
    if [ $status -ne 0 ]; then
        printf '%s\t\t%s\n' "$name" "FAILED with status $status" >>"$rows"
        failed=1
    fi
done

awk -F'\t' '
    { n = NR; for (i = 1; i <= 3; i++) { cell[n, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
    END {
        if (w[1] < 7) w[1] = 7; if (w[2] < 6) w[2] = 6
        fmt = "%-" w[1] "s | %-" w[2] "s | %s\n"
        printf fmt, "program", "figure", "value"
        line = sprintf("%" (w[1] + w[2] + 3 + 3 + 24) "s", ""); gsub(/ /, "-", line); print line
        for (r = 1; r <= n; r++) printf fmt, cell[r, 1], cell[r, 2], cell[r, 3]
    }' "$rows"
exit $failed
