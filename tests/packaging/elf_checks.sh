#!/bin/sh
# check-elf.sh must see each fault it is there for: small programs built with and
# without the hardening flags, and with search paths that reach the current folder.
#   elf_checks.sh CXX CHECK_ELF
set -eu
[ $# -eq 2 ] || { echo "usage: $0 CXX CHECK_ELF" >&2; exit 2; }
cxx=$1 check=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# snprintf into a local array with a length known only at run time: a stack-protected
# frame and a call FORTIFY guards.
cat >"$tmp/prog.cpp" <<'CPP'
#include <cstdio>
int main(int argc, char** argv)
{
    char text[16];
    std::snprintf(text, static_cast<unsigned>(argc) * 8, "%s", argc > 1 ? argv[1] : "");
    return text[0];
}
CPP
hardening='-O2 -fstack-protector-strong -D_FORTIFY_SOURCE=2 -fPIE -pie -Wl,-z,relro -Wl,-z,now'
build() { # NAME FLAGS...
    name=$1
    shift
    mkdir -p "$tmp/$name"
    # shellcheck disable=SC2068
    "$cxx" $@ -o "$tmp/$name/prog" "$tmp/prog.cpp"
}
build hardened $hardening
build bare -O2 -fno-stack-protector -U_FORTIFY_SOURCE -fno-PIE -no-pie -Wl,-z,norelro -Wl,-z,lazy
build lazy -O2 -fstack-protector-strong -D_FORTIFY_SOURCE=2 -fPIE -pie -Wl,-z,relro -Wl,-z,lazy
build empty-entry $hardening -Wl,-rpath,/usr/lib: -Wl,--enable-new-dtags
build dot $hardening -Wl,-rpath,. -Wl,--enable-new-dtags
build relative $hardening -Wl,-rpath,lib -Wl,--disable-new-dtags
build missing $hardening '-Wl,-rpath,$ORIGIN/../lib' -Wl,--enable-new-dtags
build system $hardening -Wl,-rpath,/usr/lib -Wl,--enable-new-dtags

# expect MODE TARGET EXIT_CODE MESSAGE: exit code and a part of the output expected.
expect() {
    mode=$1 target=$2 want=$3 message=$4
    code=0
    sh "$check" "$mode" "$tmp/$target" >"$tmp/out" 2>&1 || code=$?
    if [ "$code" -ne "$want" ] || ! grep -qF -- "$message" "$tmp/out"; then
        echo "FAIL: $mode $target: exit $code, expected $want with '$message'; said:" >&2
        cat "$tmp/out" >&2
        failures=$((failures + 1))
    fi
}

expect hardened hardened/prog 0 "OK: hardened"
expect hardened bare/prog 1 "is not a position-independent executable"
expect hardened bare/prog 1 "has no RELRO"
expect hardened bare/prog 1 "has no stack protector"
expect hardened bare/prog 1 "no FORTIFY"
expect hardened lazy/prog 1 "is not linked with BIND_NOW"
expect runpath hardened 0 "OK: runpath"
expect runpath system 0 "OK: runpath"
expect runpath empty-entry 1 "has an empty RUNPATH entry (the current folder)"
expect runpath dot 1 "has a relative RUNPATH entry '.'"
expect runpath relative 1 "has a relative RPATH entry 'lib'"
expect runpath missing 1 "has RUNPATH '\$ORIGIN/../lib', a folder that does not exist"
expect no-runpath hardened 0 "OK: no-runpath"
expect no-runpath system 1 "has RUNPATH '/usr/lib'"

[ "$failures" -eq 0 ] || exit 1
echo "OK: check-elf.sh sees every fault"
