#!/bin/sh
# The wrapper that makes CTest report a Qt Test program's skips as skipped: a program
# that passes having skipped a function gives 77 and the reason on a "SKIPPED:" line;
# one that fails, skips or not, keeps its failure; one that skipped nothing passes.
#   skip_reporting.sh SKIPPED_AS_SKIPPED_SH
set -u
[ $# -eq 1 ] || { echo "usage: $0 SKIPPED_AS_SKIPPED_SH" >&2; exit 2; }
wrapper=$1
failures=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A stand-in for a Qt Test program: prints its lines, exits with the status given.
cat >"$tmp/program" <<'PROGRAM'
#!/bin/sh
status=$1
shift
printf '%s\n' "$@"
exit "$status"
PROGRAM
chmod +x "$tmp/program"

# case NAME WANT_STATUS WANT_SKIPPED_LINES PROGRAM_STATUS PROGRAM_LINES...
case_of() {
    name=$1 want_status=$2 want_skipped=$3
    shift 3
    status=0
    sh "$wrapper" "$tmp/program" "$@" >"$tmp/out" 2>&1 || status=$?
    skipped=$(grep '^SKIPPED: ' "$tmp/out" || true)
    if [ "$status" != "$want_status" ] || [ "$skipped" != "$want_skipped" ]; then
        echo "FAIL: $name: status $status, skipped lines '$skipped'; expected $want_status and '$want_skipped'" >&2
        failures=$((failures + 1))
    fi
}
case_of "all passed" 0 "" 0 "PASS   : T::a()" "Totals: 1 passed, 0 failed, 0 skipped"
case_of "no server" 77 "SKIPPED: T::initTestCase(): No sound server to play to: install pulseaudio" 0 \
    "SKIP   : T::initTestCase() No sound server to play to: install pulseaudio" \
    "   Loc: [t.cpp(326)]" "Totals: 0 passed, 0 failed, 1 skipped"
case_of "one of two skipped" 77 "SKIPPED: T::b(): Qt's translations are not installed" 0 \
    "PASS   : T::a()" "SKIP   : T::b() Qt's translations are not installed" "Totals: 1 passed, 0 failed, 1 skipped"
case_of "a failure beside a skip" 1 "" 1 \
    "FAIL!  : T::a() Compared values are not the same" "SKIP   : T::b() no server" "Totals: 0 passed, 1 failed, 1 skipped"
case_of "a crash" 134 "" 134 "PASS   : T::a()"
case_of "the word SKIP inside a message" 0 "" 0 "QDEBUG : T::a() SKIP   : not a skip" "PASS   : T::a()"

[ "$failures" -eq 0 ] || exit 1
echo "OK: skips are reported as skipped, failures as failures"
