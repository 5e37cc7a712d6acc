#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows build from its folder under Wine, in Xvfb with a window manager, and uses
# it as a pupil would: checks the window's client size, its font, and that a maximise request
# leaves it alone, then the pupil's session of the real-window test (tests/lib/pupil_session.sh,
# here with the report's text read through the clipboard too), then closes the window and
# expects status 0.
#
#   wine_test.sh DIST_DIR      (the folder holding power-product.exe and its DLLs)
#
# The Wine prefix is made afresh and removed; nothing else than the folder is on Wine's DLL
# path, so a DLL missing from it fails the test. Exits 77 (skipped) when Wine, Xvfb, openbox,
# xdotool, xclip, xprop or xwininfo is missing.
set -uo pipefail

dist="$(cd "$1" && pwd)"
caption='Математика - произведение от степени'
program=(wine "$dist/power-product.exe")
# Under Wine a click takes a moment to reach the program, Windows message boxes copy their
# text, and Wine's keyboard layout has no Cyrillic keys.
click_pause=0.2
report_copies_text=yes
cyrillic_keys=no
# Under Wine the first Return on a button after a copy and an edit is lost on its way from
# xdotool (the cause is not found); the Wine window suites press both keys through Qt Test.
enter_on_buttons=no

here="$(dirname "$0")"
source "$here/../lib/x11_session.sh"
source "$here/../lib/pupil_session.sh"
source "$here/wine_prefix.sh"
require_tools wine wineboot wineserver Xvfb openbox xdotool xclip xprop xwininfo

found="$(cd "$dist" && find . -type f | sed 's|^\./||' | LC_ALL=C sort -f)"
[[ "$found" == "$(program_folder_files)" ]] || fail "$dist holds: $found"

start_xvfb
export XDG_CONFIG_HOME="$work/config" HOME="$work/home"
mkdir -p "$XDG_CONFIG_HOME" "$HOME"

start_openbox

use_wine_prefix "$work/prefix"
# No menu entries or file associations in the (temporary) home.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
unset WINEPATH
mkdir -p "$WINEPREFIX"
# Ends every Windows process of this prefix, and the prefix's server; no other prefix's.
stop_wine() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
}
cleanup_steps+=(stop_wine)
wineserver -p
make_wine_prefix || fail "could not make the Wine prefix: $(cat "$WINEPREFIX/wineboot.log")"
# Windows has Times New Roman, with Cyrillic; Wine's own fonts have no font of that name.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /t REG_SZ \
  /d 'Liberation Serif' /f >"$work/reg.log" 2>&1 || fail "reg add: $(cat "$work/reg.log")"

# Qt's font log tells which font answered; Wine passes on QT_* variables only as WINEQT_*, and
# a GUI program's log reaches stderr only when forced. The first start in a new prefix is slow.
window_timeout=30 start_program WINEQT_LOGGING_RULES="qt.qpa.fonts=true" WINEQT_FORCE_STDERR_LOGGING=1

client_size() {
  xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}
# The client area's top left corner on the screen.
window_origin() {
  xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
                                END {print x, y}'
}
designed="$(window_size)"
size="$(client_size)"
[[ "$size" == "$designed" ]] || fail "the client area is $size, not $designed"
title="$(xdotool getwindowname "$window")"
[[ "$title" == *" $caption" ]] || fail "caption is '$title'"
# The window's 12 point font, 16 pixels high.
grep -q 'QWindowsFontEngine "Times New Roman" -16' "$program_log" ||
  fail "the window's font is not Times New Roman at 16 px: $(grep FontEngine "$program_log")"

# A double click on the title bar, just above the client area, is openbox's maximise.
read -r x y < <(window_origin)
xdotool mousemove "$((x + 150))" "$((y - 10))"
frame="$(xwininfo -tree -id "$window" | awk '/Parent window id:/ {print $4}')"
under="$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')"
[[ "$((under))" == "$((frame))" ]] || fail "the pointer is not on the window's frame"
xdotool click --repeat 2 --delay 100 1
sleep 1
size="$(client_size)"
[[ "$size" == "$designed" ]] || fail "a maximise request made the window $size"
state="$(xprop -id "$window" _NET_WM_STATE)"
[[ "$state" != *MAXIMIZED* ]] || fail "the window manager maximised the window: $state"

pupil_session

# Closed as a user closes it, with alt+F4; the program must end with status 0.
xdotool windowfocus --sync "$window"
xdotool key alt+F4
wait_for_end
[[ "$status" == "0" ]] || fail "after alt+F4 the program gave: $status: $(cat "$program_log")"

echo "PASS: under Wine the window is $designed and stays so when maximised, computed 2^18,"
echo "      reported the overflow in Bulgarian, computed 2^3 after it, and closed with status 0"
