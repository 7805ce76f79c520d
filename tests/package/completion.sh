#!/usr/bin/env bash
# talvane-cli's completion in bash and zsh: commands, sub-commands, option names and values,
# profile numbers, the function kinds of "button set", files where a file goes; an unknown
# command completes nothing and prints nothing. Both offer every command that talvane-cli
# --help lists. zsh's completion system needs a line editor, so its few helpers are stood in
# for by functions that print what they were given.
#   completion.sh SOURCE_DIR PROGRAM_DIR
set -euo pipefail
source_dir=$1; program_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
touch "$work/profile.xml"

# bash: "words | expected" with the cursor on the last word.
bash_cases=(
    "'' | list info sync watch dpi rate liftoff sensor scroll esports debounce wakeup button macro lighting profile factory-reset"
    "d | dpi debounce"
    "dpi '' | show set count active reset"
    "dpi set '' | 1 2 3 4 5"
    "rate set '' | 125 250 500 1000"
    "sensor set 2 '' | on off"
    "--json --profile 3 button set 2 '' | mouse media system group3 group5 button85 key fire macro"
    "button set 2 fire '' | mouse key"
    "button functions '' | mouse media system group3 group5 keys"
    "profile switch '' | 1 2 3 4 5"
    "profile '' | list switch rename export import auto"
    "profile auto '' | on off add remove default"
    "profile auto default '' | 1 2 3 4 5 keep"
    "profile auto add steam_app_570 '' | 1 2 3 4 5"
    "profile auto remove '' | "
    "--profile '' | 1 2 3 4 5"
    "--pro | --profile"
    "--virtual-mouse = re | receiver"
    "--virtual-mouse=b | --virtual-mouse=bluetooth"
    "--virtual-mouse = receiver lighting '' | show mode brightness speed colour reset"
    "-- --json | "
    "profile import $work/prof | $work/profile.xml"
    "bogus '' | "
    "bogus set '' | "
    "info '' | "
)
complete_bash() {
    bash -c '
        source "$1"; shift
        eval "COMP_WORDS=(talvane-cli $1)"
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _talvane_cli
        echo "${COMPREPLY[*]}"' _ "$source_dir/completion/talvane-cli.bash" "$1" 2>&1
}

# Each "words | expected" case through the shell's runner.
check_cases() {
    local shell=$1 case words expected out
    shift
    for case in "$@"; do
        words=${case% | *}; expected=${case##* | }
        [ "$expected" = "$case" ] && expected=""
        out=$("complete_$shell" "$words")
        out=${out% }
        [ "$out" = "$expected" ] ||
            fail "$shell: talvane-cli $words -> '$out', expected '$expected'"
    done
}
check_cases bash "${bash_cases[@]}"

# zsh: the same questions through the function zsh would call.
cat >"$work/run.zsh" <<'ZSH'
compadd() { [[ $1 == -S ]] && shift 2; [[ $1 == -- ]] && shift; print -rn -- "$* "; }
_describe() { local -a list; list=("${(@P)2}"); print -rn -- "${(j: :)${list[@]%%:*}} "; }
_files() { print -rn -- "(files) "; }
_directories() { print -rn -- "(directories) "; }
compset() { [[ $1 == -P ]] && PREFIX=${PREFIX#${~2}}; }
autoload -Uz _talvane-cli
eval "words=(talvane-cli $1)"
CURRENT=${#words}
PREFIX=${words[-1]}
_talvane-cli
ZSH
zsh_cases=(
    "'' | list info sync watch dpi rate liftoff sensor scroll esports debounce wakeup button macro lighting profile factory-reset"
    "dpi '' | show set count active reset"
    "--json --profile 3 button set 2 '' | mouse media system group3 group5 button85 key fire macro"
    "button set 2 fire '' | mouse key"
    "wakeup set 1 '' | on off"
    "profile export '' | 1 2 3 4 5"
    "profile auto '' | on off add remove default"
    "profile auto default '' | 1 2 3 4 5 keep"
    "profile auto add game '' | 1 2 3 4 5"
    "profile export 2 '' | (files)"
    "--profile '' | 1 2 3 4 5"
    "--virtual-dir '' | (directories)"
    "--virtual-mouse=r | cable receiver bluetooth"
    "--j | --virtual-mouse --virtual-dir --model --profile --json --yes --help --version --virtual-mouse="
    "bogus '' | "
    "bogus set '' | "
)
complete_zsh() { FPATH=$source_dir/completion zsh -f "$work/run.zsh" "$1" 2>&1; }
check_cases zsh "${zsh_cases[@]}"

# Every command of --help is completed by both.
commands=$("$program_dir/talvane-cli" --help | sed -n '/^Commands:/,/^$/p' |
    sed -nE 's/^  ([a-z][a-z-]+).*/\1/p' | sort -u)
all_bash=$(complete_bash "''")
all_zsh=$(complete_zsh "''")
for command in $commands; do
    grep -qw -- "$command" <<<"$all_bash" || fail "bash does not complete the command $command"
    grep -qw -- "$command" <<<"$all_zsh" || fail "zsh does not complete the command $command"
done
echo "completion: ok"
