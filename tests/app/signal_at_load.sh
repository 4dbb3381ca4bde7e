#!/bin/sh
# SIGTERM, SIGHUP and SIGINT that come while the game's libraries are still loading
# (a logout just after a start, Ctrl+C at once) end the game as its close box does,
# with status 0, not killed by the signal. An audit module of the dynamic loader
# sends the signal as Qt Core is opened, the moment the game cannot yet catch it.
#   signal_at_load.sh VOSTAL AUDIT_MODULE
set -eu
[ $# -eq 2 ] || { echo "usage: $0 VOSTAL AUDIT_MODULE" >&2; exit 2; }
vostal=$1 audit=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
failures=0

for pair in TERM:15 HUP:1 INT:2; do
    signal=${pair%:*} number=${pair#*:}
    rm -f "$tmp/sent"
    code=0
    # A signal that never came would leave the game running: SIGKILL then ends it, 137.
    VOSTAL_AUDIT_SIGNAL=$number VOSTAL_AUDIT_MARK=$tmp/sent LD_AUDIT=$audit \
        timeout -s KILL 60 "$vostal" >"$tmp/out" 2>"$tmp/err" || code=$?
    if [ ! -e "$tmp/sent" ]; then
        echo "FAIL: SIG$signal was never sent: Qt Core was not opened; stderr: $(cat "$tmp/err")" >&2
        failures=$((failures + 1))
    elif [ "$code" != 0 ]; then
        echo "FAIL: SIG$signal while Qt loaded: status $code, expected 0; stderr: $(cat "$tmp/err")" >&2
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] || exit 1
echo "OK: SIGTERM, SIGHUP and SIGINT while the libraries load end the game with status 0"
