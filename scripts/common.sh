# Shared by the scripts: the Debian packages the game needs and the build itself.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR="$ROOT/build"

# To build and run the game, and to package it (cpack's library scan needs dpkg-dev and file;
# dpkg-buildflags, also in dpkg-dev, gives the hardening flags; the core benchmarks need
# Google Benchmark; the sound module plays through libpulse; Qt's translations put its
# own words in the file dialogs in Russian).
BUILD_PACKAGES=(
  g++ cmake ninja-build
  qt6-base-dev libgl-dev libpulse-dev qt6-translations-l10n
  fonts-liberation2 fonts-dejavu-core
  dpkg-dev file
  libbenchmark-dev
)
# To run the tests too: the desktop entry and metadata validators, man and groff for the
# manual pages, readelf (binutils) for the programs' hardening and search paths, a
# PulseAudio server for the sound tests to play to (each starts its own), an X server, a
# session bus and the AT-SPI bus for the test that listens as a screen reader would.
TEST_PACKAGES=(desktop-file-utils shared-mime-info appstream man-db groff-base binutils pulseaudio
  xvfb dbus-daemon dbus-bin dbus-session-bus-common at-spi2-core)

# Installs those of the named packages that are missing.
install_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)" != installed ]; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_build() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
}

# Everything: the game, its tools, the tests and the benchmarks.
build_all() {
  configure_build
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}

# Only what the game needs to run: the program, its sound module, the catalogue, pictures
# and sounds (the module and the data are the game's dependencies).
build_game() {
  configure_build
  cmake --build "$BUILD_DIR" --parallel "$(nproc)" --target vostal
}
