#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each in turn for a fixed time.
#   fuzz/run.sh [target...]        every target when none is named
#   FUZZ_SECONDS=600 fuzz/run.sh   seconds per target (default 60)
# New inputs, findings and logs go to fuzz/out/<target>/; the seeds in fuzz/corpus/<target>/
# and the dictionaries in fuzz/dict/ are only read. Exits non-zero when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/setup.sh
ensure_packages clang libclang-rt-14-dev

seconds=${FUZZ_SECONDS:-60}
build=build-fuzz
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_profile_file fuzz_integer_text fuzz_link_template fuzz_icon_store)

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DSOWTALLY_FUZZ=ON -DSOWTALLY_TESTS=OFF -DSOWTALLY_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

# Longer inputs for the store, so that the name-list limit can be reached.
declare -A max_len=([fuzz_profile_file]=20000 [fuzz_integer_text]=64 [fuzz_link_template]=4096
                    [fuzz_icon_store]=16384)

# Temporary folders on a memory file system when there is one: the targets write files.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

status=0
summary=()
for target in "${targets[@]}"; do
    out=fuzz/out/$target
    mkdir -p "$out/corpus" "$out/findings"
    echo "== $target: ${seconds} s"
    touch "$out/started"
    set +e
    "$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=25 \
        -max_len="${max_len[$target]:-4096}" -dict="fuzz/dict/$target.dict" -artifact_prefix="$out/findings/" \
        "$out/corpus" "fuzz/corpus/$target" >"$out/log" 2>&1
    code=$?
    set -e
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log" | tail -n 1)
    findings=$(find "$out/findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
                    -o -name 'oom-*' \) -newer "$out/started" | wc -l)
    # A run that stopped for a reason that left no input behind is a finding too.
    if [ "$code" -ne 0 ] && [ "$findings" -eq 0 ]; then
        findings="exit $code"
    fi
    line="$target: ${executions:-?} executions, findings: $findings"
    echo "$line"
    if [ "$findings" != 0 ]; then
        status=1
        grep -m 3 -E 'ERROR|property does not hold|runtime error|Test unit written' "$out/log" | sed 's/^/    /' || true
        echo "    log: $out/log"
    fi
    summary+=("$line")
done

echo
printf '%s\n' "${summary[@]}"
exit $status
