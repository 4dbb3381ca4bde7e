#!/bin/sh
# The saved games' MIME type: the shared-mime-info file builds a database without
# a warning, that database knows *.vostal and gives it the game's icon for saves,
# and the desktop entry opens that type.
#   check-mime.sh UPDATE_MIME_DATABASE MIME_XML DESKTOP_FILE
set -eu
[ $# -eq 3 ] || { echo "usage: $0 UPDATE_MIME_DATABASE MIME_XML DESKTOP_FILE" >&2; exit 2; }
update=$1 xml=$2 desktop=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$xml")
[ -n "$type" ] || fail "$xml names no MIME type"
mkdir -p "$tmp/mime/packages"
cp "$xml" "$tmp/mime/packages/vostal.xml"
"$update" -V "$tmp/mime" >"$tmp/update.log" 2>&1 || { cat "$tmp/update.log" >&2; fail "update-mime-database failed"; }
! grep -qi 'warning\|error' "$tmp/update.log" || { cat "$tmp/update.log" >&2; fail "update-mime-database warned"; }
grep -q "^$type:\*\.vostal\$" "$tmp/mime/globs" || fail "the database does not map *.vostal to $type"
icon=$(echo "$type" | tr / -)
grep -qx "$type:$icon" "$tmp/mime/icons" || fail "the database gives $type no icon of its own ($icon)"
grep -qx "MimeType=$type;" "$desktop" || fail "$desktop does not open $type"
grep -qx 'Exec=vostal %f' "$desktop" || fail "$desktop does not pass the file to the game"
echo "OK: $type for *.vostal, with icon $icon, opened by the desktop entry"
