#!/bin/sh
# A stand-in command interpreter that answers a few DOS words with safe host
# commands, for trying the actions by hand and in tests. Started as
# "dos_comspec.sh /C LINE" it carries out LINE; with no arguments it prompts
# with its current directory and reads lines until "exit".
#   dir [ARGS]      ls -la of the current directory (switches ignored)
#   type FILE       cat FILE (a "| more" after it pages with more)
#   cd DIR, cdDIR   changes the directory; "cd\DIR" from $DOS_ROOT (else /tmp)
#   md DIR, rd DIR  mkdir and rmdir
#   echo TEXT       prints TEXT
#   X:              a drive change: says which drive
#   ver             prints a version line
#   lines N         prints N numbered lines
#   colour          prints coloured words
#   pager           pages 200 lines with less
#   wait N          sleeps N seconds (Ctrl-C ends it)
# Anything else is printed back as "unknown [LINE]". With DOS_LOG set, every
# line carried out is added to that file as "[LINE]".
run() {
  line=$1
  [ -n "$DOS_LOG" ] && printf '[%s]\n' "$line" >> "$DOS_LOG"
  word=$(printf '%s' "$line" | sed 's/^ *//; s/[ \\/|].*//' | tr 'A-Z' 'a-z')
  rest=$(printf '%s' "$line" | sed 's/^ *[^ \\/|]*//; s/^ //')
  case "$word" in
    dir) ls -la ;;
    type)
      file=${rest%%|*}
      file=${file% }
      case "$rest" in
        *"| more"* | *"| More"*) more -- "$file" ;;
        *) cat -- "$file" ;;
      esac
      ;;
    cd)
      case "$rest" in
        \\*) target="${DOS_ROOT:-/tmp}/$(printf '%s' "${rest#\\}" | tr '\\' '/')" ;;
        "") pwd; return ;;
        *) target=$rest ;;
      esac
      cd -- "$target" || return
      ;;
    md | mkdir) mkdir -- "$rest" ;;
    rd | rmdir) rmdir -- "$rest" ;;
    echo) printf '%s\n' "$rest" ;;
    ver) printf 'Stand-in DOS Version 6.22\n' ;;
    lines) i=1; while [ "$i" -le "$rest" ]; do printf 'line %s\n' "$i"; i=$((i + 1)); done ;;
    colour) printf '\033[31mred \033[32;1mgreen \033[44;33mon-blue\033[0m plain\n' ;;
    pager) i=1; while [ "$i" -le 200 ]; do echo "page line $i"; i=$((i + 1)); done | less ;;
    wait) sleep "$rest" ;;
    *)
      case "$line" in
        [A-Za-z]:) printf 'drive %s\n' "$line" ;;
        *) printf 'unknown [%s]\n' "$line" ;;
      esac
      ;;
  esac
}
if [ "$#" -eq 0 ]; then
  while printf '%s> ' "$(pwd)" && IFS= read -r line; do
    case "$line" in exit | EXIT | Exit) exit 0 ;; esac
    run "$line"
  done
  exit 0
fi
[ "$1" = /C ] || { echo "usage: $0 /C LINE"; exit 1; }
run "$2"
