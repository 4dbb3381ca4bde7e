#!/bin/sh
# The asset maker still makes the shipped pictures and sounds: it runs into a
# scratch folder, and every file it makes must equal the checked-in one byte for
# byte, with none missing on either side.
#   make_assets.sh PYTHON3 SOURCE_DIR
set -eu
python=$1
source=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$python" "$source/tools/make-assets.py" --out "$out"
status=0
for folder in pictures icons Media; do
  diff -r -q "$out/$folder" "$source/data/$folder" || status=1
done
if [ "$status" -ne 0 ]; then
  echo "The shipped assets differ from what tools/make-assets.py makes: run it, or mend it." >&2
  exit 1
fi
echo "OK: $(find "$out" -type f | wc -l) files made as shipped"
