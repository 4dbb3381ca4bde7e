#!/bin/sh
# Installs the build into a scratch prefix and checks what a player would get:
# the layout, the icons' sizes, the checker on the installed catalogue, and the
# installed game starting with its data (and naming the installed path without it).
#
#   check-install.sh CMAKE BUILD_DIR BINDIR GAME_DATADIR DATAROOTDIR APPSTREAM_ID
#
# Everything happens in a fresh temporary folder, removed at the end; no root needed.
set -eu

if [ $# -ne 6 ]; then
    echo "usage: $0 CMAKE BUILD_DIR BINDIR GAME_DATADIR DATAROOTDIR APPSTREAM_ID" >&2
    exit 2
fi
cmake=$1 build=$2 bindir=$3 gamedata=$4 share=$5 appstream_id=$6
source_dir=$(cd "$(dirname "$0")/.." && pwd -P)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/vostal-install.XXXXXX")
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM
tmp=$(cd "$tmp" && pwd -P) # the game reports canonical paths
prefix=$tmp/prefix

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "cmake --install into $prefix failed"; }

# Programs, data, desktop integration.
for program in vostal vostal-goods-check; do
    [ -f "$prefix/$bindir/$program" ] && [ -x "$prefix/$bindir/$program" ] ||
        fail "$bindir/$program is not installed as an executable"
done
[ -s "$prefix/$gamedata/Goods.txt" ] || fail "$gamedata/Goods.txt is not installed"
for sound in "$source_dir"/data/Media/*.wav; do
    name=$(basename "$sound")
    cmp -s "$sound" "$prefix/$gamedata/Media/$name" || fail "$gamedata/Media/$name is missing or differs"
done
[ -f "$prefix/$share/applications/vostal.desktop" ] ||
    fail "$share/applications/vostal.desktop is missing (the desktop file ID main() announces)"
[ -f "$prefix/$share/metainfo/$appstream_id.metainfo.xml" ] ||
    fail "$share/metainfo/$appstream_id.metainfo.xml is missing"

# Each icon must be a PNG of the size its folder claims: read the IHDR chunk.
for size in 32 64 128 256; do
    icon=$prefix/$share/icons/hicolor/${size}x${size}/apps/vostal.png
    [ -f "$icon" ] || fail "icon ${size}x${size} is not installed"
    # shellcheck disable=SC2046
    set -- $(od -An -tu1 -N24 "$icon")
    [ $# -eq 24 ] || fail "$icon is too short for a PNG"
    [ "$1 $2 $3 $4 $5 $6 $7 $8" = "137 80 78 71 13 10 26 10" ] || fail "$icon is not a PNG"
    [ "${13} ${14} ${15} ${16}" = "73 72 68 82" ] || fail "$icon has no IHDR chunk first"
    width=$(((${17} << 24) | (${18} << 16) | (${19} << 8) | ${20}))
    height=$(((${21} << 24) | (${22} << 16) | (${23} << 8) | ${24}))
    [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] ||
        fail "icon in ${size}x${size}/ is ${width}x${height}"
done

# The installed tree as software centres see it: metainfo named by its ID, launchable present.
if command -v appstreamcli >/dev/null; then
    appstreamcli validate-tree --no-net "$prefix" >"$tmp/tree.log" 2>&1 ||
        { cat "$tmp/tree.log" >&2; fail "appstreamcli validate-tree rejects the installed tree"; }
fi

# The installed checker reads the installed catalogue.
checked=$("$prefix/$bindir/vostal-goods-check" "$prefix/$gamedata/Goods.txt" 2>&1) ||
    fail "vostal-goods-check rejects the installed catalogue: $checked"
[ "$checked" = "OK: 728 fields" ] || fail "vostal-goods-check said '$checked', expected 'OK: 728 fields'"

# Runs the installed game headless until a window shows. Its modal box would
# block forever, so windows are recognised from Qt's accessibility log.
# Prints "main", "box" or "exit <code>", and leaves the log in $tmp/game.log.
run_game() {
    mkdir -p "$tmp/home" "$tmp/run"
    chmod 700 "$tmp/run"
    (cd "$tmp" && HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/home/.config \
        XDG_CACHE_HOME=$tmp/home/.cache XDG_DATA_HOME=$tmp/home/.local/share \
        QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=qt.accessibility.cache.debug=true \
        exec timeout 60 "$prefix/$bindir/vostal") >"$tmp/game.log" 2>&1 &
    game_pid=$!
    outcome=
    tries=0
    while [ -z "$outcome" ]; do
        if grep -q 'name = "frmComp"' "$tmp/game.log"; then
            # Shown; it must also keep running rather than fall over at once.
            sleep 1
            kill -0 "$game_pid" 2>/dev/null && outcome=main
        elif grep -q 'qt_msgbox_label' "$tmp/game.log"; then
            outcome=box
        fi
        if [ -z "$outcome" ] && ! kill -0 "$game_pid" 2>/dev/null; then
            code=0
            wait "$game_pid" || code=$?
            game_pid=
            echo "exit $code"
            return
        fi
        tries=$((tries + 1))
        [ "$tries" -le 300 ] || { outcome="timeout"; break; }
        [ -n "$outcome" ] || sleep 0.2
    done
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
    echo "$outcome"
}

outcome=$(run_game)
if [ "$outcome" != main ]; then
    cat "$tmp/game.log" >&2
    fail "the installed game did not show its main window (outcome: $outcome); did it find $prefix/$gamedata?"
fi

# Without the catalogue it must name the installed path, not the binary's folder.
rm "$prefix/$gamedata/Goods.txt"
outcome=$(run_game)
expected=$prefix/$gamedata/Goods.txt
if [ "$outcome" != box ] || ! grep -qF "$expected" "$tmp/game.log"; then
    cat "$tmp/game.log" >&2
    fail "without Goods.txt the installed game should show a box naming $expected (outcome: $outcome)"
fi

echo "OK: installed layout, icons, checker and game start in $prefix"
