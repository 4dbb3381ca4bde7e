#!/usr/bin/env bash
# goods-check --lint on the shipped catalogue and on a copy broken in each box.
#   goods_lint.sh CHECKER CATALOGUE
set -euo pipefail
checker=$1
catalogue=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# No display and no platform chosen: the checker must pick one that needs none.
env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$checker" --lint "$catalogue" >"$tmp/out" \
  || fail "the shipped catalogue does not pass the lint: $(cat "$tmp/out")"
printf '%s\n' 'OK: 728 fields' 'OK: 145 descriptions fit their boxes, 145 prices within $1000' \
  | diff - "$tmp/out" || fail "the shipped catalogue's lint output differs"

# One fault in each box and one price above the starting money, by the shipped
# layout's lines: 26 is motherboard 1, 43 the SCSI controller, 54 processor 10,
# 157 hard disk 11.
board='"Плата","Чипсет","Память","Третья строка описания этой платы так длинна, что займёт в окне не меньше четырёх строк, а вместе с первыми двумя шесть"'
awk -v board="$board" '
  NR == 26 { $0 = board ",50,0" }
  NR == 43 { $0 = "\"SCSI\",\"Mylex AcceleRAID\",\"Описание контроллера, которое не помещается в одну строку\",350" }
  NR == 54 { $0 = "\"Процессор\",\"Socket A, 1.4 ГГц, кэш L2 256 КБ, шина 266 МГц, SSE, 3DNow! Professional\",95,0.1,1" }
  NR == 157 { $0 = "\"Диск\",\"SATA\",1001,0.3,10" }
  { print }' "$catalogue" >"$tmp/Goods.txt"
if "$checker" --lint "$tmp/Goods.txt" >"$tmp/out"; then fail "the broken copy passed the lint"; fi
grep -v '^OK: 728 fields$' "$tmp/out" | sed -E 's/takes [0-9]+ lines/takes N lines/; s/is [0-9]+ x [0-9]+ px/is N x N px/; s/is [0-9]+ px wide/is N px wide/' >"$tmp/findings"
cat >"$tmp/expected" <<'END'
motherboard 1 "Плата": description takes N lines, Text2 shows 5
scsi 0 "SCSI": the label with its description is N x N px, Label4(1) shows 225 x 37
processor 10 "Процессор": description is N px wide, Text1 shows 345 px
harddisk 11 "Диск": price $1001 is above the starting money $1000
4 findings
END
diff "$tmp/expected" "$tmp/findings" || fail "the lint did not report exactly the four faults"
echo "goods-check --lint: all checks passed"
