# bash completion for velkarion: every option, the installed machine profiles
# (and profile files) after --machine, the colour depths after --colours.

_velkarion() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    # --name=VALUE: bash splits it into --name, = and the value.
    if [[ $cur == = ]]; then
        cur=""
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD-2]}
    fi
    local options="-h --help -V --version --mute --png-dump --machine --list-machines --report
                   --check-options --colours --mono --window"
    COMPREPLY=()
    case $prev in
        --machine)
            # The names as the program itself lists them, then files.
            local names
            names=$("${COMP_WORDS[0]}" --list-machines 2>/dev/null | while read -r name _; do
                printf '%s\n' "$name"
            done)
            COMPREPLY=($(compgen -W "$names" -- "$cur"))
            compopt -o filenames 2>/dev/null
            COMPREPLY+=($(compgen -f -- "$cur"))
            return
            ;;
        --colours)
            COMPREPLY=($(compgen -W "16 256 24bit" -- "$cur"))
            return
            ;;
        --png-dump)
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            return
            ;;
        --report|--check-options)
            # An optional FILE, or the next option.
            if [[ $cur != -* ]]; then
                compopt -o filenames 2>/dev/null
                COMPREPLY=($(compgen -f -- "$cur"))
                return
            fi
            ;;
    esac
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
}
complete -F _velkarion velkarion
