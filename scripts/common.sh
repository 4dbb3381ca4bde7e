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
# would (xvfb-run needs xauth, which xvfb only recommends); qt6ct and Qt's GTK theme for the test that runs every window under them; Python
# for the test that makes the pictures and sounds again; Google Benchmark for the core
# benchmarks, which the build leaves out without it. The sound server the sound tests
# play to is chosen by choose_sound_server.
TEST_PACKAGES=(desktop-file-utils shared-mime-info appstream man-db groff-base binutils
  xvfb xauth dbus-daemon dbus-bin dbus-session-bus-common at-spi2-core qt6ct qt6-gtk-platformtheme
  python3 libbenchmark-dev)

# The one line saying why install_packages installed nothing, for the caller to show.
INSTALL_REFUSAL=

# Whether dpkg has the package installed. The tests of these scripts replace it (and
# apt_simulate, can_become_root and as_root) to play any machine's state.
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

# The installed packages an apt-get plan would upgrade to a newer version: its "Inst"
# lines that name the installed version in brackets.
planned_upgrades() {
  printf '%s\n' "$1" | awk '$1 == "Inst" && $3 ~ /^\[/ { printf "%s%s", sep, $2; sep = " " }'
}

# What an apt-get plan does, in a few words: "12 packages with what they need; none
# removed; none upgraded" (or "upgrading libc6 libc-bin, which they need").
plan_summary() {
  local new upgraded
  new=$(printf '%s\n' "$1" | awk '$1 == "Inst" && $3 !~ /^\[/ { n++ } END { print n + 0 }')
  upgraded=$(planned_upgrades "$1")
  printf '%s packages with what they need; none removed; %s' "$new" \
    "$([ -n "$upgraded" ] && echo "upgrading $upgraded, which they need" || echo "none upgraded")"
}

# Root can install; anyone else through sudo, where it is installed (Debian installed
# with a root password has none).
can_become_root() {
  [ "$(id -u)" -eq 0 ] || command -v sudo >/dev/null
}
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo env DEBIAN_FRONTEND="${DEBIAN_FRONTEND:-}" "$@"; fi
}

# The one line for a machine where this user cannot install: what to run as root.
root_command_line() {
  echo "Missing packages, and no sudo to install them: as root, run: $*; then run this again."
}

# Runs an apt-get command as root with its output in a log, so that a fresh install
# shows a line, not a thousand of dpkg's. On failure INSTALL_REFUSAL gets its last error
# line and the log stays for a look; the status is apt-get's.
#   quiet_apt WHAT COMMAND...
quiet_apt() {
  local what=$1 log status=0 reason
  shift
  log=$(mktemp "${TMPDIR:-/tmp}/vostal-apt.XXXXXX")
  DEBIAN_FRONTEND=noninteractive as_root "$@" >"$log" 2>&1 </dev/null || status=$?
  if [ "$status" -eq 0 ]; then
    rm -f "$log"
    return 0
  fi
  reason=$(grep -E '^(E|W): |sudo: |not in the sudoers' "$log" | tail -n 1)
  [ -n "$reason" ] || reason=$(grep -v '^[[:space:]]*$' "$log" | tail -n 1)
  [ -n "$reason" ] || reason="exit status $status, no message"
  INSTALL_REFUSAL="$what failed: $reason (all of its output: $log)"
  return "$status"
}

# Installs those of the named packages that are missing, and never anything that would
# remove or replace an installed package: apt-get's plan is read first, and when it would
# remove any, nothing is installed, INSTALL_REFUSAL says what it would have removed, and
# the status is 1. --no-remove makes apt-get itself refuse too, should the plan change.
# WHY says what the packages are for, in the line that names them.
#   install_packages WHY PACKAGE...
install_packages() {
  local why=$1 missing=() pkg plan removed
  shift
  INSTALL_REFUSAL=
  for pkg in "$@"; do
    package_installed "$pkg" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if ! can_become_root; then
    INSTALL_REFUSAL=$(root_command_line "apt-get update && apt-get install --no-install-recommends ${missing[*]}")
    return 1
  fi
  if [ -z "${VOSTAL_NO_APT_UPDATE:-}" ]; then
    echo "Packages missing $why: ${missing[*]}. Updating apt's package lists first..."
    quiet_apt "apt-get update" apt-get update -qq || return 1
  fi
  plan=$(apt_simulate "${missing[@]}") || {
    INSTALL_REFUSAL="Not installing ${missing[*]}: apt-get cannot: $(printf '%s' "$plan" | grep -m1 '^E:')"
    return 1
  }
  removed=$(planned_removals "$plan")
  if [ -n "$removed" ]; then
    INSTALL_REFUSAL="Not installing ${missing[*]}: it would remove $removed"
    return 1
  fi
  echo "Installing $why: ${missing[*]}"
  echo "  ($(plan_summary "$plan"))..."
  quiet_apt "apt-get install" apt-get install -y -qq --no-install-recommends --no-remove "${missing[@]}" || return 1
  echo "  installed."
}

# Installs what the build needs, or stops the script saying in one line why it cannot.
# Once the check has passed for a list, a stamp in the build folder skips it (and apt-get)
# on the next runs; a build that fails removes the stamp.
#   require_packages WHY PACKAGE...
PACKAGES_STAMP="$BUILD_DIR/.packages-checked"
require_packages() {
  local why=$1 stamp="" pkg needed=()
  shift
  [ -f "$PACKAGES_STAMP" ] && stamp=$(<"$PACKAGES_STAMP")
  for pkg in "$@"; do
    [[ $'\n'$stamp$'\n' == *$'\n'$pkg$'\n'* ]] || needed+=("$pkg")
  done
  [ ${#needed[@]} -eq 0 ] && return 0
  if ! install_packages "$why" "${needed[@]}"; then
    echo "${INSTALL_REFUSAL:-Installing ${needed[*]} failed, and apt-get said nothing}" >&2
    case $INSTALL_REFUSAL in
      "Not installing "*) echo "Install them by hand once that is resolved, then run this again." >&2 ;;
    esac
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
  elif install_packages "for the sound tests' server" pulseaudio; then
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
# The Build-Depends missing, as dpkg-checkbuilddeps names them.
unmet_build_dependencies() {
  (cd "$ROOT" && LC_ALL=C dpkg-checkbuilddeps 2>&1) | sed -n 's/.*Unmet build dependencies: //p'
}
apt_simulate_build_dependencies() {
  LC_ALL=C apt-get -s -qq build-dep --no-install-recommends "$ROOT/" 2>&1
}

# Installs the Build-Depends of debian/control that are missing, by the same rule: nothing
# is installed if anything would be removed, and the script stops saying what in one line.
install_build_dependencies() {
  local plan removed
  build_dependencies_met && return 0
  if ! can_become_root; then
    root_command_line "apt-get update && apt-get build-dep --no-install-recommends $ROOT/" >&2
    exit 1
  fi
  if [ -z "${VOSTAL_NO_APT_UPDATE:-}" ]; then
    echo "Missing build dependencies of debian/control. Updating apt's package lists first..."
    quiet_apt "apt-get update" apt-get update -qq || { echo "$INSTALL_REFUSAL" >&2; exit 1; }
  fi
  plan=$(apt_simulate_build_dependencies) || {
    echo "apt-get cannot install the build dependencies: $(printf '%s' "$plan" | grep -m1 '^E:')" >&2
    exit 1
  }
  removed=$(planned_removals "$plan")
  if [ -n "$removed" ]; then
    echo "Not installing the build dependencies of debian/control: it would remove $removed" >&2
    exit 1
  fi
  echo "Installing the build dependencies of debian/control to build the package: $(unmet_build_dependencies)"
  echo "  ($(plan_summary "$plan"))..."
  quiet_apt "apt-get build-dep" apt-get build-dep -y -qq --no-install-recommends --no-remove "$ROOT/" ||
    { echo "$INSTALL_REFUSAL" >&2; exit 1; }
  echo "  installed."
}

# Configures build/ once; after that Ninja reruns CMake itself when a CMakeLists.txt changes.
configure_build() {
  [ -f "$BUILD_DIR/build.ninja" ] && [ -f "$BUILD_DIR/CMakeCache.txt" ] && return 0
  local log status=0
  echo "Configuring the build in ${BUILD_DIR#"$ROOT"/}/ (CMake, once)..."
  # Its notes of tests left out where a tool is missing are the test run's to report.
  log=$(mktemp)
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$log" 2>&1 || status=$?
  [ "$status" -eq 0 ] || cat "$log" >&2
  rm -f "$log"
  return "$status"
}

# How many steps Ninja has to do for the targets: 0 when they are up to date, "some" when
# the dry run itself fails (the real build then says why).
build_steps() {
  local plan
  plan=$(ninja -C "$BUILD_DIR" -n "$@" 2>/dev/null) || { echo some; return; }
  printf '%s\n' "$plan" | grep -c '^\[' || true
}

# Builds the targets (all by default), saying so and showing Ninja's [n/m] progress when
# there is anything to do; with nothing to build it prints nothing. A failure forgets the
# package check, in case a package went missing since.
build() {
  local steps
  if configure_build; then
    steps=$(build_steps "$@")
    [ "$steps" = 0 ] && return 0
    echo "Building ${BUILD_LABEL:-the game} in ${BUILD_DIR#"$ROOT"/}/: $steps steps${BUILD_HINT:+ ($BUILD_HINT)}"
    (cd "$BUILD_DIR" && NINJA_STATUS="[%f/%t] " ninja "$@") && return 0
  fi
  rm -f "$PACKAGES_STAMP"
  return 1
}

# Everything: the game, its tools, the tests and the benchmarks. CMake looks again for
# the optional libraries first, so that one installed since (Google Benchmark, which
# scripts/test installs) is built with.
build_all() {
  if [ -f "$BUILD_DIR/CMakeCache.txt" ] && ! cmake "$BUILD_DIR" >/dev/null; then
    rm -f "$PACKAGES_STAMP"
    return 1
  fi
  BUILD_LABEL="the game, its tools, tests and benchmarks" build
}

# Only what the game needs to run: the program, the game's module, its sound module, the
# catalogue, pictures and sounds (the modules and the data are the program's dependencies).
build_game() {
  BUILD_LABEL="the game" BUILD_HINT="the first build takes a few minutes on 2 cores" build vostal
}
