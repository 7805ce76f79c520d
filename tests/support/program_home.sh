# Sourced by the whole-program scripts, which define $program_dir and fail(): a work folder
# removed at the end, with every process in the array pids ended.

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

wait_for() {  # condition, seconds
    local i
    for ((i = 0; i < $2 * 10; i++)); do eval "$1" && return 0; sleep 0.1; done
    return 1
}

# start_home HOME LANGUAGE MODE: the program's settings (the language, model 101), data and
# runtime folders in HOME, the environment pointing there, and a virtual mouse in HOME/mouse in
# that connection mode, which takes its commands on descriptor 7.
start_home() {
    local home=$1 lang=$2 mode=$3
    mkdir -p "$home/config/Talvane" "$home/data" "$home/runtime" "$home/mouse"
    chmod 700 "$home/runtime"
    printf '[Talvane]\nLCID=%s\nDeviceType=101\n' "$lang" >"$home/config/Talvane/settings.ini"
    export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime
    export TALVANE_VIRTUAL_HID_DIR=$home/mouse
    mkfifo "$home/mouse.in"
    "$program_dir/talvane-virtual-mouse" --dir "$home/mouse" --mode "$mode" <"$home/mouse.in" \
        >/dev/null 2>&1 &
    pids+=($!)
    exec 7>"$home/mouse.in"
    wait_for '[ -n "$(ls "$home"/mouse/*.hid 2>/dev/null)" ]' 20 || fail "no virtual mouse"
}
