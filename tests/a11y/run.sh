#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one accessibility test script against the program, in Xvfb on a private D-Bus session
# with the accessibility bus, private settings folders and nothing shared with the desktop.
#
#   tests/a11y/run.sh atspi_test.py|orca_test.py PROGRAM [TEST_NAME...]
# Exits 77 (skipped) where the tools are missing, except in CI.
#
# Orca refuses to start while another Orca of the same user runs anywhere on the machine (it
# looks with pgrep), such as the screen reader of a developer who uses one. The Orca test
# therefore runs in a process namespace of its own, where it sees no process but its own: as
# root directly, as anyone else in a user namespace of their own. Where neither can be made (a
# chroot, a system that forbids user namespaces) and another Orca of the user runs, it skips.
set -euo pipefail

script="$1"
program="$(realpath "$2")"
here="$(cd "$(dirname "$0")" && pwd)"
python=/usr/bin/python3

missing=()
for tool in Xvfb xdotool xprop dbus-run-session /usr/libexec/at-spi-bus-launcher "$python"; do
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

if [[ "$script" == orca_test.py && -z "${POWER_PRODUCT_OWN_PROCESSES:-}" ]]; then
  if ((EUID == 0)); then
    own=(unshare --pid --fork --mount-proc --kill-child)
  else
    own=(unshare --map-current-user --pid --fork --mount-proc --kill-child)
  fi
  if "${own[@]}" true 2>/dev/null; then
    POWER_PRODUCT_OWN_PROCESSES=1 exec "${own[@]}" bash "${BASH_SOURCE[0]}" "$@"
  fi
  if command -v pgrep >/dev/null && pgrep -u "$EUID" -x orca >/dev/null; then
    reason="another Orca of this user is running, and no process namespace can be made here"
    if [[ "${CI:-}" == true ]]; then
      echo "FAIL: $reason"
      exit 1
    fi
    echo "SKIP: $reason"
    exit 77
  fi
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
