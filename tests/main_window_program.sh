#!/usr/bin/env bash
# The program with its window on a virtual display (run under xvfb-run with -fbdir), against a
# virtual mouse behind its receiver: it starts hidden in the tray, a second copy brings it
# forward and leaves at once creating nothing, another asks it to show its texts again, the
# window carries its title, icon and the desktop entry's class, and `talvane --quit` ends it
# with exit code 0. On the system page a person switches the language to Russian and back with
# clicks. Screenshots of the window in English and Russian (receiver, the performance and the
# system page, asleep, unplugged, Bluetooth) go to the folder given second.
#   main_window_program.sh PROGRAM_DIR SCREENSHOT_DIR FRAMEBUFFER
set -euo pipefail
program_dir=$1; screens=$2; framebuffer=$3
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$screens"
source "$here/support/program_home.sh"
fail() { echo "FAIL: $*"; [ -f "$work/talvane.log" ] && cat "$work/talvane.log"; exit 1; }

click() {  # points of the window's client area, as "X,Y"
    local origin x y points=()
    origin=$(xwininfo -name Talvane | sed -n 's/.*Absolute upper-left [XY]: *//p' | tr '\n' ' ')
    read -r x y <<<"$origin"
    for point in "$@"; do points+=("$((x + ${point%,*})),$((y + ${point#*,}))"); done
    python3 "$here/support/xtest_click.py" "${points[@]}"
}
screen() { python3 "$here/support/xvfb_screen.py" "$@"; }
# A screenshot once the screen changed from the digest given (if any) and stopped changing.
shot() { screen settled "$framebuffer" "$@"; }
# The tab strip's items (all seven shown with the receiver), the language box and its rows.
tab() { click "53,$((75 + 56 * $1 + 28))"; }
# A tab opened and drawn whole, shot into the file given.
tab_shot() {
    local before
    before=$(screen digest "$framebuffer")
    tab "$1"
    shot "$2" "$before"
}
choose_language() {  # row: 1 German, 2 English
    click 270,449
    wait_for "xwininfo -name ComboWnd 2>/dev/null | grep -q IsViewable" 20 ||
        fail "the language box opened no list"
    click "270,$((487 + 30 * $1))"
}
settled_language() {
    wait_for "grep -qx 'LCID=$1' '$XDG_CONFIG_HOME/Talvane/settings.ini'" 20
}

# The performance page with the desktop's pointer settings and the system page, as shown now.
pages_screens() {
    tab_shot 5 "$screens/performance-page-$1.png"
    tab_shot 6 "$screens/system-page-$1.png"
}

run_language() {
    local lang=$1 home=$work/$1
    # The desktop's pointer settings stay in the program.
    export GSETTINGS_BACKEND=memory
    start_home "$home" "$lang" receiver

    "$program_dir/talvane" -hide >"$work/talvane.log" 2>&1 &
    local first=$!
    pids+=($first)
    wait_for '[ -S "$home/runtime/Talvane.sock" ]' 30 || fail "the window's socket did not appear"

    # A second copy brings the first forward and leaves, creating nothing of its own.
    out=$(XDG_CONFIG_HOME=$work/second XDG_DATA_HOME=$work/second "$program_dir/talvane") ||
        fail "a second copy exited $?"
    case $out in *"brought forward"*) ;; *) fail "the second copy said: $out" ;; esac
    [ -e "$work/second" ] && fail "a second copy created its folders"
    # Garbage on the socket does no harm.
    printf 'nonsense\n' | timeout 5 python3 -c "
import socket, sys
s = socket.socket(socket.AF_UNIX); s.connect(sys.argv[1]); s.sendall(sys.stdin.buffer.read()); s.recv(64)
" "$home/runtime/Talvane.sock" || true
    "$program_dir/talvane" --reload-texts || fail "--reload-texts"
    # Shown now: its title, the class the desktop entry names, and its icon.
    wait_for 'xprop -name Talvane WM_CLASS >/dev/null 2>&1' 20 || fail "no window named Talvane"
    if [ "$lang" = 1033 ]; then
        local entry=$here/../packaging/talvane.desktop
        xprop -name Talvane WM_CLASS | grep -q "\"$(sed -n 's/^StartupWMClass=//p' "$entry")\"" ||
            fail "the window's class is not the desktop entry's: $(xprop -name Talvane WM_CLASS)"
        # The desktop sees the icon once the window is mapped.
        wait_for "xprop -name Talvane _NET_WM_ICON | grep -q 'Icon (32 x 32)'" 20 ||
            fail "the window has no icon"
    fi
    # The mouse's first read ends with the mouse's firmware version behind the receiver; then
    # the window's frames settle.
    wait_for "grep -q 'set-feature 51 04 aa' '$home/mouse/virtual-mouse.log'" 30 ||
        fail "the window never read the mouse"
    shot "$screens/main-window-receiver-$lang.png"
    tab 0
    pages_screens "$lang"
    if [ "$lang" = 1033 ]; then
        # Switched live on the system page: every text of the window changes at once.
        choose_language 1
        settled_language 1031 || fail "the language box did not switch to German"
        pages_screens switched-1031
        choose_language 2
        settled_language 1033 || fail "the language box did not switch back to English"
    fi
    tab_shot 0 "$work/home.png"
    local before
    before=$(screen digest "$framebuffer")
    echo sleep >&7
    shot "$screens/main-window-asleep-$lang.png" "$before"
    before=$(screen digest "$framebuffer")
    echo wake >&7
    echo unplug receiver >&7
    shot "$screens/main-window-unplugged-$lang.png" "$before"
    before=$(screen digest "$framebuffer")
    echo mode bluetooth >&7
    echo plug bluetooth >&7
    shot "$screens/main-window-bluetooth-$lang.png" "$before"

    "$program_dir/talvane" --quit || fail "--quit was not taken"
    local code=0
    wait_for '! kill -0 $first 2>/dev/null' 30 || fail "the window did not end on --quit"
    wait "$first" || code=$?
    [ "$code" = 0 ] || fail "the window ended with $code after --quit"
    [ -e "$home/runtime/Talvane.sock" ] && fail "the socket was left behind"
    echo quit >&7
    exec 7>&-
}

run_language 1033
run_language 1049
echo "main_window_program: ok"
