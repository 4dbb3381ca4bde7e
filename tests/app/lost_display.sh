#!/bin/sh
# The X server goes away while the game runs: Qt ends the game, status 1, and a
# line on standard error tells the player in Russian what became of the game
# (after Qt's own; Xlib may add its own after it).
#   lost_display.sh VOSTAL
set -eu
[ $# -eq 1 ] || { echo "usage: $0 VOSTAL" >&2; exit 2; }
vostal=$1
. "$(dirname "$0")/game_on_xvfb.sh"

start_xvfb
# Qt ends the program from inside Xlib's error handler, with every window, font and
# bus connection still alive: what LeakSanitizer would list then is held, not lost.
start_game "$vostal" "${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

kill "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=
code=0
wait "$pid" || code=$?
pid=
want="vostal: связь с дисплеем потеряна, игра закрыта; в автосохранении игра на момент его последней записи"
if [ "$code" != 1 ] || ! grep -qxF "$want" "$tmp/err"; then
    echo "FAIL: the display lost: exit $code, stderr:" >&2
    cat "$tmp/err" >&2
    exit 1
fi
echo "OK: a lost display ends the game with status 1 and a Russian line"
