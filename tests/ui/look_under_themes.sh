#!/bin/sh
# The game's look under the desktops' platform themes: test_look_under_themes runs
# once with none (the reference) and once under each theme installed, each theme
# set up with a font and colours far from the game's, and compares every window
# with the reference.
#
# usage: look_under_themes.sh TEST_BINARY QT_PLUGINS_DIR WORK_DIR
# Exits 77 (skipped) when no platform theme is installed.

set -u
test_binary=$1
themes_dir=$2/platformthemes
work=$3

rm -rf "$work"
mkdir -p "$work/config/qt6ct" "$work/config/gtk-3.0"

# qt6ct: a large bold serif and a dark palette.
colours=/usr/share/qt6ct/colors/darker.conf
cat > "$work/config/qt6ct/qt6ct.conf" <<CONF
[Appearance]
custom_palette=true
color_scheme_path=$colours
icon_theme=hicolor
standard_dialogs=default
style=Fusion

[Fonts]
fixed="DejaVu Sans Mono,13,-1,5,700,0,0,0,0,0,0,0,0,0,0,1"
general="DejaVu Serif,13,-1,5,700,0,0,0,0,0,0,0,0,0,0,1"
CONF
# GTK: the same font, the dark variant of its theme.
cat > "$work/config/gtk-3.0/settings.ini" <<CONF
[Settings]
gtk-font-name=DejaVu Serif Bold 13
gtk-application-prefer-dark-theme=true
CONF

export XDG_CONFIG_HOME="$work/config"
# Under AddressSanitizer, what GTK, qt6ct and, on xcb, libdbus keep until exit is
# theirs, not the game's: the runs under a theme and on xcb leave leaks unreported.
theme_asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export VOSTAL_LOOK_DIR
failed=0
ran=0

run() { # platform run-name [platform theme]
    VOSTAL_LOOK_DIR="$work/$1"
    if [ $# -ge 3 ]; then
        echo "== $3 on $1"
        ASAN_OPTIONS=$theme_asan QT_QPA_PLATFORM=$1 QT_QPA_PLATFORMTHEME=$3 VOSTAL_LOOK_RUN=$2 "$test_binary" || failed=1
        ran=1
    else
        echo "== no platform theme on $1 (the reference)"
        env -u QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM=$1 VOSTAL_LOOK_RUN=$2 "$test_binary" || failed=1
    fi
}

if [ -f "$themes_dir/libqt6ct.so" ]; then
    run offscreen reference
    run offscreen qt6ct qt6ct
else
    echo "SKIPPED: qt6ct is not installed: the look under it is not checked"
fi

# The GTK theme needs a display; it gets one of its own.
if [ -f "$themes_dir/libqgtk3.so" ] && command -v xvfb-run >/dev/null 2>&1; then
    export work test_binary theme_asan
    xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
        VOSTAL_LOOK_DIR="$work/xcb"
        export VOSTAL_LOOK_DIR
        echo "== no platform theme on xcb (the reference)"
        env -u QT_QPA_PLATFORMTHEME ASAN_OPTIONS=$theme_asan QT_QPA_PLATFORM=xcb VOSTAL_LOOK_RUN=reference \
            "$test_binary" || exit 1
        echo "== gtk3 on xcb"
        ASAN_OPTIONS=$theme_asan QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 VOSTAL_LOOK_RUN=gtk3 "$test_binary" || exit 1
    ' || failed=1
    ran=1
else
    echo "SKIPPED: the GTK platform theme or xvfb-run is not installed: the look under GTK is not checked"
fi

[ $ran = 1 ] || exit 77
exit $failed
