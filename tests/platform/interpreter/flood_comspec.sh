#!/bin/sh
# A stand-in command interpreter whose command floods the terminal with output
# for up to 3 seconds and reads a line meanwhile; it tells whether the flood
# was still running when the typed line came. flood.started marks the flood
# under way.
yes &
flood=$!
(
  sleep 3
  kill "$flood"
  : > flood.done
) > /dev/null 2>&1 < /dev/null &
timer=$!
sleep 0.1
: > flood.started
IFS= read -r line
if [ -e flood.done ]; then state=ended; else state=running; fi
kill "$flood" "$timer" 2> /dev/null
wait
printf '\n[%s] output %s\n' "$line" "$state"
