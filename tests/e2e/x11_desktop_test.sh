#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on an X server, as a desktop treats it: its window's class matches the
# desktop entry's StartupWMClass, so docks match window and launcher; a close request while
# the overflow report is up closes both and ends the program with status 0; and the program
# ends when another client destroys its window.
#
#   x11_desktop_test.sh PROGRAM SEND_WM_DELETE DESKTOP_ENTRY
#
# Exits 77 (reported as skipped) when Xvfb, xdotool or xprop is missing.
set -uo pipefail

program="$1"
send_wm_delete="$2"
desktop_entry="$3"
caption='Математика - произведение от степени'

source "$(dirname "$0")/../lib/x11_session.sh"
source "$(dirname "$0")/../lib/window_layout.sh"
require_tools Xvfb xdotool xprop
start_xvfb

# The class docks match: WM_CLASS is "instance", "class"; the entry names the class.
start_program
wm_class="$(xprop -id "$window" WM_CLASS)"
startup_class="$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")"
[[ -n "$startup_class" ]] || fail "the desktop entry names no StartupWMClass"
# shellcheck disable=SC2001 # a capture, which ${//} cannot make
class="$(sed 's/.*= "[^"]*", "\([^"]*\)"$/\1/' <<<"$wm_class")"
[[ "$class" == "$startup_class" ]] || fail "WM_CLASS $wm_class does not match StartupWMClass=$startup_class"

# The overflow report up, then the window's close request: both close, status 0.
xdotool windowfocus --sync "$window"
# shellcheck disable=SC2046 # the point's two numbers
xdotool mousemove --window "$window" $(centre_of 'Text2(0)') click 1
xdotool key ctrl+a
xdotool type -- 99999
# shellcheck disable=SC2046
xdotool mousemove --window "$window" $(centre_of 'Command1(0)') click 1
report=""
find_report() {
  report="$(windows | grep -vx "$window" | head -n1)"
  [[ -n "$report" ]]
}
wait_for find_report || fail "no error report appeared"
"$send_wm_delete" "$window" || fail "could not send WM_DELETE_WINDOW"
wait_for_end
[[ "$status" == "0" ]] || fail "with the report up, a close request gave: $status"

# Destroyed from outside: the program ends.
start_program
xdotool windowclose "$window"
wait_for_end
[[ "$status" == "0" ]] || fail "after its window was destroyed the program gave: $status"

echo "PASS: WM_CLASS class '$class' matches the desktop entry; a close request with the report"
echo "      up and a window destroyed from outside both end the program with status 0"
