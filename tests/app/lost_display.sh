#!/bin/sh
# The X server goes away while the game runs: Qt ends the game, status 1, and a
# line on standard error tells the player in Russian what became of the game
# (after Qt's own; Xlib may add its own after it).
#   lost_display.sh VOSTAL
set -eu
[ $# -eq 1 ] || { echo "usage: $0 VOSTAL" >&2; exit 2; }
vostal=$1
tmp=$(mktemp -d)
xvfb= pid=
cleanup() {
    [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
saves="$XDG_DATA_HOME/vostal/saves"
mkdir -p "$HOME" "$saves"

mkfifo "$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
display=$(head -n 1 "$tmp/display")
[ -n "$display" ] || { echo "lost_display: Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }

# The game removes a stale temporary file of its own at the start: the sign it runs.
: >"$saves/.vostal.Stale1"
touch -d '2 minutes ago' "$saves/.vostal.Stale1"
# Qt ends the program from inside Xlib's error handler, with every window, font and
# bus connection still alive: what LeakSanitizer would list then is held, not lost.
lost_display_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
DISPLAY=":$display" ASAN_OPTIONS="$lost_display_asan" timeout 60 "$vostal" >"$tmp/out" 2>"$tmp/err" &
pid=$!
tries=0
while [ -e "$saves/.vostal.Stale1" ] && [ $tries -lt 300 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
[ ! -e "$saves/.vostal.Stale1" ] || { echo "FAIL: the game did not start: $(cat "$tmp/err")" >&2; exit 1; }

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
