#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one accessibility test script against the program, in Xvfb on a private D-Bus session
# with the accessibility bus, private settings folders and nothing shared with the desktop.
#
#   tests/a11y/run.sh atspi_test.py|orca_test.py PROGRAM [TEST_NAME...]
# Exits 77 (skipped) where the tools are missing, except in CI.
set -euo pipefail

script="$1"
program="$(realpath "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
python=/usr/bin/python3

missing=()
for tool in Xvfb xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher "$python"; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
  2>/dev/null; then
  missing+=("python3-gi with gir1.2-atspi-2.0")
fi
if [[ "$script" == orca_test.py ]] && ! command -v orca >/dev/null 2>&1; then
  missing+=(orca)
fi
if ((${#missing[@]})); then
  # CI installs them all (scripts/install-deps.sh), so there a missing tool is a fault.
  if [[ "${CI:-}" == true ]]; then
    echo "FAIL: missing ${missing[*]}"
    exit 1
  fi
  echo "SKIP: missing ${missing[*]}"
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
mkdir "$work/config" "$work/cache" "$work/data"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
export XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data" HOME="$work"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
export NO_AT_BRIDGE=1 # the test's own GTK-free client needs no bridge of its own

cd "$here"
dbus-run-session -- "$python" "$here/$script" "$program" "${@:3}" 2> >(grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' -e 'QSpiApplication::keyEventError' >&2)
