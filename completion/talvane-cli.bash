# bash completion for talvane-cli: commands, their words, option names, profile numbers and the
# function kinds of "button set". An unknown command completes nothing.

_talvane_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local options="--virtual-mouse --virtual-mouse= --virtual-dir --model --profile --json --yes
        --help --version"
    local profiles="1 2 3 4 5"
    COMPREPLY=()

    # --virtual-mouse=MODE, split at "=" or not, as COMP_WORDBREAKS has it.
    if [[ $cur == --virtual-mouse=* ]]; then
        COMPREPLY=($(compgen -P --virtual-mouse= -W "cable receiver bluetooth" -- "${cur#*=}"))
        return
    fi
    if [[ $cur == = && $prev == --virtual-mouse ]]; then
        COMPREPLY=(cable receiver bluetooth)
        return
    fi
    if [[ $prev == = && ${COMP_WORDS[COMP_CWORD - 2]} == --virtual-mouse ]]; then
        COMPREPLY=($(compgen -W "cable receiver bluetooth" -- "$cur"))
        return
    fi
    case $prev in
        --virtual-dir) COMPREPLY=($(compgen -d -- "$cur")); return ;;
        --model) COMPREPLY=($(compgen -W "101 102" -- "$cur")); return ;;
        --profile) COMPREPLY=($(compgen -W "$profiles" -- "$cur")); return ;;
    esac

    # The words before the cursor that are not options or their values.
    local -a args=()
    local i word ended=
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $ended ]]; then
            case $word in
                --) ended=1; continue ;;
                --virtual-dir | --model | --profile) ((i++)); continue ;;
                --virtual-mouse) [[ ${COMP_WORDS[i + 1]} == = ]] && ((i += 2)); continue ;;
                -*) continue ;;
            esac
        fi
        args+=("$word")
    done

    if [[ $cur == -* && -z $ended ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        [[ ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
        return
    fi

    local words=""
    case ${#args[@]} in
        0)
            words="list info sync watch dpi rate liftoff sensor scroll esports debounce wakeup
                button macro lighting profile factory-reset"
            ;;
        *)
            local n=${#args[@]} sub=${args[1]-}
            case ${args[0]} in
                dpi)
                    case $n/$sub in
                        1/) words="show set count active reset" ;;
                        2/set | 2/active | 2/count) words="1 2 3 4 5" ;;
                    esac ;;
                rate)
                    case $n/$sub in
                        1/) words="show set reset" ;;
                        2/set) words="125 250 500 1000" ;;
                    esac ;;
                liftoff | scroll)
                    case $n/$sub in
                        1/) words="show set" ;;
                        2/set) words="1 2" ;;
                    esac ;;
                sensor | wakeup)
                    case $n/$sub in
                        1/) words="show set" ;;
                        2/set) [[ ${args[0]} == sensor ]] && words="1 2 3" || words="1 2" ;;
                        3/set) words="on off" ;;
                    esac ;;
                esports) [[ $n == 1 ]] && words="show on off" ;;
                debounce) [[ $n == 1 ]] && words="show set" ;;
                button)
                    case $n/$sub in
                        1/) words="list set functions reset reset-all lock" ;;
                        3/set)
                            words="mouse media system group3 group5 button85 key fire macro" ;;
                        4/set) [[ ${args[3]} == fire ]] && words="mouse key" ;;
                        2/functions) words="mouse media system group3 group5 keys" ;;
                        2/lock) words="on off" ;;
                    esac ;;
                macro)
                    case $n/$sub in
                        1/) words="list show new rename delete import export bind" ;;
                        2/import | 3/export) COMPREPLY=($(compgen -f -- "$cur")); return ;;
                    esac ;;
                lighting)
                    case $n/$sub in
                        1/) words="show mode brightness speed colour reset" ;;
                        2/mode) words="0 1 2 3 4 5 6" ;;
                    esac ;;
                profile)
                    case $n/$sub/${args[2]-} in
                        1//) words="list switch rename export import auto" ;;
                        2/switch/ | 2/rename/ | 2/export/) words=$profiles ;;
                        2/import/ | 3/export/*) COMPREPLY=($(compgen -f -- "$cur")); return ;;
                        2/auto/) words="on off add remove default" ;;
                        3/auto/default) words="$profiles keep" ;;
                        4/auto/add) words=$profiles ;;
                    esac ;;
            esac
            ;;
    esac
    [[ -n $words ]] && COMPREPLY=($(compgen -W "$words" -- "$cur"))
    return 0
}
complete -F _talvane_cli talvane-cli
