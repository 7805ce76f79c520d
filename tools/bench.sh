#!/usr/bin/env bash
# Builds the benchmarks in release mode and prints their figures.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALVANE_BUILD_TESTS=OFF
cmake --build build/release -j "$(nproc)"
# cli_bench runs talvane-cli through a window too, which needs a display.
for bench in build/release/bench/*; do
    [ -x "$bench" ] || continue
    case $bench in
        */cli_bench) xvfb-run -a -s "-screen 0 1300x850x24" "$bench" --benchmark_counters_tabular=true ;;
        *) "$bench" --benchmark_counters_tabular=true ;;
    esac
done
# The main window's paint and tab switch (beside the program, whose skins it draws), a click in
# the button page to the report at the virtual mouse, then the program itself on a virtual
# display: launch to first frame (median of 7), memory 2 s later, wake-ups and CPU over 30 s
# shown and 30 s hidden in the tray.
build/release/program/main_window_bench --benchmark_counters_tabular=true
# Each page's first opening with nothing decoded before it (first_open_ms).
for tab in 1 2 3 4 5 6; do
    build/release/program/main_window_bench --benchmark_filter="TabSwitch/$tab/0\$" \
        --benchmark_counters_tabular=true
done
xvfb-run -a -s "-screen 0 1300x850x24" build/release/program/button_page_bench \
    --benchmark_counters_tabular=true
screen=$(mktemp -d)
xvfb-run -a -s "-screen 0 1600x1000x24 -fbdir $screen" \
    python3 bench/main_window_process_bench.py build/release/program "$screen/Xvfb_screen0"
rm -rf "$screen"
# The profile that follows the application in front: the active window's change to the report
# at the virtual mouse, and the idle figures with the rules on.
xvfb-run -a -s "-screen 0 1300x850x24" /usr/bin/python3 bench/auto_profile_bench.py \
    build/release/program
