# Shared by the scripts: the Debian packages the game needs and the build itself.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR="$ROOT/build"

# To build and run the game (dpkg-buildflags, in dpkg-dev, gives the hardening flags; the
# sound module plays through libpulse, found with pkg-config; Qt's translations put its
# own words in the file dialogs in Russian). Qt Test comes with qt6-base-dev.
BUILD_PACKAGES=(
  g++ cmake ninja-build pkgconf dpkg-dev
  qt6-base-dev libgl-dev libpulse-dev qt6-translations-l10n
  fonts-liberation2 fonts-dejavu-core
)
# To run the tests too: the desktop entry and metadata validators, man and groff for the
# manual pages, readelf (binutils) for the programs' hardening and search paths; an X
# server, a session bus and the AT-SPI bus for the test that listens as a screen reader
# would; qt6ct and Qt's GTK theme for the test that runs every window under them; Python
# for the test that makes the pictures and sounds again; Google Benchmark for the core
# benchmarks, which the build leaves out without it. The sound server the sound tests
# play to is chosen by choose_sound_server.
TEST_PACKAGES=(desktop-file-utils shared-mime-info appstream man-db groff-base binutils
  xvfb dbus-daemon dbus-bin dbus-session-bus-common at-spi2-core qt6ct qt6-gtk-platformtheme
  python3 libbenchmark-dev)

# The one line saying why install_packages installed nothing, for the caller to show.
INSTALL_REFUSAL=

# Whether dpkg has the package installed. The tests of these scripts replace it (and
# apt_simulate) to play any machine's state.
package_installed() {
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$1" 2>/dev/null)" = installed ]
}

# apt-get's plan for installing the packages, without doing it: its "Inst" and "Remv" lines.
apt_simulate() {
  LC_ALL=C apt-get -s -qq install --no-install-recommends "$@" 2>&1
}

# The packages an apt-get plan (its -s output) would remove, on one line.
planned_removals() {
  printf '%s\n' "$1" | awk '$1 == "Remv" { printf "%s%s", sep, $2; sep = " " }'
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs those of the named packages that are missing, and never anything that would
# remove or replace an installed package: apt-get's plan is read first, and when it would
# remove any, nothing is installed, INSTALL_REFUSAL says what it would have removed, and
# the status is 1. --no-remove makes apt-get itself refuse too, should the plan change.
install_packages() {
  local missing=() pkg plan removed
  INSTALL_REFUSAL=
  for pkg in "$@"; do
    package_installed "$pkg" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  [ -n "${VOSTAL_NO_APT_UPDATE:-}" ] || as_root apt-get update -qq
  plan=$(apt_simulate "${missing[@]}") || {
    INSTALL_REFUSAL="Not installing ${missing[*]}: apt-get cannot: $(printf '%s' "$plan" | grep -m1 '^E:')"
    return 1
  }
  removed=$(planned_removals "$plan")
  if [ -n "$removed" ]; then
    INSTALL_REFUSAL="Not installing ${missing[*]}: it would remove $removed"
    return 1
  fi
  echo "Installing: ${missing[*]} ($(printf '%s\n' "$plan" | grep -c '^Inst') packages with what they need; none removed)"
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends --no-remove "${missing[@]}"
}

# Installs what the build needs, or stops the script saying what installing it would remove.
# Once the check has passed for a list, a stamp in the build folder skips it (and apt-get)
# on the next runs; a build that fails removes the stamp.
PACKAGES_STAMP="$BUILD_DIR/.packages-checked"
require_packages() {
  local stamp="" pkg needed=()
  [ -f "$PACKAGES_STAMP" ] && stamp=$(<"$PACKAGES_STAMP")
  for pkg in "$@"; do
    [[ $'\n'$stamp$'\n' == *$'\n'$pkg$'\n'* ]] || needed+=("$pkg")
  done
  [ ${#needed[@]} -eq 0 ] && return 0
  if ! install_packages "${needed[@]}"; then
    echo "$INSTALL_REFUSAL" >&2
    echo "Install them by hand once that is resolved, then run this again." >&2
    exit 1
  fi
  mkdir -p "$BUILD_DIR"
  { [ -n "$stamp" ] && printf '%s\n' "$stamp"; printf '%s\n' "${needed[@]}"; } | sort -u >"$PACKAGES_STAMP"
}

# The Pulse-protocol sound server the sound tests start a server of their own from:
# PipeWire's (pipewire-pulse, as on Debian 12's desktops) or PulseAudio, whichever the
# machine has. PulseAudio is installed only where neither is and only if that removes
# nothing; otherwise the tests are told to skip, with the reason. Exports the choice:
#   VOSTAL_TEST_SOUND_SERVER  pipewire-pulse or pulseaudio
#   VOSTAL_TEST_SOUND_SKIP    one line: why there is none (the tests skip with it)
choose_sound_server() {
  unset VOSTAL_TEST_SOUND_SERVER VOSTAL_TEST_SOUND_SKIP
  if package_installed pipewire-pulse; then
    export VOSTAL_TEST_SOUND_SERVER=pipewire-pulse
  elif package_installed pulseaudio; then
    export VOSTAL_TEST_SOUND_SERVER=pulseaudio
  elif install_packages pulseaudio; then
    export VOSTAL_TEST_SOUND_SERVER=pulseaudio
  else
    export VOSTAL_TEST_SOUND_SKIP="No sound server for the sound tests: $INSTALL_REFUSAL"
    echo "$VOSTAL_TEST_SOUND_SKIP" >&2
  fi
}

# Whether the Build-Depends of debian/control are all installed (dpkg-checkbuilddeps, in
# dpkg-dev), and apt-get's plan for installing them, without doing it.
build_dependencies_met() {
  package_installed dpkg-dev && (cd "$ROOT" && dpkg-checkbuilddeps >/dev/null 2>&1)
}
apt_simulate_build_dependencies() {
  LC_ALL=C apt-get -s -qq build-dep --no-install-recommends "$ROOT/" 2>&1
}

# Installs the Build-Depends of debian/control that are missing, by the same rule: nothing
# is installed if anything would be removed, and the script stops saying what.
install_build_dependencies() {
  local plan removed
  build_dependencies_met && return 0
  [ -n "${VOSTAL_NO_APT_UPDATE:-}" ] || as_root apt-get update -qq
  plan=$(apt_simulate_build_dependencies) || {
    echo "apt-get cannot install the build dependencies: $(printf '%s' "$plan" | grep -m1 '^E:')" >&2
    exit 1
  }
  removed=$(planned_removals "$plan")
  if [ -n "$removed" ]; then
    echo "Not installing the build dependencies of debian/control: it would remove $removed" >&2
    exit 1
  fi
  echo "Installing the build dependencies of debian/control ($(printf '%s\n' "$plan" | grep -c '^Inst') packages; none removed)"
  DEBIAN_FRONTEND=noninteractive as_root apt-get build-dep -y -qq --no-install-recommends --no-remove "$ROOT/"
}

# Configures build/ once; after that Ninja reruns CMake itself when a CMakeLists.txt changes.
configure_build() {
  [ -f "$BUILD_DIR/build.ninja" ] && [ -f "$BUILD_DIR/CMakeCache.txt" ] && return 0
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}

# Builds the targets (all by default); a failure forgets the package check, in case a
# package went missing since.
build() {
  if ! { configure_build && ninja -C "$BUILD_DIR" --quiet "$@"; }; then
    rm -f "$PACKAGES_STAMP"
    return 1
  fi
}

# Everything: the game, its tools, the tests and the benchmarks. CMake looks again for
# the optional libraries first, so that one installed since (Google Benchmark, which
# scripts/test installs) is built with.
build_all() {
  if [ -f "$BUILD_DIR/CMakeCache.txt" ] && ! cmake "$BUILD_DIR" >/dev/null; then
    rm -f "$PACKAGES_STAMP"
    return 1
  fi
  build
}

# Only what the game needs to run: the program, its sound module, the catalogue, pictures
# and sounds (the module and the data are the game's dependencies).
build_game() {
  build vostal
}
