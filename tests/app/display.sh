#!/bin/sh
# Every display the game cannot open ends it with one line on standard error naming
# what is missing, and exit status 1, never Qt's abort: an X display that does not
# answer, a Wayland display without Qt's Wayland plugin (which is hidden from the game
# where it is installed, in a mount namespace of the test's own) or without a
# compositor, a platform that Qt itself cannot open.
#   display.sh VOSTAL QT_PLATFORM_PLUGIN_DIR
set -eu
[ $# -eq 2 ] || { echo "usage: $0 VOSTAL QT_PLATFORM_PLUGIN_DIR" >&2; exit 2; }
vostal=$1 platforms=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -m 700 "$tmp/run"
failures=0

# Qt's platform plugins less Wayland's, to lay over Qt's own folder.
mkdir "$tmp/platforms"
for plugin in "$platforms"/*.so; do
    case $(basename "$plugin") in
    libqwayland-*) ;;
    *) ln -s "$plugin" "$tmp/platforms/" ;;
    esac
done
if ! ls "$platforms"/libqwayland-*.so >/dev/null 2>&1; then
    hide= # not installed: nothing to hide
elif unshare -m true 2>/dev/null; then
    hide=yes
else
    hide=unable
fi

# expect WAYLAND(with|without) CODE "LAST LINE" VAR=VALUE...: the game started with only
# these display variables, Qt's Wayland plugin present or not.
expect() {
    plugin=$1 want_code=$2 want_line=$3
    shift 3
    if [ "$plugin" = without ] && [ "$hide" = unable ]; then
        echo "skipped (cannot hide the installed Wayland plugin without a mount namespace): $*"
        return
    fi
    code=0
    set -- env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM_PLUGIN_PATH \
        -u XDG_SESSION_TYPE HOME="$tmp" XDG_RUNTIME_DIR="$tmp/run" "$@" timeout 30 "$vostal"
    if [ "$plugin" = without ] && [ "$hide" = yes ]; then
        unshare -m sh -c 'mount --bind "$0" "$1" && shift && exec "$@"' "$tmp/platforms" "$platforms" "$@" \
            >"$tmp/out" 2>"$tmp/err" </dev/null || code=$?
    else
        "$@" >"$tmp/out" 2>"$tmp/err" </dev/null || code=$?
    fi
    last=$(tail -n 1 "$tmp/err")
    lines=$(wc -l <"$tmp/err")
    # Only Qt's own failures may have its reasons before the game's line.
    case $want_line in
    *"Qt's reasons are above") lines=1 ;;
    esac
    matches=$( ([ "$last" = "$want_line" ] && [ "$lines" -eq 1 ] && echo yes) || true)
    if [ "$code" != "$want_code" ] || [ "$matches" != yes ]; then
        echo "FAIL: $plugin the Wayland plugin, $*: exit $code, stderr:" >&2
        cat "$tmp/err" >&2
        echo "expected exit $want_code and: $want_line" >&2
        failures=$((failures + 1))
    fi
}

needs="Qt's Wayland plugin, which is not installed (package qt6-wayland)"
noX="there is no X display (DISPLAY is not set)"
expect with 1 "vostal: the X display :609 (DISPLAY) does not answer" DISPLAY=:609
expect without 1 "vostal: the Wayland display wayland-0 needs $needs, and $noX" WAYLAND_DISPLAY=wayland-0
expect without 1 "vostal: the Wayland display wayland-0 needs $needs, and the X display :609 (DISPLAY) does not answer" \
    WAYLAND_DISPLAY=wayland-0 DISPLAY=:609
expect without 1 "vostal: QT_QPA_PLATFORM=wayland needs $needs" QT_QPA_PLATFORM=wayland
expect with 1 "vostal: the game needs a graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
if [ -n "$hide" ]; then
    expect with 1 "vostal: the Wayland display wayland-609 (WAYLAND_DISPLAY) does not answer, and $noX" \
        WAYLAND_DISPLAY=wayland-609
fi
# What only Qt can find out (here: a platform named by the player, on a display that is
# not there) still ends in one line of the game's own and exit 1; Qt's reasons precede it.
expect with 1 "vostal: Qt could not open the display (QT_QPA_PLATFORM=xcb); Qt's reasons are above" \
    QT_QPA_PLATFORM=xcb DISPLAY=:609

[ "$failures" -eq 0 ] || exit 1
echo "OK: every display the game cannot open gives one line and exit 1"
