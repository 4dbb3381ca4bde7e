#!/bin/sh
# The real game on the offscreen platform ends on SIGTERM, SIGHUP and SIGINT as by
# its close box, with status 0, from the first instant of a start on. A game
# opened from the command line and closed without play writes nothing and
# deletes nothing: the evenings already in the saves folder all stay. A stale
# temporary file of an interrupted write is removed at the start (the sign the
# game runs), in the folder the XDG rules give, also with a relative
# XDG_DATA_HOME, which they say to ignore. The save is named plainly, after "--"
# with a leading "-", and in Windows-1251 bytes that are no UTF-8.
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

# Ten evenings of earlier days, as earlier sessions left them.
evenings() {
    mkdir -p "$1"
    for day in 01 02 03 04 05 06 07 08 09 10; do
        printf '%s\n' "$save" >"$1/autosave 2026-12-$day 20.00.00.vostal"
    done
}

# The stale temporary file is gone: the game has started and looked at its folder.
started() {
    tries=0
    while [ $tries -lt 300 ]; do
        [ -e "$1/.vostal.Stale1" ] || return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
        tries=$((tries + 1))
    done
    return 1
}

# run SIGNAL SAVES_FOLDER ARG...: the game started, then ended by SIGNAL.
run() {
    signal=$1 folder=$2
    shift 2
    rm -rf "$folder"
    evenings "$folder"
    : >"$folder/.vostal.Stale1"
    touch -d '2 minutes ago' "$folder/.vostal.Stale1"
    : >"$folder/.vostal.Fresh1"
    before=$(ls -A "$folder" | sort)
    (cd "$tmp/games" && exec timeout 60 "$vostal" "$@") >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    if ! started "$folder"; then
        fail "vostal $*: the stale temporary file in $folder stayed; stderr: $(cat "$tmp/err")"
        kill -TERM "$pid" 2>/dev/null || true
        pid=
        return
    fi
    kill "-$signal" "$pid"
    code=0
    wait "$pid" || code=$?
    pid=
    [ "$code" = 0 ] || fail "vostal $* ended by SIG$signal with status $code, expected 0; stderr: $(cat "$tmp/err")"
    after=$(ls -A "$folder" | sort)
    expected=$(printf '%s\n' "$before" | grep -vx '.vostal.Stale1')
    [ "$after" = "$expected" ] ||
        fail "vostal $* opened and closed without play changed the saves folder: $(printf '%s' "$after" | tr '\n' '|')"
}

run TERM "$saves" evening.vostal
run HUP "$saves" -- -x.vostal
run INT "$saves" "$(printf '\317\360\350\342\345\362').vostal"
# A relative XDG_DATA_HOME is ignored: the saves live under HOME.
XDG_DATA_HOME=relative run TERM "$HOME/.local/share/vostal/saves" evening.vostal
[ ! -e "$tmp/games/relative" ] || fail "a relative XDG_DATA_HOME was taken from the current folder"

# SIGTERM as soon as the game catches it, first thing once its module is loaded,
# before the display is opened or the window made (while the module loads, see
# signal_at_load.sh): the game ends as it says, status 0, not killed (143).
# The moment is read from the process's caught signals, not guessed from a delay.
catches_term() {
    mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null) || return 1
    [ -n "$mask" ] && [ $(((0x$mask >> 14) & 1)) -eq 1 ]
}
for run in 1 2 3; do
    (cd "$tmp/games" && exec "$vostal" evening.vostal) >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    tries=0
    until catches_term "$pid" || [ $tries -ge 3000 ]; do
        tries=$((tries + 1))
    done
    kill -TERM "$pid"
    code=0
    wait "$pid" || code=$?
    pid=
    [ "$code" = 0 ] || fail "SIGTERM as the start began (run $run): status $code, expected 0; stderr: $(cat "$tmp/err")"
done

[ "$failures" -eq 0 ] || exit 1
echo "OK: SIGTERM, SIGHUP and SIGINT end the game with status 0 from the start; opening and closing keeps every evening"
