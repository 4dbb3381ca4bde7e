#!/bin/sh
# Runs a test program where a screen reader could listen: on an X server of its
# own, with a session bus of its own and the AT-SPI bus on it. There Qt's
# accessibility bridge is active, so the events the program sends for a screen
# reader are really sent (under the offscreen platform Qt drops them unsent).
#   screen_reader_session.sh PROGRAM [ARGUMENTS...]
set -eu
tmp=$(mktemp -d)
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Xvfb picks a free display and writes its number once it takes clients; the
# read waits for that line (or for Xvfb's end, which closes the pipe).
mkfifo "$tmp/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
display=$(head -n 1 "$tmp/display")
if [ -z "$display" ]; then
  echo "screen_reader_session: Xvfb did not start:" >&2
  cat "$tmp/xvfb.log" >&2
  exit 1
fi

# Asking the session bus for the AT-SPI bus starts its launcher and returns once
# it runs; the bridge looks for it when the program starts.
DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  dbus-run-session -- sh -c '
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null &&
      exec "$@"' sh "$@"
