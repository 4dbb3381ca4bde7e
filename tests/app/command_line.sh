#!/bin/sh
# vostal's options answered with no display at all: help and version on standard
# output with exit 0; any other option is a usage error on standard error, naming it
# and pointing to --help, exit 2; a start with no display, with or without a saved game to open, says so in one
# line, exit 1.
#   command_line.sh VOSTAL VERSION
set -eu
[ $# -eq 2 ] || { echo "usage: $0 VOSTAL VERSION" >&2; exit 2; }
vostal=$1 version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
usage='Usage: vostal [-h | --help | -v | --version | FILE]'
try="Try 'vostal --help' for more information."
failures=0

# check EXPECTED_CODE EXPECTED_STDOUT_LINE1 EXPECTED_STDERR_LINE1 EXPECTED_STDERR_LINE2 ARG...
check() {
    want_code=$1 want_out=$2 want_err=$3 want_err2=$4
    shift 4
    code=0
    # No display, no platform: were QApplication created, it would abort.
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 30 "$vostal" "$@" \
        >"$tmp/out" 2>"$tmp/err" </dev/null || code=$?
    out=$(head -n 1 "$tmp/out") err=$(head -n 1 "$tmp/err") err2=$(sed -n 2p "$tmp/err")
    if [ "$code" != "$want_code" ] || [ "$out" != "$want_out" ] || [ "$err" != "$want_err" ] ||
        [ "$err2" != "$want_err2" ]; then
        echo "FAIL: vostal $*: exit $code, stdout '$out', stderr '$err' / '$err2';" \
            "expected exit $want_code, stdout '$want_out', stderr '$want_err' / '$want_err2'" >&2
        failures=$((failures + 1))
    fi
}

check 0 "$usage" "" "" --help
check 0 "$usage" "" "" -h
check 0 "vostal $version" "" "" --version
check 0 "vostal $version" "" "" -v
check 2 "" "vostal: unknown option '--nope'" "$try" --nope
check 2 "" "vostal: unknown option '-x'" "$try" -x
check 2 "" "vostal: too many arguments" "$try" --help --version
check 2 "" "vostal: unexpected argument ''" "$try" ""
nodisplay="vostal: the game needs a graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
check 1 "" "$nodisplay" ""
check 1 "" "$nodisplay" "" evening.vostal
check 1 "" "$nodisplay" "" -- -x.vostal
check 2 "" "vostal: unknown option '--'" "$try" --

[ "$failures" -eq 0 ] || exit 1
echo "OK: vostal's options with no display"
