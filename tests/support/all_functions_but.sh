#!/bin/sh
# Runs a Qt Test program's test functions except the named ones, which CTest runs as
# tests of their own (where they may be skipped apart from the rest).
#   all_functions_but.sh PROGRAM FUNCTION...
set -eu
program=$1
shift
functions=$("$program" -functions | sed -n 's/()$//p')
for leave_out in "$@"; do
    functions=$(printf '%s\n' "$functions" | grep -vx "$leave_out")
done
# Never all of them by an empty list: that would run the ones left out too.
[ -n "$functions" ] || { echo "all_functions_but: $program listed no other test function" >&2; exit 1; }
# shellcheck disable=SC2086 # one function a word
exec "$program" $functions
