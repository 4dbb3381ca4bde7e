#!/bin/sh
# Runs a Qt Test program for CTest so that what it could not run here is reported as
# skipped, never as passed: when the program passes but skipped a test function (no
# sound server, Qt's translations not installed), each skip's reason is printed as a
# "SKIPPED:" line and the exit status is 77, which the test's SKIP_RETURN_CODE makes
# CTest show as "Skipped". A failure stays a failure.
#   skipped_as_skipped.sh PROGRAM [ARGUMENTS...]
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
"$@" >"$out" 2>&1 || status=$?
cat "$out"
[ "$status" -eq 0 ] || exit "$status"
# Qt Test's line: "SKIP   : TestClass::function() reason"; the reason may go on over
# the next lines, up to the "Loc:" line.
if grep -q '^SKIP   : ' "$out"; then
    sed -n "s/^SKIP   : \([^ ]*\) /SKIPPED: \1: /p" "$out"
    exit 77
fi
exit 0
