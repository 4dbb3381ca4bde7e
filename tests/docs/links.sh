#!/bin/sh
# The documents point only inside the repository: every relative link of a Markdown file
# names a file or folder of the tree, and no file sends the reader to a folder beside it.
#   links.sh SOURCE_DIR
set -eu
[ $# -eq 1 ] || { echo "usage: $0 SOURCE_DIR" >&2; exit 2; }
cd "$1"
failures=0
for doc in *.md; do
    # [text](target): keep relative targets, drop any #anchor.
    for target in $(grep -o '\]([^)]*)' "$doc" | sed 's/^](//; s/)$//; s/#.*//' |
        grep -v -e '^[a-z][a-z]*:' -e '^$' || true); do
        if [ ! -e "$target" ]; then
            echo "FAIL: $doc links to '$target', which is not in the tree" >&2
            failures=$((failures + 1))
        fi
    done
done
if outside=$(git grep -n -e '\.\./shared' -- . ':!tests/docs/links.sh' 2>/dev/null) && [ -n "$outside" ]; then
    echo "FAIL: these lines point outside the repository:" >&2
    echo "$outside" >&2
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "OK: the documents' links stay in the tree"
