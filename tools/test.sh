#!/usr/bin/env bash
# Builds everything and runs every test: first with AddressSanitizer and
# UndefinedBehaviorSanitizer (with the fault runs, and the checks of the Debian package that
# tools/package.sh builds in release mode; the benchmarks are built there too, not run, so that
# they keep compiling), runs each fuzz target briefly, then the threaded tests again with
# ThreadSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tools/install-deps.sh
jobs=$(nproc)

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVANE_SANITIZE=address \
    -DTALVANE_BUILD_BENCHMARKS=ON -DTALVANE_PACKAGE_DIR="$top/build/package"
cmake --build build/asan -j "$jobs"
TALVANE_JOBS=$jobs tools/package.sh
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"

# Each fuzz target briefly (5000 executions, at most 20 s, a fixed seed, so the run repeats),
# so they keep building and passing; tools/fuzz.sh with more time is the search itself.
TALVANE_FUZZ_SEED=1 TALVANE_FUZZ_RUNS=5000 tools/fuzz.sh 20

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALVANE_SANITIZE=thread \
    -DTALVANE_BUILD_BENCHMARKS=OFF
cmake --build build/tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions="$top/tools/tsan-suppressions.txt" \
    ctest --test-dir build/tsan --output-on-failure -L threaded -j "$jobs"
