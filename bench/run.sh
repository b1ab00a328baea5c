#!/usr/bin/env bash
# bench/run.sh [BUILD_DIR]
# Builds the benchmarks, runs every bench_* program in BUILD_DIR/bench (default: build) one
# after the other, and prints the machine they ran on and all their figures as one Markdown
# table (figure, value, goal, ratio), ready for the README.
#
# A program prints one line per figure, either "figure<TAB>value<TAB>goal<TAB>ratio" or
# "figure: value"; a line "note: text" becomes a note under the table. Programs that need a
# screen use the offscreen platform unless QT_QPA_PLATFORM says otherwise.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || exit 1
fi
cmake --build "$build" -j "$(nproc)" >/dev/null || { echo "bench: the build failed" >&2; exit 1; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

qt_version() {
    local dir version
    dir=$(sed -n 's/^Qt6Core_DIR:PATH=//p' "$build/CMakeCache.txt")
    if [ -n "$dir" ]; then
        version=$(cat "$dir"/Qt6CoreConfigVersion*.cmake 2>/dev/null |
                  sed -n 's/^set(PACKAGE_VERSION "\(.*\)")/\1/p' | head -n 1)
    fi
    echo "${version:-unknown}"
}

cpu=$(sed -n 's/^model name[[:space:]]*:[[:space:]]*//p' /proc/cpuinfo 2>/dev/null | head -n 1)
echo "Machine: ${cpu:-unknown CPU}, $(nproc) cores available ($(grep -c '^processor' /proc/cpuinfo 2>/dev/null || echo '?') online),"
echo "$(uname -sr), Qt $(qt_version), build type $(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")."
echo

rows=$(mktemp)
notes=$(mktemp)
trap 'rm -f "$rows" "$notes"' EXIT
failed=0
for program in "$build"/bench/bench_*; do
    [ -f "$program" ] && [ -x "$program" ] || continue
    name=$(basename "$program")
    echo "bench: running $name" >&2
    output=$("$program" 2>/dev/null)
    status=$?
    printf '**%s**\t\t\t\n' "$name" >>"$rows"
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        if [[ $line == "note: "* ]]; then
            printf -- '- %s: %s\n' "$name" "${line#note: }" >>"$notes"
        elif [[ $line == *$'\t'* ]]; then
            printf '%s\n' "$line" >>"$rows"
        elif [[ $line == *": "* ]]; then
            printf '%s\t%s\t\t\n' "${line%%: *}" "${line#*: }" >>"$rows"
        else
            printf '%s\t\t\t\n' "$line" >>"$rows"
        fi
    done <<<"$output"
    if [ $status -ne 0 ]; then
        printf '%s\tFAILED with status %s\t\t\n' "$name" "$status" >>"$rows"
        failed=1
    fi
done

awk -F'\t' '
    function cell(text) { gsub(/\|/, "\\|", text); sub(/^ +/, "", text); return text }
    BEGIN { print "| figure | value | goal | ratio |"; print "|---|---|---|---|" }
    { printf "| %s | %s | %s | %s |\n", cell($1), cell($2), cell($3), cell($4) }' "$rows"
if [ -s "$notes" ]; then
    echo
    cat "$notes"
fi
exit $failed
