#!/bin/sh
# The release notes agree with the project's version: the changelog reads as a
# Debian changelog whose latest entry is VERSION, and the metainfo's latest
# release is VERSION; every release of the metainfo has a description.
#
#   check-release-notes.sh VERSION CHANGELOG METAINFO
set -eu
[ $# -eq 3 ] || { echo "usage: $0 VERSION CHANGELOG METAINFO" >&2; exit 2; }
version=$1 changelog=$2 metainfo=$3
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# dpkg-parsechangelog only warns about a malformed entry, so its warnings fail too.
parsed=$(dpkg-parsechangelog -l "$changelog" -S Version 2>&1) || fail "$changelog does not parse: $parsed"
[ "$parsed" = "$version" ] || fail "$changelog: latest entry is '$parsed', the project is $version"

latest=$(sed -n 's/.*<release [^>]*version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$latest" = "$version" ] || fail "$metainfo: latest release is '$latest', the project is $version"

# Each <release> element must hold a <description> before it closes.
awk '
    /<release[ >]/ { if ($0 ~ /\/>/) { bad = bad " " NR; next } open = NR; described = 0 }
    open && /<description>/ { described = 1 }
    open && /<\/release>/ { if (!described) bad = bad " " open; open = 0 }
    END { if (bad != "") { print "releases without a description at line(s)" bad; exit 1 } }
' "$metainfo" >&2 || fail "$metainfo: a release has no description"
echo "OK: release notes of $version"
