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
# No screen reader's bus either: its clients would be the game's only company.
unset QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON AT_SPI_BUS_ADDRESS
mkdir -p "$HOME"
saves="$XDG_DATA_HOME/vostal/saves"
mkdir -p "$saves"

mkfifo "$tmp/display"
Xvfb -displayfd 3 -audit 4 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
display=$(head -n 1 "$tmp/display")
[ -n "$display" ] || { echo "only_client: Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }

# The game removes a stale temporary file of its own once its window is built: by then
# Qt's connection is made.
: >"$saves/.vostal.Stale1"
touch -d '2 minutes ago' "$saves/.vostal.Stale1"
DISPLAY=":$display" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 60 "$vostal" \
    >"$tmp/out" 2>"$tmp/err" &
pid=$!
tries=0
while [ -e "$saves/.vostal.Stale1" ] && [ $tries -lt 300 ]; do
    sleep 0.1
    tries=$((tries + 1))
done
[ ! -e "$saves/.vostal.Stale1" ] || { echo "FAIL: the game did not start: $(cat "$tmp/err")" >&2; exit 1; }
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
