# Sourced by the test scripts: a temporary folder of their own, removed when
# they end, and fail, which says what failed and ends the script.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
