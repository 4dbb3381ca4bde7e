#!/bin/sh
# Each manual page formats without a single warning from man and groff, as lintian formats
# it (UTF-8) and as a terminal in the POSIX locale gets it (plain ASCII), and has a NAME
# section that whatis can index.
#   check-manpages.sh PAGE...
set -u
[ $# -ge 1 ] || { echo "usage: $0 PAGE..." >&2; exit 2; }
failures=0
for page in "$@"; do
    for locale in C.UTF-8 C; do
        warnings=$(env -u LANGUAGE LANG="$locale" LC_ALL="$locale" MANROFFSEQ='' MANWIDTH=80 \
            man --warnings -l "$page" 2>&1 >/dev/null)
        if [ $? -ne 0 ] || [ -n "$warnings" ]; then
            echo "FAIL: $page does not format cleanly in the $locale locale: $warnings" >&2
            failures=$((failures + 1))
        fi
    done
    if ! whatis=$(lexgrog "$page" 2>&1); then
        echo "FAIL: $page has no whatis entry: $whatis" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "OK: $# manual page(s)"
