#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (build/fuzz), and runs each for SECONDS (default 60), starting from
# the committed seed corpus. Prints each target's executions and coverage. An input that makes
# a target fail is kept in build/fuzz/artifacts/<target>/; commit it to fuzz/regressions/<target>/
# so that the unit tests replay it.
#   tools/fuzz.sh [SECONDS] [TARGET...]
# TALVANE_FUZZ_SEED fixes libFuzzer's seed and TALVANE_FUZZ_RUNS caps the executions; the test
# command sets both, so its runs repeat exactly.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
seconds=${1:-60}
shift || true
tools/install-deps.sh
if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is missing; install the Debian package clang" >&2
    exit 1
fi

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTALVANE_SANITIZE=address -DTALVANE_FUZZ=ON -DTALVANE_BUILD_TESTS=OFF \
    -DTALVANE_BUILD_BENCHMARKS=OFF ${TALVANE_FUZZ_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --target fuzz_targets -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for seed in fuzz/corpus/*/; do
        targets+=("$(basename "$seed")")
    done
fi

failed=0
printf '%-16s %12s %8s %8s %8s\n' target executions cov-start cov-end seconds
for target in "${targets[@]}"; do
    corpus=$build/corpus/$target
    artifacts=$build/artifacts/$target
    mkdir -p "$corpus" "$artifacts"
    log=$build/$target.log
    status=0
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 ${TALVANE_FUZZ_SEED:+-seed=$TALVANE_FUZZ_SEED} ${TALVANE_FUZZ_RUNS:+-runs=$TALVANE_FUZZ_RUNS} -artifact_prefix="$artifacts/" \
        "$corpus" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    start=$(sed -n 's/^#[0-9]*[[:space:]]*INITED cov: \([0-9]*\).*/\1/p' "$log" | head -1)
    end=$(sed -n 's/^#[0-9]*[[:space:]]*[A-Z]*[[:space:]]*cov: \([0-9]*\).*/\1/p' "$log" | tail -1)
    took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    printf '%-16s %12s %8s %8s %8s\n' "$target" "${runs:-?}" "${start:-?}" "${end:-?}" "${took:-?}"
    if [ "$status" -ne 0 ]; then
        failed=1
        echo "fuzz: $target failed; its log is $log, the input in $artifacts/" >&2
        grep -m 5 -E 'ERROR|SUMMARY|deadly signal' "$log" >&2 || true
    fi
done
exit $failed
