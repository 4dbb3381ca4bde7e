#!/bin/sh
# The game as the only client of its X server (`xinit vostal`, `xvfb-run vostal`): the
# display check's connection stays open until Qt's is made, so the server never sees its
# last client leave and reset as Qt connects. Read from the server's own audit log: after
# a reset its client numbers start again, and the first client to leave would go before
# Qt's connection came.
#   only_client.sh VOSTAL
set -eu
[ $# -eq 1 ] || { echo "usage: $0 VOSTAL" >&2; exit 2; }
vostal=$1
. "$(dirname "$0")/game_on_xvfb.sh"
# No screen reader's bus either: its clients would be the game's only company.
unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON AT_SPI_BUS_ADDRESS

start_xvfb -audit 4
start_game "$vostal" "${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
kill -TERM "$pid"
code=0
wait "$pid" || code=$?
pid=
[ "$code" = 0 ] || { echo "FAIL: the game ended with $code: $(cat "$tmp/err")" >&2; exit 1; }

# Connections made before the first client left: the check's and Qt's, or a reset between.
before=$(awk '/ connected from /{n++} / disconnected/{print n + 0; exit}' "$tmp/xvfb.log")
if [ "${before:-0}" -lt 2 ]; then
    echo "FAIL: a client left the X server before Qt connected, so the server reset:" >&2
    grep AUDIT "$tmp/xvfb.log" >&2
    exit 1
fi
echo "OK: the display check's connection stayed open until Qt's was made"
