#!/bin/sh
# Installs the build into a scratch prefix and checks what a player would get:
# the layout, the manual pages, the icons' sizes, no search path in
# the programs, the checker on the installed catalogue, and the installed game
# starting with its data (and naming the installed path without it).
#
#   check-install.sh CMAKE BUILD_DIR BINDIR GAME_DATADIR DATAROOTDIR APPSTREAM_ID MANDIR SOUND_MODULE
#
# SOUND_MODULE: the sound module's path in the prefix.
#
# Everything happens in a fresh temporary folder, removed at the end; no root needed.
set -eu

if [ $# -ne 8 ]; then
    echo "usage: $0 CMAKE BUILD_DIR BINDIR GAME_DATADIR DATAROOTDIR APPSTREAM_ID MANDIR SOUND_MODULE" >&2
    exit 2
fi
cmake=$1 build=$2 bindir=$3 gamedata=$4 share=$5 appstream_id=$6 mandir=$7 sound_module=$8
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
# The game opens it at its first sound; only it talks to the sound server.
[ -f "$prefix/$sound_module" ] || fail "$sound_module is not installed"
readelf -dW "$prefix/$sound_module" | grep -q 'NEEDED.*libpulse-simple' ||
    fail "$sound_module does not link libpulse-simple"
! readelf -dW "$prefix/$bindir/vostal" | grep -q 'NEEDED.*libpulse' ||
    fail "$bindir/vostal links libpulse itself: it would map it at every start"
# The game itself, which the program opens once it holds the quit signals: the
# program links no Qt, or a signal while Qt loads would kill it.
[ -f "$prefix/$(dirname "$sound_module")/libvostal-game.so" ] ||
    fail "$(dirname "$sound_module")/libvostal-game.so is not installed"
! readelf -dW "$prefix/$bindir/vostal" | grep -q 'NEEDED.*libQt' ||
    fail "$bindir/vostal links Qt itself: a signal while Qt loads would kill it"
for sound in "$source_dir"/data/Media/*.wav; do
    name=$(basename "$sound")
    cmp -s "$sound" "$prefix/$gamedata/Media/$name" || fail "$gamedata/Media/$name is missing or differs"
done
[ -f "$prefix/$share/applications/vostal.desktop" ] ||
    fail "$share/applications/vostal.desktop is missing (the desktop file ID main() announces)"
[ -f "$prefix/$share/mime/packages/vostal.xml" ] ||
    fail "$share/mime/packages/vostal.xml is missing (the saved games' MIME type the desktop entry opens)"
[ -f "$prefix/$share/metainfo/$appstream_id.metainfo.xml" ] ||
    fail "$share/metainfo/$appstream_id.metainfo.xml is missing"

# A manual page for each program, compressed as Debian wants it (the Debian package
# adds the copyright file and the changelogs).
for file in "$mandir/man6/vostal.6.gz" "$mandir/man6/vostal-goods-check.6.gz"; do
    gzip -t "$prefix/$file" 2>/dev/null || fail "$file is missing or not gzip-compressed"
done

# Neither program searches any folder for libraries: all of them are the system's.
sh "$source_dir/packaging/check-elf.sh" no-runpath "$prefix" >"$tmp/elf.log" 2>&1 ||
    { cat "$tmp/elf.log" >&2; fail "an installed program has an RPATH or RUNPATH"; }

# The game's icon, and the saved games' icon named after their MIME type: each must
# be a PNG of the size its folder claims (read from the IHDR chunk).
for name in apps/vostal mimetypes/application-x-vostal-saved-game; do
    for size in 16 22 24 32 48 64 128 256; do
        icon=$prefix/$share/icons/hicolor/${size}x${size}/$name.png
        [ -f "$icon" ] || fail "icon ${size}x${size}/$name.png is not installed"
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
done

for name in apps/vostal mimetypes/application-x-vostal-saved-game; do
    svg=$prefix/$share/icons/hicolor/scalable/$name.svg
    [ -f "$svg" ] || fail "the scalable icon $name.svg is not installed"
    grep -q '<svg[^>]*viewBox="0 0 32 32"' "$svg" || fail "$svg is not an SVG drawn on the icon's 32-unit grid"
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
usage=$("$prefix/$bindir/vostal-goods-check" --help | head -n 1) || fail "vostal-goods-check --help failed"
[ "$usage" = "usage: vostal-goods-check [--dump] [--lint] FILE" ] || fail "vostal-goods-check --help said '$usage'"

# Runs the installed game headless until a window shows, then ends it. Its modal
# box would block forever, so windows are recognised from Qt's accessibility log,
# read line by line as the game writes it; the game is then stopped and waited for.
# Prints "main", "box" or "exit <code>", and leaves the log in $tmp/game.log.
# Arguments go to the game; with wait_for=box the main window is passed over,
# for a box that follows it.
wait_for=
run_game() {
    mkdir -p "$tmp/home" "$tmp/run"
    chmod 700 "$tmp/run"
    rm -f "$tmp/game.fifo" "$tmp/game.log"
    mkfifo "$tmp/game.fifo"
    # timeout only guards against a hang; it passes our TERM on to the game.
    (cd "$tmp" && HOME=$tmp/home XDG_RUNTIME_DIR=$tmp/run XDG_CONFIG_HOME=$tmp/home/.config \
        XDG_CACHE_HOME=$tmp/home/.cache XDG_DATA_HOME=$tmp/home/.local/share \
        QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES=qt.accessibility.cache.debug=true \
        exec timeout 60 "$prefix/$bindir/vostal" "$@") >"$tmp/game.fifo" 2>&1 &
    game_pid=$!
    seen=
    # Reads to the end, so the game never writes into a closed pipe.
    while IFS= read -r line; do
        printf '%s\n' "$line" >>"$tmp/game.log"
        [ -z "$seen" ] || continue
        case $line in
        *'name = "frmComp"'*) [ "$wait_for" != box ] || continue; seen=main ;;
        *qt_msgbox_label*) seen=box ;;
        *) continue ;;
        esac
        kill "$game_pid" 2>/dev/null || true
    done <"$tmp/game.fifo"
    code=0
    wait "$game_pid" || code=$?
    game_pid=
    # The game was still running when its window showed: it ends on our TERM as
    # by its close box (0), or, with a box of a start-up that failed, with that
    # failure's status (1); never killed by it (143).
    if [ -n "$seen" ] && { [ "$code" -eq 0 ] || { [ "$seen" = box ] && [ "$code" -eq 1 ]; }; }; then
        echo "$seen"
    else
        echo "exit $code"
    fi
}

outcome=$(run_game)
if [ "$outcome" != main ]; then
    cat "$tmp/game.log" >&2
    fail "the installed game did not show its main window (outcome: $outcome); did it find $prefix/$gamedata?"
fi

# A saved game it refuses, named on the command line: the message names the file.
printf 'not a saved game\n' >"$tmp/refused.vostal"
wait_for=box
outcome=$(run_game "$tmp/refused.vostal")
wait_for=
if [ "$outcome" != box ] || ! grep -qF "$tmp/refused.vostal" "$tmp/game.log"; then
    cat "$tmp/game.log" >&2
    fail "vostal FILE with a file it refuses should show a box naming it (outcome: $outcome)"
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
