#!/bin/sh
# A stand-in command interpreter for the tests. Started as "fake_comspec.sh /C
# LINE" it reports how it was started, then carries out a few lines of its own:
#   cd DIR     changes its current directory
#   pwd        shows it
#   size       shows the terminal's rows and columns
#   colour     shows RED in red on blue, then "plain"
#   lines N    shows N numbered lines
#   pkzip ...  takes a moment, as an archiver does
#   stop       stops itself after a moment, then says "continued"
# Started with no arguments it is interactive: it prompts "FAKE> ", answers
# each line with "ran [LINE]" and ends on "exit".
if [ "$#" -eq 0 ]; then
  while printf 'FAKE> ' && IFS= read -r line; do
    [ "$line" = exit ] && exit 0
    printf 'ran [%s]\n' "$line"
  done
  exit 0
fi
printf 'argc=%s\n' "$#"
printf '[%s]\n' "$2"
case "$2" in
  "cd "*) cd "${2#cd }" ;;
  pwd) pwd ;;
  size) stty size ;;
  colour) printf '\033[31;44mRED\033[0m plain\n' ;;
  "lines "*) i=1; while [ "$i" -le "${2#lines }" ]; do printf 'line %s\n' "$i"; i=$((i + 1)); done ;;
  pkzip*) sleep 0.3 ;;
  stop) sleep 0.2; kill -STOP $$; echo continued ;;
esac
exit 0
