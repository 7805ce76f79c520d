#!/usr/bin/env bash
# Screenshots of the button page (run under xvfb-run with -fbdir), in English and Russian,
# against a virtual mouse on its cable: the right button picked on the picture, the key panel
# open with Ctrl toggled and C pressed in its key field; then the fire panel.
#   button_page_screens.sh PROGRAM_DIR SCREENSHOT_DIR FRAMEBUFFER
set -euo pipefail
program_dir=$1; screens=$2; framebuffer=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$screens"
source "$here/support/program_home.sh"
fail() { echo "FAIL: $*"; exit 1; }
input() { python3 "$here/support/xtest_input.py" "$@"; }
# A click at a point of the window's client area (the window has no frame).
click() { input click $((left + $1)) $((top + $2)); }
# The pointer out of the way, over the window's empty bottom bar.
rest() { input move $((left + 600)) $((top + 760)); }
screen() { python3 "$here/support/xvfb_screen.py" "$@"; }
# A screenshot once the screen changed from the digest given (if any) and stopped changing.
shot() { screen settled "$framebuffer" "$@"; }

run_language() {
    local lang=$1 home=$work/$1
    start_home "$home" "$lang" cable
    "$program_dir/talvane" >"$work/talvane.log" 2>&1 &
    local program=$!
    pids+=($program)
    wait_for 'xwininfo -name Talvane >/dev/null 2>&1' 30 || fail "no window named Talvane"
    # The mouse's first read ends with its firmware version; then the first frames settle.
    wait_for "grep -q 'set-feature 51 04 00' '$home/mouse/virtual-mouse.log'" 30 ||
        fail "the window never read the mouse"
    shot "$work/first.png"
    left=$(xwininfo -name Talvane | sed -n 's/.*Absolute upper-left X: *//p')
    top=$(xwininfo -name Talvane | sed -n 's/.*Absolute upper-left Y: *//p')
    # Design pixels at scale 1: the buttons tab; the right button's label on the map; Set of
    # the key combination; the Ctrl toggle; the key field, which then captures C.
    local before
    before=$(screen digest "$framebuffer")
    click 53 159
    shot "$work/buttons.png" "$before"  # the page drawn whole before its map is clicked
    click 1165 185
    click 555 560
    click 720 610
    click 855 565
    input keys Control_L+c
    rest
    shot "$screens/button-page-key-$lang.png"
    before=$(screen digest "$framebuffer")
    click 555 600  # Set of the fire key
    rest
    shot "$screens/button-page-fire-$lang.png" "$before"
    "$program_dir/talvane" --quit || fail "--quit was not taken"
    wait_for '! kill -0 $program 2>/dev/null' 30 || fail "the window did not end on --quit"
    echo quit >&7
    exec 7>&-
}

run_language 1033
run_language 1049
echo "button_page_screens: ok"
