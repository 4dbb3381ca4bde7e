#!/usr/bin/env bash
# The catalogue checker on the shipped catalogue and on a broken copy of it.
#   goods_check.sh CHECKER CATALOGUE
set -euo pipefail
checker=$1
catalogue=$2
. "$(dirname "$0")/../support/script_start.sh"

"$checker" --dump "$catalogue" >"$tmp/dump" || fail "the shipped catalogue does not read"
[ "$(tail -n 1 "$tmp/dump")" = "OK: 728 fields" ] || fail "last line is not 'OK: 728 fields'"
head -n -1 "$tmp/dump" | cut -f1 | uniq -c | awk '{print $2, $1}' >"$tmp/sections"
printf '%s\n' "month 12" "monitor 13" "motherboard 17" "scsi 1" "processor 77" "memory 25" "harddisk 12" \
  | diff - "$tmp/sections" || fail "entry lines per section differ"
head -n -1 "$tmp/dump" | awk -F'\t' 'NF != 9 { exit 1 }' || fail "an entry line has not 9 columns"
grep -q $'^scsi\t0\t[^\t]*\tMylex AcceleRAID\t' "$tmp/dump" || fail "the SCSI line is wrong"

"$checker" "$catalogue" >"$tmp/plain"
[ "$(cat "$tmp/plain")" = "OK: 728 fields" ] || fail "without --dump only the OK line is printed"

# Monitor 9's year (line 22 of the shipped layout) made 256.
awk -F',' 'NR == 22 { $NF = "256" } { print }' OFS=',' "$catalogue" >"$tmp/Goods.txt"
if "$checker" "$tmp/Goods.txt" >"$tmp/out" 2>"$tmp/err"; then fail "a year of 256 was accepted"; fi
[ ! -s "$tmp/out" ] || fail "a failure printed to standard output"
grep -q "год монитора № 9" "$tmp/err" || fail "the message does not name the field: $(cat "$tmp/err")"
grep -q "$tmp/Goods.txt" "$tmp/err" || fail "the message does not name the file"

"$checker" "$tmp/none.txt" 2>"$tmp/err" && fail "a missing file was accepted"
grep -q "Не найден файл" "$tmp/err" || fail "no not-found message"

# Help on standard output naming the program as started; a wrong option is a usage error.
"$checker" --help >"$tmp/out" 2>"$tmp/err" || fail "--help did not exit 0"
[ "$(head -n 1 "$tmp/out")" = "usage: goods-check [--dump] [--lint] FILE" ] ||
  fail "--help printed '$(head -n 1 "$tmp/out")'"
[ ! -s "$tmp/err" ] || fail "--help wrote to standard error"
code=0
"$checker" --bogus "$catalogue" >"$tmp/out" 2>"$tmp/err" || code=$?
[ "$code" -eq 2 ] && [ ! -s "$tmp/out" ] && grep -q '^usage: ' "$tmp/err" ||
  fail "an unknown option gave exit $code and no usage on standard error"

echo "goods-check: all checks passed"
