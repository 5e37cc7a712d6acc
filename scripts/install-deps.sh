#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that power-product needs and that are not there yet.
#
#   scripts/install-deps.sh run    build and open the window
#   scripts/install-deps.sh test   build and run every test (adds Xvfb, xdotool, validators,
#                                  Orca, ..., and the bg_BG.UTF-8 and de_DE.UTF-8 locales)
#   scripts/install-deps.sh ci     the tests plus clang and libc++ for the clang, libc++ and
#                                  fuzzer builds, dpkg-dev for the .deb and lintian to check it,
#                                  debootstrap for the Debian 13 chroot, and the lint tools
#   scripts/install-deps.sh windows   Wine and the tools the Windows build's tests use
#   scripts/install-deps.sh web    the browser build (Debian 13's emscripten) and its tests in
#                                  Chromium, Firefox and WebKitGTK, Apache, nginx and Orca
set -euo pipefail

group="${1:-test}"

# Only what is not pulled in already: qt6-base-dev brings the Qt tools, the platform plugins
# and fontconfig; libgtest-dev brings GoogleTest's source. qt6-translations-l10n holds Qt's
# own Bulgarian texts; libxcb1-dev holds xcb's declarations, which the watch for a window
# destroyed from outside reads. The tests add weston and Qt's Wayland plugin, Qt's GTK 3
# platform theme (GNOME's dark theme) and the Adwaita styles.
run_packages=(
  build-essential cmake ninja-build libfast-float-dev
  qt6-base-dev
  fonts-liberation2
  qt6-translations-l10n
  libxcb1-dev
)
test_packages=(
  "${run_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool xclip x11-utils x11-xserver-utils libx11-dev libxdamage-dev
  desktop-file-utils appstream binutils-mingw-w64-x86-64 file man-db
  locales
  # fc-match finds the one-family desktop tests' font folders.
  fontconfig
  weston qt6-wayland qt6-gtk-platformtheme adwaita-qt6
  # Window managers that grant full screen, and the tool that asks them for it.
  xfwm4 openbox wmctrl
  # The screen-reader tests: a private session bus, the accessibility bus and Orca, which
  # brings the bus's Python client (python3-gi, gir1.2-atspi-2.0) and at-spi2-core with it.
  dbus-daemon orca
)
ci_packages=(
  "${test_packages[@]}"
  clang libclang-rt-dev libc++-dev libc++abi-dev
  # scripts/lint.sh
  clang-format shellcheck python3-pyflakes eslint
  dpkg-dev lintian
  # The Debian 13 chroot the tests run in a second time.
  debootstrap
  # The web page, which the chroot builds, heard with this machine's Orca in its browsers, in
  # Bulgarian as a Bulgarian pupil's are.
  chromium chromium-l10n firefox-esr firefox-esr-l10n-bg
)
# What the Windows build's tests need beside what scripts/build-windows.sh installs itself.
windows_packages=(
  wine wine64 openbox icoutils python3 wixl msitools
  xvfb xauth xdotool xclip x11-utils binutils-mingw-w64-x86-64
  # Signing with a throwaway certificate, and checking the signatures.
  osslsigncode openssl
)

# The browser build: the calculation, the form's logic and the page maker compiled with
# Debian's emscripten (which brings node, the page maker's runner); the site's icons drawn by
# the icon tool, built for this machine with its Qt; the design font cut down with fontTools
# and written as WOFF2 (python3-brotli); the site compressed with brotli and gzip. Its tests:
# headless Chromium through Selenium (a normal user's Chromium needs its sandbox helper),
# Firefox through its own WebDriver BiDi over python3-websocket, WebKitGTK through its
# WebDriver under Xvfb; Apache and nginx serving the site; and Orca in Chromium and Firefox on
# a private accessibility bus, driven by xdotool, speaking Bulgarian.
web_packages=(
  cmake ninja-build g++ python3 libfast-float-dev
  emscripten
  qt6-base-dev
  fonts-liberation2 python3-fonttools python3-brotli
  brotli gzip
  chromium chromium-driver chromium-sandbox python3-selenium
  firefox-esr python3-websocket
  webkit2gtk-driver xvfb xauth
  apache2 nginx libnginx-mod-http-brotli-static
  dbus-daemon orca xdotool locales chromium-l10n firefox-esr-l10n-bg
)

case "$group" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  ci) wanted=("${ci_packages[@]}") ;;
  windows) wanted=("${windows_packages[@]}") ;;
  web) wanted=("${web_packages[@]}") ;;
  *)
    echo "usage: $0 [run|test|ci|windows|web]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
fi

# The numeric reading is also tested under a locale with a decimal comma (bg_BG), and the
# window under a German one (de_DE); the web page's Orca test speaks Bulgarian.
has_locale() { locale -a 2>/dev/null | grep -ix "${1%.UTF-8}\.utf-\?8" >/dev/null; }
wanted_locales=(bg_BG.UTF-8 de_DE.UTF-8)
# The page's Orca test hears Orca in Bulgarian.
[[ "$group" == web ]] && wanted_locales=(bg_BG.UTF-8)
if [[ "$group" != run ]]; then
  for wanted_locale in "${wanted_locales[@]}"; do
    has_locale "$wanted_locale" && continue
    echo "Generating the $wanted_locale locale"
    if grep -q "^# *$wanted_locale UTF-8" /etc/locale.gen 2>/dev/null; then
      # Debian: locale-gen builds what /etc/locale.gen lists.
      "${sudo[@]}" sed -i "s/^# *\($wanted_locale UTF-8\)/\1/" /etc/locale.gen
      "${sudo[@]}" locale-gen
    fi
    # Ubuntu's locale-gen takes the locale's name.
    has_locale "$wanted_locale" || "${sudo[@]}" locale-gen "$wanted_locale" ||
      echo "No $wanted_locale locale: the tests that need it report themselves skipped or" \
        "run in C"
  done
fi
