#!/bin/sh
# Checks programs with readelf (binutils):
#   check-elf.sh hardened FILE...   PIE, full RELRO (GNU_RELRO and BIND_NOW), stack
#                                   protector and FORTIFY, as Debian builds them
#   check-elf.sh runpath DIR...     no program or library under DIR searches the
#                                   current folder: no empty or relative RPATH/RUNPATH
#                                   entry, nor one naming a folder that does not exist
#   check-elf.sh no-runpath DIR...  no program or library under DIR has an RPATH or
#                                   RUNPATH at all
set -u
[ $# -ge 2 ] || { echo "usage: $0 hardened FILE... | runpath DIR... | no-runpath DIR..." >&2; exit 2; }
mode=$1
shift
faults=0
fault() {
    echo "FAIL: $*" >&2
    faults=$((faults + 1))
}

# Functions glibc fortifies, as lintian lists them (memcpy and the like are left to
# the compiler). Calling some of them and none of their __*_chk forms means no FORTIFY;
# a program that calls none shows nothing either way.
fortifiable=$(printf '%s' \
    'asprintf|confstr|dprintf|fdelt|fgets|fgets_unlocked|fgetws|fgetws_unlocked|fprintf|' \
    'fread|fread_unlocked|fwprintf|getcwd|getdomainname|getgroups|gethostname|getlogin_r|gets|getwd|' \
    'longjmp|mbsnrtowcs|mbsrtowcs|mbstowcs|mempcpy|obstack_printf|obstack_vprintf|poll|ppoll|pread64|' \
    'pread|printf|ptsname_r|read|readlink|readlinkat|realpath|recv|recvfrom|snprintf|sprintf|stpcpy|' \
    'stpncpy|strcat|strcpy|strncat|strncpy|swprintf|syslog|ttyname_r|vasprintf|vdprintf|vfprintf|' \
    'vfwprintf|vprintf|vsnprintf|vsprintf|vswprintf|vsyslog|vwprintf|wcpcpy|wcpncpy|wcrtomb|wcscat|' \
    'wcscpy|wcsncat|wcsncpy|wcsnrtombs|wcsrtombs|wcstombs|wctomb|wmempcpy|wprintf')

hardened() {
    file=$1
    readelf -hW "$file" | grep -q 'Type:[[:space:]]*DYN' && readelf -dW "$file" | grep -q 'FLAGS_1.*PIE' ||
        fault "$file is not a position-independent executable"
    readelf -lW "$file" | grep -q 'GNU_RELRO' || fault "$file has no RELRO"
    readelf -dW "$file" | grep -Eq '\(BIND_NOW\)|FLAGS\).*BIND_NOW|FLAGS_1\).* NOW' ||
        fault "$file is not linked with BIND_NOW (RELRO is partial)"
    imports=$(readelf --dyn-syms -W "$file" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
    echo "$imports" | grep -q '^__stack_chk_fail$' || fault "$file has no stack protector"
    if ! echo "$imports" | grep -v '^__stack_chk_fail$' | grep -q '^__.*_chk$' &&
        echo "$imports" | grep -Eq "^($fortifiable)\$"; then
        fault "$file calls unprotected libc functions and no __*_chk ones: no FORTIFY"
    fi
}

# Prints the ELF programs and libraries under a folder.
elf_files() {
    find "$1" -type f \( -perm -u+x -o -name '*.so' -o -name '*.so.*' \) -print | while IFS= read -r file; do
        [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] && echo "$file"
    done
}

# Prints "KIND<tab>PATH" for each RPATH and RUNPATH of a file.
search_paths() {
    readelf -dW "$1" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]$/\1\t\2/p'
}

runpath() {
    file=$1 forbid_all=$2
    origin=$(dirname "$file")
    tab=$(printf '\t')
    search_paths "$file" | while IFS=$tab read -r kind paths; do
        if [ "$forbid_all" = yes ]; then
            echo "$file has $kind '$paths'"
            continue
        fi
        # A trailing ':' is one more empty entry; the loop sees it from this extra ':'.
        rest=$paths:
        while [ -n "$rest" ]; do
            entry=${rest%%:*}
            rest=${rest#*:}
            case $entry in
            '') echo "$file has an empty $kind entry (the current folder): '$paths'" ;;
            '$ORIGIN'*) [ -d "$origin${entry#'$ORIGIN'}" ] || echo "$file has $kind '$entry', a folder that does not exist" ;;
            '${ORIGIN}'*) [ -d "$origin${entry#'${ORIGIN}'}" ] || echo "$file has $kind '$entry', a folder that does not exist" ;;
            /*) [ -d "$entry" ] || echo "$file has $kind '$entry', a folder that does not exist" ;;
            *) echo "$file has a relative $kind entry '$entry' (from the current folder)" ;;
            esac
        done
    done
}

case $mode in
hardened)
    for file in "$@"; do
        if [ -f "$file" ]; then hardened "$file"; else fault "$file is missing"; fi
    done
    ;;
runpath | no-runpath)
    forbid_all=no
    [ "$mode" = no-runpath ] && forbid_all=yes
    for dir in "$@"; do
        [ -d "$dir" ] || { fault "$dir is not a folder"; continue; }
        count=$(elf_files "$dir" | wc -l)
        [ "$count" -gt 0 ] || fault "$dir holds no program to check"
        problems=$(elf_files "$dir" | while IFS= read -r file; do runpath "$file" "$forbid_all"; done)
        [ -z "$problems" ] || fault "$problems"
    done
    ;;
*)
    echo "$0: unknown mode '$mode'" >&2
    exit 2
    ;;
esac
[ "$faults" -eq 0 ] || exit 1
echo "OK: $mode $*"
