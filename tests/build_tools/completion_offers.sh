# Shared by the checks of the bash completion: what bash, with the system's
# bash-completion and the completion file COMPLETION loaded, offers for the
# words given, the last one being completed, in the folder WORK; one a
# line, sorted.
#   offers WORD...
offers() {
    (
        cd "$work"
        # shellcheck disable=SC1091
        [[ -r /usr/share/bash-completion/bash_completion ]] && . /usr/share/bash-completion/bash_completion
        # shellcheck disable=SC1090
        . "$completion"
        COMP_WORDS=(glimpak-pack "$@")
        COMP_CWORD=$#
        COMP_LINE="glimpak-pack $*"
        COMP_POINT=${#COMP_LINE}
        COMPREPLY=()
        "$(complete -p glimpak-pack | sed 's/.*-F \([^ ]*\) .*/\1/')" glimpak-pack "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
    )
}
