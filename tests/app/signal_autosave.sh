#!/bin/sh
# The real game on the offscreen platform ends on SIGTERM, SIGHUP and SIGINT as by
# its close box: the autosave holds the game loaded from the command line, written
# again at the ending, and the exit status is 0; when that last write fails, the
# reason goes to standard error and the status is 1. The save is named plainly,
# after "--" with a leading "-", and in Windows-1251 bytes that are no UTF-8.
#   signal_autosave.sh VOSTAL
set -eu
[ $# -eq 1 ] || { echo "usage: $0 VOSTAL" >&2; exit 2; }
vostal=$1
tmp=$(mktemp -d)
pid=
cleanup() {
    [ -z "$pid" ] || kill -TERM "$pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache"
export QT_QPA_PLATFORM=offscreen
saves="$XDG_DATA_HOME/vostal/saves"
mkdir -p "$HOME" "$tmp/games"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A new game's save with $4321, at the fastest speed so the clock moves at once.
save="Vostal saved game, version 1
Money=4321
GameYear=2
GameMonth=1
GameDay=2
GameHour=8
GameMinute=1
GameWeekday=7
TimeSpeed=4
MotherboardIndex=0
MotherboardName=
CaseLevel=0
FloppyOwned=0
KeyboardLevel=0
MouseLevel=0
ScsiOwned=0"
printf '%s\n' "$save" >"$tmp/games/evening.vostal"
printf '%s\n' "$save" >"$tmp/games/-x.vostal"
printf '%s\n' "$save" >"$tmp/games/$(printf '\317\360\350\342\345\362').vostal"

# The load writes the session's autosave at once: its file is the sign the game runs.
started_autosave() {
    tries=0
    while [ $tries -lt 300 ]; do
        for f in "$saves"/autosave\ *.vostal; do
            [ -f "$f" ] && { printf '%s\n' "$f"; return 0; }
        done
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
        tries=$((tries + 1))
    done
    return 1
}

# run SIGNAL EXPECTED_STATUS BREAK_SAVES ARG...
run() {
    signal=$1 want=$2 break_saves=$3
    shift 3
    rm -rf "$saves"
    (cd "$tmp/games" && exec timeout 60 "$vostal" "$@") >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    if ! file=$(started_autosave); then
        fail "vostal $*: no autosave after the load; stderr: $(cat "$tmp/err")"
        kill -TERM "$pid" 2>/dev/null || true
        pid=
        return
    fi
    # The clock runs a moment, so the ending has a later game to write than the
    # load did; with the file gone, only the ending's own write brings it back.
    sleep 0.3
    if [ "$break_saves" = yes ]; then
        rm -rf "$saves"
        echo "a file where the folder should be" >"$saves"
    else
        rm -f "$file"
    fi
    kill "-$signal" "$pid"
    code=0
    wait "$pid" || code=$?
    pid=
    if [ "$code" != "$want" ]; then
        fail "vostal $* ended by SIG$signal with status $code, expected $want; stderr: $(cat "$tmp/err")"
        return
    fi
    if [ "$break_saves" = yes ]; then
        grep -q "^vostal: could not save the game to $saves: Not a directory\$" "$tmp/err" ||
            fail "vostal $*: the failed autosave is not on standard error: $(cat "$tmp/err")"
        return
    fi
    grep -qx 'Money=4321' "$file" 2>/dev/null ||
        fail "vostal $* ended by SIG$signal: the autosave $file does not hold the loaded game"
}

run TERM 0 no evening.vostal
run HUP 0 no -- -x.vostal
run INT 0 no "$(printf '\317\360\350\342\345\362').vostal"
run TERM 1 yes evening.vostal

[ "$failures" -eq 0 ] || exit 1
echo "OK: SIGTERM, SIGHUP and SIGINT keep the play; a failed last write is told"
