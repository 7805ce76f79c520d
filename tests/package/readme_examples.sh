#!/usr/bin/env bash
# Runs the README's shell blocks marked as examples (a "<!-- example -->" line before the
# block) as a person would type them, with the programs on PATH, in a home of their own and
# against the virtual mouse: each block must run to its end with every command succeeding.
#   readme_examples.sh README PROGRAM_DIR
set -euo pipefail
readme=$1; program_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

python3 - "$readme" "$work/blocks" <<'PY'
import os, sys
lines = open(sys.argv[1], encoding='utf-8').read().split('\n')
os.makedirs(sys.argv[2])
count, i = 0, 0
while i < len(lines):
    if lines[i].strip() == '<!-- example -->':
        if i + 1 >= len(lines) or lines[i + 1].strip() not in ('```sh', '```bash'):
            sys.exit(f'README line {i + 1}: an example mark not followed by a shell block')
        end = lines.index('```', i + 2)
        count += 1
        with open(os.path.join(sys.argv[2], f'{count:02}.sh'), 'w') as f:
            f.write(f'# README line {i + 3}\n' + '\n'.join(lines[i + 2:end]) + '\n')
        i = end
    i += 1
if count == 0:
    sys.exit('the README marks no example')
PY

home=$work/home
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
export XDG_RUNTIME_DIR=$home/runtime PATH=$program_dir:$PATH
unset TALVANE_VIRTUAL_HID_DIR TALVANE_BLUEZ_BUS
for block in "$work"/blocks/*.sh; do
    where=$(head -1 "$block")
    # Each line on its own, so that a failure names it.
    out=$(cd "$home" && bash -euo pipefail -x "$block" 2>&1) ||
        { printf '%s\n' "$out"; fail "the example at ${where#\# } failed"; }
done
echo "readme_examples: $(ls "$work"/blocks | wc -l) blocks ran"
