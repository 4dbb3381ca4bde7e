#!/bin/sh
# The release notes agree with the project's version: the changelog reads as a
# Debian changelog whose latest entry is VERSION, the metainfo's latest release
# is VERSION, and the Debian package's latest entry is a revision of VERSION
# (VERSION-N); every release of the metainfo has a description; the upstream
# tarball that debian/README.source makes is VERSION's.
#
#   check-release-notes.sh VERSION CHANGELOG METAINFO DEBIAN_CHANGELOG README_SOURCE
set -eu
[ $# -eq 5 ] || { echo "usage: $0 VERSION CHANGELOG METAINFO DEBIAN_CHANGELOG README_SOURCE" >&2; exit 2; }
version=$1 changelog=$2 metainfo=$3 debian_changelog=$4 readme_source=$5
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# dpkg-parsechangelog only warns about a malformed entry, so its warnings fail too.
parsed=$(dpkg-parsechangelog -l "$changelog" -S Version 2>&1) || fail "$changelog does not parse: $parsed"
[ "$parsed" = "$version" ] || fail "$changelog: latest entry is '$parsed', the project is $version"

packaged=$(dpkg-parsechangelog -l "$debian_changelog" -S Version 2>&1) ||
    fail "$debian_changelog does not parse: $packaged"
case $packaged in
"$version"-[0-9]*) ;;
*) fail "$debian_changelog: latest entry is '$packaged', the project is $version (expected $version-N)" ;;
esac

latest=$(sed -n 's/.*<release [^>]*version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
[ "$latest" = "$version" ] || fail "$metainfo: latest release is '$latest', the project is $version"

# Each <release> element must hold a <description> before it closes.
awk '
    /<release[ >]/ { if ($0 ~ /\/>/) { bad = bad " " NR; next } open = NR; described = 0 }
    open && /<description>/ { described = 1 }
    open && /<\/release>/ { if (!described) bad = bad " " open; open = 0 }
    END { if (bad != "") { print "releases without a description at line(s)" bad; exit 1 } }
' "$metainfo" >&2 || fail "$metainfo: a release has no description"
tarball=$(sed -n 's/^ *git archive --prefix=\([^ ]*\) -o \([^ ]*\) .*/\1 \2/p' "$readme_source")
[ "$tarball" = "vostal-$version/ ../vostal_$version.orig.tar.gz" ] ||
    fail "$readme_source: the upstream tarball it makes is '$tarball', the project is $version"
echo "OK: release notes of $version"
