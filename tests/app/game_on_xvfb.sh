# Sourced by the tests that run the game on an X server of their own: a scratch home,
# Xvfb started (with the options given), the game started on it and waited for until
# its window is built, and everything ended whatever ends the test.
#   . game_on_xvfb.sh; start_xvfb [XVFB_OPTION...]; start_game VOSTAL [ASAN_OPTIONS]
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

start_xvfb() {
    mkfifo "$tmp/display"
    Xvfb -displayfd 3 "$@" -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
    xvfb=$!
    display=$(head -n 1 "$tmp/display")
    [ -n "$display" ] || { echo "Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
}

# The game removes a stale temporary file of its own at the start, once its window is
# built: the sign it runs.
start_game() {
    : >"$saves/.vostal.Stale1"
    touch -d '2 minutes ago' "$saves/.vostal.Stale1"
    DISPLAY=":$display" ASAN_OPTIONS="${2:-${ASAN_OPTIONS:-}}" timeout 60 "$1" >"$tmp/out" 2>"$tmp/err" &
    pid=$!
    tries=0
    while [ -e "$saves/.vostal.Stale1" ] && [ $tries -lt 300 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    [ ! -e "$saves/.vostal.Stale1" ] || { echo "FAIL: the game did not start: $(cat "$tmp/err")" >&2; exit 1; }
}
