#!/usr/bin/env bash
# goods-check --lint on the shipped catalogue, with no display: the lint measures
# text, which needs fonts but no screen. Broken copies are in test_goods_check.
#   goods_lint.sh CHECKER CATALOGUE
set -euo pipefail
checker=$1
catalogue=$2
. "$(dirname "$0")/../support/script_start.sh"

# No display and no platform chosen: the checker must pick one that needs none.
env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$checker" --lint "$catalogue" >"$tmp/out" \
  || fail "the shipped catalogue does not pass the lint: $(cat "$tmp/out")"
printf '%s\n' 'OK: 728 fields' 'OK: 144 names and 145 descriptions fit their boxes, 145 prices within $1000' \
  | diff - "$tmp/out" || fail "the shipped catalogue's lint output differs"
echo "goods-check --lint: all checks passed"
