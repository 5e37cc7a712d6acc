#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under real window managers (xfwm4, then openbox) on Xvfb: each offers
# full screen for any normal window and grants a request for it, as a window manager's
# full-screen key does. The window must come back out of full screen and keep its one size.
#
#   full_screen_test.sh PROGRAM
#
# Runs in a private session bus, which xfwm4 needs for its settings. Exits 77 (reported as
# skipped) when Xvfb, xdotool, xprop, xwininfo, wmctrl, xfwm4, openbox or dbus-run-session is
# missing.
set -uo pipefail

program="$1"
caption='Математика - произведение от степени'

here="$(dirname "$0")"
source "$here/../lib/common.sh"
require_tools Xvfb xdotool xprop xwininfo wmctrl xfwm4 openbox dbus-run-session
if [[ -z "${POWER_PRODUCT_PRIVATE_BUS:-}" ]]; then
  POWER_PRODUCT_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
source "$here/../lib/x11_session.sh"
source "$here/../lib/window_layout.sh"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"

designed="$(window_size)"
client_size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
window_state() { xprop -id "$window" _NET_WM_STATE; }
# The window manager has taken the window on once it says what may be done with it.
managed() { xprop -id "$window" _NET_WM_ALLOWED_ACTIONS 2>/dev/null | grep -q ' = '; }
# Out of full screen at the designed size, for a second and a half on end: granting and
# taking back take a round trip each.
settled=0
settled_out_of_full_screen() {
  if [[ "$(client_size)" == "$designed" && "$(window_state)" != *FULLSCREEN* ]]; then
    settled=$((settled + 1))
  else
    settled=0
  fi
  ((settled >= 15))
}

measured=()
for wm in xfwm4 openbox; do
  start_xvfb
  case "$wm" in
    xfwm4) NO_AT_BRIDGE=1 xfwm4 --compositor=off --sm-client-disable >"$work/$wm.log" 2>&1 & ;;
    openbox) openbox --sm-disable >"$work/$wm.log" 2>&1 & ;;
  esac
  extra_pids=("$!")
  wait_for wm_running || fail "$wm did not start: $(cat "$work/$wm.log")"

  start_program
  wait_for managed || fail "$wm did not take the window on"
  # Otherwise the request below would prove nothing.
  xprop -id "$window" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_FULLSCREEN ||
    fail "$wm no longer offers full screen: $(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)"
  size="$(client_size)"
  [[ "$size" == "$designed" ]] || fail "under $wm the window opened at $size"

  wmctrl -i -r "$window" -b add,fullscreen || fail "wmctrl could not ask $wm for full screen"
  settled=0
  wait_for -t 6 settled_out_of_full_screen
  size="$(client_size)"
  state="$(window_state)"
  [[ "$state" != *FULLSCREEN* ]] || fail "under $wm the window stayed full screen: $state"
  [[ "$size" == "$designed" ]] || fail "under $wm a full-screen request made the window $size"
  kill -0 "$program_pid" 2>/dev/null || fail "under $wm the program ended"
  measured+=("$wm $size")

  kill "$program_pid" "${extra_pids[@]}" 2>/dev/null
  wait "$program_pid" "${extra_pids[@]}" 2>/dev/null
  program_pid=""
  extra_pids=()
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  rm -rf "$work/display" "$work/runtime"
done

echo "PASS: asked for full screen, the window stayed out of it and kept its size:" \
  "${measured[*]}"
