#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the web page's Orca test (screen_reader_test.py) in Xvfb on a private D-Bus session with
# the accessibility bus, private settings folders and nothing shared with the desktop:
#
#   tests/web/screen_reader_run.sh SITE [--browser chromium|firefox] [TEST_NAME...]
#
# Exits 77 (skipped) where the tools are missing, except in CI. Orca refuses to start while
# another Orca of the same user runs anywhere on the machine, so the test runs in a process
# namespace of its own (as tests/a11y/run.sh does, which says more); where none can be made and
# another Orca of the user runs, it skips.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
site="$(realpath "$1")"
shift
python=/usr/bin/python3

missing=()
for tool in Xvfb xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher orca "$python"; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
if ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' \
  2>/dev/null; then
  missing+=("python3-gi with gir1.2-atspi-2.0")
fi
if ! locale -a 2>/dev/null | grep -qix 'bg_BG\.utf-\?8'; then
  missing+=("the bg_BG.UTF-8 locale")
fi
if ((${#missing[@]})); then
  if [[ "${CI:-}" == true ]]; then
    echo "FAIL: missing ${missing[*]}"
    exit 1
  fi
  echo "SKIP: missing ${missing[*]}"
  exit 77
fi

if [[ -z "${POWER_PRODUCT_OWN_PROCESSES:-}" ]]; then
  if ((EUID == 0)); then
    own=(unshare --pid --fork --mount-proc --kill-child)
  else
    own=(unshare --map-current-user --pid --fork --mount-proc --kill-child)
  fi
  if "${own[@]}" true 2>/dev/null; then
    POWER_PRODUCT_OWN_PROCESSES=1 exec "${own[@]}" bash "${BASH_SOURCE[0]}" "$site" "$@"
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

cd "$here"
# The bus's own chatter is left out of the test's standard error; the test's status is kept.
set +e
{
  dbus-run-session -- "$python" "$here/screen_reader_test.py" "$site" "$@" 2>&1 1>&3 3>&- |
    grep -v -e 'Failed to set fd limit' -e 'Activating service' -e 'Successfully activated' \
      -e 'ignoring unknown child process' -e 'SpiRegistry daemon' >&2
  status="${PIPESTATUS[0]}"
} 3>&1
exit "$status"
