#!/usr/bin/env bash
# The scripts' package rules on machines of every kind, played through the functions
# that ask dpkg and apt-get (replaced here; nothing is installed or asked for real):
# a package is installed only when apt-get's plan removes nothing, else one line says
# what it would remove; the sound tests get whichever Pulse-protocol server is there,
# PulseAudio only where none is and it removes nothing, else a line to skip with.
#   install_rules.sh COMMON_SH
set -uo pipefail
[ $# -eq 1 ] || { echo "usage: $0 COMMON_SH" >&2; exit 2; }
# shellcheck source=/dev/null
source "$1"
failures=0

# The machine: installed packages, and apt-get's simulated plan for what is asked.
INSTALLED=()
PLAN=
INSTALLS=()
package_installed() {
  local pkg
  for pkg in "${INSTALLED[@]}"; do [ "$pkg" = "$1" ] && return 0; done
  return 1
}
apt_simulate() { printf '%s\n' "$PLAN"; }
as_root() { [ "$1 $2" = "apt-get install" ] && INSTALLS+=("${*: -1}"); return 0; }
can_become_root() { return 0; }
export VOSTAL_NO_APT_UPDATE=1

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Debian 12's plan for pulseaudio on a GNOME desktop whose PipeWire has no Pulse server.
GNOME_PLAN='Remv pipewire-alsa [0.3.65-3+deb12u1]
Remv pipewire-audio [0.3.65-3+deb12u1]
Inst pulseaudio (16.1+dfsg1-2+b1 Debian:12.15/oldstable [amd64])
Conf pulseaudio (16.1+dfsg1-2+b1 Debian:12.15/oldstable [amd64])'
CLEAN_PLAN='Inst libpulsedsp (16.1+dfsg1-2+b1 Debian:12.15/oldstable [amd64])
Inst pulseaudio (16.1+dfsg1-2+b1 Debian:12.15/oldstable [amd64])
Conf pulseaudio (16.1+dfsg1-2+b1 Debian:12.15/oldstable [amd64])'

# sound CASE INSTALLED PLAN SERVER SKIP INSTALLED_NOW
sound() {
  local case=$1 server=$4 skip=$5 want_install=$6
  read -r -a INSTALLED <<<"$2"
  PLAN=$3 INSTALLS=()
  choose_sound_server >/dev/null 2>&1
  [ "${VOSTAL_TEST_SOUND_SERVER:-}" = "$server" ] ||
    fail "$case: VOSTAL_TEST_SOUND_SERVER is '${VOSTAL_TEST_SOUND_SERVER:-}', expected '$server'"
  [ "${VOSTAL_TEST_SOUND_SKIP:-}" = "$skip" ] ||
    fail "$case: VOSTAL_TEST_SOUND_SKIP is '${VOSTAL_TEST_SOUND_SKIP:-}', expected '$skip'"
  [ "${INSTALLS[*]:-}" = "$want_install" ] || fail "$case: installed '${INSTALLS[*]:-}', expected '$want_install'"
}
sound "PipeWire desktop" "pipewire pipewire-pulse pipewire-alsa wireplumber" "$GNOME_PLAN" pipewire-pulse "" ""
sound "PipeWire and PulseAudio both" "pipewire-pulse pulseaudio" "" pipewire-pulse "" ""
sound "PulseAudio desktop" "pulseaudio" "" pulseaudio "" ""
sound "PipeWire without its Pulse server" "pipewire pipewire-alsa pipewire-audio" "$GNOME_PLAN" "" \
  "No sound server for the sound tests: Not installing pulseaudio: it would remove pipewire-alsa pipewire-audio" ""
sound "fresh machine" "" "$CLEAN_PLAN" pulseaudio "" pulseaudio

# Any package, by the same rule.
INSTALLED=(cmake) PLAN='Remv libfoo1 [1.0]
Inst bar (2.0 Debian:12 [amd64])' INSTALLS=()
if install_packages "for a test" cmake bar >/dev/null; then fail "bar, removing libfoo1, was installed"; fi
[ "$INSTALL_REFUSAL" = "Not installing bar: it would remove libfoo1" ] || fail "refusal said '$INSTALL_REFUSAL'"
[ ${#INSTALLS[@]} -eq 0 ] || fail "apt-get install ran for ${INSTALLS[*]}"
INSTALLED=(cmake) PLAN='Inst bar (2.0 Debian:12 [amd64])' INSTALLS=()
install_packages "for a test" cmake bar >/dev/null || fail "bar, removing nothing, was refused: $INSTALL_REFUSAL"
[ "${INSTALLS[*]}" = bar ] || fail "installed '${INSTALLS[*]}', expected only the missing bar"
INSTALLED=(cmake bar) PLAN='Remv everything [1]' INSTALLS=()
install_packages "for a test" cmake bar >/dev/null || fail "nothing missing, yet refused"
[ ${#INSTALLS[@]} -eq 0 ] || fail "nothing missing, yet apt-get install ran"

# The check is made once for a list: a stamp in the build folder names the packages
# found, and a later run with those asks dpkg nothing; a new package is checked.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
BUILD_DIR=$tmp/build PACKAGES_STAMP=$tmp/build/.packages-checked
asked=()
package_installed() { asked+=("$1"); [ "$1" != missing ]; }
require_packages "for a test" cmake g++ >/dev/null
[ "${asked[*]}" = "cmake g++" ] || fail "the first run asked about '${asked[*]}'"
asked=()
require_packages "for a test" g++ cmake >/dev/null
[ ${#asked[@]} -eq 0 ] || fail "with the stamp, the run still asked about '${asked[*]}'"
asked=()
require_packages "for a test" cmake g++ ninja-build >/dev/null
[ "${asked[*]}" = ninja-build ] || fail "a package added to the list: asked about '${asked[*]}'"
asked=()
PLAN='Remv pipewire-alsa [1]' INSTALLS=()
(require_packages "for a test" cmake missing >/dev/null 2>"$tmp/err") && fail "a refused install did not stop the script"
[ "$(head -n 1 "$tmp/err")" = "Not installing missing: it would remove pipewire-alsa" ] ||
  fail "a refused install said '$(head -n 1 "$tmp/err")'"
grep -qx missing "$PACKAGES_STAMP" && fail "a refused package is in the stamp"

# The package build's dependencies, by the same rule.
build_dependencies_met() { return 1; }
unmet_build_dependencies() { echo "debhelper-compat (= 13) qt6-base-dev"; }
apt_simulate_build_dependencies() { printf '%s\n' "$PLAN"; }
as_root() { [ "$1 $2" = "apt-get build-dep" ] && INSTALLS+=(build-dep); return 0; }
PLAN='Remv pipewire-alsa [1]
Inst debhelper (13.11.4 Debian:12 [all])' INSTALLS=()
(install_build_dependencies >/dev/null 2>"$tmp/err") && fail "build dependencies removing a package were installed"
[ "$(cat "$tmp/err")" = "Not installing the build dependencies of debian/control: it would remove pipewire-alsa" ] ||
  fail "the refused build dependencies said '$(cat "$tmp/err")'"
PLAN='Inst debhelper (13.11.4 Debian:12 [all])'
out=$(install_build_dependencies; echo "installed: ${INSTALLS[*]}")
[ "${out##*installed: }" = build-dep ] || fail "build dependencies removing nothing were not installed: $out"
[ "$(printf '%s\n' "$out" | head -n 1)" = "Installing the build dependencies of debian/control to build the package: debhelper-compat (= 13) qt6-base-dev" ] ||
  fail "the build dependencies' install said '$out'"

# A user who is not root and has no sudo (Debian installed with a root password): one
# line with the command to run as root, a non-zero status, and apt-get never asked.
package_installed() {
  local pkg
  for pkg in "${INSTALLED[@]}"; do [ "$pkg" = "$1" ] && return 0; done
  return 1
}
can_become_root() { return 1; }
as_root() { INSTALLS+=("$*"); return 0; }
INSTALLED=(cmake) INSTALLS=()
rm -f "$PACKAGES_STAMP"
(require_packages "for a test" cmake g++ ninja-build >"$tmp/out" 2>"$tmp/err") && fail "without sudo, the script went on"
[ "$(cat "$tmp/err")" = "Missing packages, and no sudo to install them: as root, run: apt-get update && apt-get install --no-install-recommends g++ ninja-build; then run this again." ] ||
  fail "without sudo, the script said '$(cat "$tmp/err")'"
[ ! -s "$tmp/out" ] || fail "without sudo, the script also printed '$(cat "$tmp/out")'"
(install_build_dependencies >"$tmp/out" 2>"$tmp/err") && fail "without sudo, the build dependencies went on"
[ "$(cat "$tmp/err")" = "Missing packages, and no sudo to install them: as root, run: apt-get update && apt-get build-dep --no-install-recommends $ROOT/; then run this again." ] ||
  fail "without sudo, the build dependencies said '$(cat "$tmp/err")'"
[ ${#INSTALLS[@]} -eq 0 ] || fail "without sudo, still ran: ${INSTALLS[*]}"

# apt-get failing as root (sudo refused, a mirror out of reach, a broken dpkg) stops the
# script with apt-get's own reason; an update that fails is never passed over.
can_become_root() { return 0; }
# apt_fails SUBCOMMAND STATUS OUTPUT: the apt-get SUBCOMMAND fails that way, others pass.
apt_fails() {
  FAIL_SUBCOMMAND=$1 FAIL_STATUS=$2 FAIL_OUTPUT=$3
  as_root() {
    INSTALLS+=("$2")
    [ "$2" = "$FAIL_SUBCOMMAND" ] || return 0
    [ -z "$FAIL_OUTPUT" ] || printf '%s\n' "$FAIL_OUTPUT"
    return "$FAIL_STATUS"
  }
}
# failure CASE SUBCOMMAND STATUS OUTPUT EXPECTED_REASON_START APT_RUNS
failure() {
  local case=$1 err
  apt_fails "$2" "$3" "$4"
  INSTALLED=() PLAN='Inst g++ (4:12.2.0-3 Debian:12 [amd64])' INSTALLS=()
  rm -f "$PACKAGES_STAMP"
  (unset VOSTAL_NO_APT_UPDATE; require_packages "for a test" g++ >"$tmp/out" 2>"$tmp/err") && fail "$case: the script went on"
  err=$(cat "$tmp/err")
  [[ $err == "$5"* ]] || fail "$case: said '$err', expected it to start with '$5'"
  [ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] || fail "$case: said more than one line: '$err'"
  rm -f "${err##*all of its output: }" 2>/dev/null
  grep -qx g++ "$PACKAGES_STAMP" 2>/dev/null && fail "$case: the failed package is in the stamp"
}
failure "update unreachable" update 100 "W: Failed to fetch http://mirror/dists/bookworm/InRelease
E: Some index files failed to download. They have been ignored, or old ones used instead." \
  "apt-get update failed: E: Some index files failed to download."
failure "sudo refused" update 1 "sudo: a password is required" "apt-get update failed: sudo: a password is required"
failure "install broken" install 100 "E: Sub-process /usr/bin/dpkg returned an error code (1)" \
  "apt-get install failed: E: Sub-process /usr/bin/dpkg returned an error code (1)"
failure "install silent" install 1 "" "apt-get install failed: exit status 1, no message"

# What is installed is named, with why, in a few lines, and the upgrades it brings.
as_root() { return 0; }
INSTALLED=() PLAN='Inst libc6 [2.36-9+deb12u3] (2.36-9+deb12u10 Debian:12.11/stable [amd64])
Inst g++ (4:12.2.0-3 Debian:12 [amd64])
Inst cpp (4:12.2.0-3 Debian:12 [amd64])
Conf g++ (4:12.2.0-3 Debian:12 [amd64])'
out=$(install_packages "to build the game" g++)
[ "$out" = "Installing to build the game: g++
  (2 packages with what they need; none removed; upgrading libc6, which they need)...
  installed." ] || fail "the install said '$out'"

# The real apt-get on this machine, simulated only: a plan it makes is read the same way.
if command -v apt-get >/dev/null; then
  unset -f apt_simulate
  # shellcheck source=/dev/null
  source <(sed -n '/^apt_simulate()/,/^}/p' "$1")
  plan=$(apt_simulate dpkg 2>&1) || fail "apt-get -s install dpkg failed: $plan"
  if printf '%s\n' "$plan" | grep -q '^Remv'; then fail "apt-get -s install dpkg (installed) plans a removal"; fi
fi

[ "$failures" -eq 0 ] || exit 1
echo "OK: the scripts install nothing that removes a package, and pick the sound tests' server"
