#!/usr/bin/env bash
# Runs the Windows build from its folder under Wine, in Xvfb with a window manager, and uses
# it as a pupil would: checks the window's client size, its face, and that a maximise request
# leaves it alone, picks bases and types exponents, presses "Изчисли" and reads the result back
# through the clipboard, provokes the overflow report and reads it, dismisses it and computes
# again, then closes the window and expects status 0.
#
#   wine_test.sh DIST_DIR      (the folder holding power-product.exe and its DLLs)
#
# The Wine prefix is made afresh and removed; nothing else than the folder is on Wine's DLL
# path, so a DLL missing from it fails the test. Exits 77 (skipped) when Wine, Xvfb, openbox,
# xdotool, xclip, xprop or xwininfo is missing.
set -uo pipefail

dist="$(cd "$1" && pwd)"
caption='Математика - произведение от степени'

source "$(dirname "$0")/wine_prefix.sh"
require_tools wine wineboot wineserver Xvfb openbox xdotool xclip xprop xwininfo

found="$(cd "$dist" && find . -type f | sed 's|^\./||' | LC_ALL=C sort -f)"
[[ "$found" == "$(program_folder_files)" ]] || {
  echo "FAIL: $dist holds:" "$found"
  exit 1
}

work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
program_pid=""
wine_started=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
  # Ends every Windows process of this prefix, and the prefix's server; no other prefix's.
  if [[ -n "$wine_started" ]]; then
    wineserver -k 2>/dev/null
    wineserver -w 2>/dev/null
  fi
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# To stderr: it also ends the readers below, whose output is captured.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Polls COMMAND... up to 10 s, until it succeeds.
wait_for() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" HOME="$work/home"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"

# Under Wine, dialogs take no clicks without a window manager.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"

use_wine_prefix "$work/prefix"
# No menu entries or file associations in the (temporary) home.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
unset WINEPATH
mkdir -p "$WINEPREFIX"
wine_started=yes
wineserver -p
make_wine_prefix || fail "could not make the Wine prefix: $(cat "$WINEPREFIX/wineboot.log")"
# Windows has Times New Roman, with Cyrillic; Wine's own fonts have no face of that name.
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /t REG_SZ \
  /d 'Liberation Serif' /f >"$work/reg.log" 2>&1 || fail "reg add: $(cat "$work/reg.log")"

# Qt's font log tells which face answered; Wine passes on QT_* variables only as WINEQT_*, and
# a GUI program's log reaches stderr only when forced.
WINEQT_LOGGING_RULES="qt.qpa.fonts=true" WINEQT_FORCE_STDERR_LOGGING=1 \
  wine "$dist/power-product.exe" >"$work/program.log" 2>&1 &
program_pid=$!
window=""
find_window() {
  window="$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | head -n1)"
  [[ -n "$window" ]]
}
# The first start in a new prefix is slow.
for _ in 1 2 3; do
  find_window && break
  wait_for find_window
done
[[ -n "$window" ]] || fail "no window appeared: $(cat "$work/program.log")"

window_size() {
  xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}
# The client area's top left corner on the screen.
window_origin() {
  xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
                                END {print x, y}'
}
size="$(window_size)"
[[ "$size" == "473x345" ]] || fail "the client area is $size, not 473x345"
title="$(xdotool getwindowname "$window")"
[[ "$title" == *" $caption" ]] || fail "caption is '$title'"
# The window's 12 point face, 16 pixels high.
grep -q 'QWindowsFontEngine "Times New Roman" -16' "$work/program.log" ||
  fail "the window's font is not Times New Roman at 16 px: $(grep FontEngine "$work/program.log")"

# A double click on the title bar, just above the client area, is openbox's maximise.
read -r x y < <(window_origin)
xdotool mousemove "$((x + 150))" "$((y - 10))"
frame="$(xwininfo -tree -id "$window" | awk '/Parent window id:/ {print $4}')"
under="$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')"
[[ "$((under))" == "$((frame))" ]] || fail "the pointer is not on the window's frame"
xdotool click --repeat 2 --delay 100 1
sleep 1
size="$(window_size)"
[[ "$size" == "473x345" ]] || fail "a maximise request made the window $size"
state="$(xprop -id "$window" _NET_WM_STATE)"
[[ "$state" != *MAXIMIZED* ]] || fail "the window manager maximised the window: $state"

# Points inside the controls, in client pixels.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.2
}
replace_text() {
  click "$window" "$1" "$2"
  xdotool key ctrl+a
  xdotool type -- "$3"
}
# Copies with ctrl+c in the given window and prints the clipboard once it has changed from a
# marker put there first, so a value left from before cannot pass.
copy_from() {
  local marker="marker-$RANDOM-$RANDOM" text=""
  # xclip stays to serve the marker until the clipboard is taken; not on the captured output.
  printf '%s' "$marker" | xclip -i -selection clipboard >/dev/null 2>&1
  xdotool key ctrl+c
  for _ in $(seq 50); do
    text="$(xclip -o -selection clipboard 2>/dev/null)"
    if [[ "$text" != "$marker" ]]; then
      printf '%s' "$text"
      return 0
    fi
    sleep 0.1
  done
  fail "ctrl+c put nothing on the clipboard"
}
read_box() {
  click "$window" "$1" "$2"
  xdotool key ctrl+a
  copy_from
}
compute() { click "$window" 104 172; }

xdotool windowfocus --sync "$window"

# 8^2 * 16^3: the first item of each list, then down to the wanted base.
click "$window" 30 72
xdotool key Down Down
replace_text 104 69 2
click "$window" 196 72
xdotool key Down Down Down
replace_text 272 69 3
compute
base="$(read_box 352 109)" || exit 1
[[ "$base" == "2" ]] || fail "the result's base reads '$base', not 2"
exponent="$(read_box 424 85)" || exit 1
[[ "$exponent" == "18" ]] || fail "8^2 * 16^3 gave 2^$exponent"

# An overflow shows the report; on Windows ctrl+c copies a message box's text.
replace_text 104 69 99999
compute
report=""
find_report() {
  report="$(xdotool search --onlyvisible --name "$caption" 2>/dev/null |
    grep -vx "$window" | head -n1)"
  [[ -n "$report" ]]
}
wait_for find_report || fail "no error report appeared"
xdotool windowfocus --sync "$report"
report_text="$(copy_from)" || exit 1
# Its button is the toolkit's, in Bulgarian from Qt's translation beside the program.
[[ "$report_text" == *"Грешка по време на изпълнение '6'"*"Препълване"*"Добре"* ]] ||
  fail "the report reads: $report_text"
xdotool key Return
report_gone() { ! find_report; }
wait_for report_gone || fail "the report did not close"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended after the overflow"

# The window goes on working: the old result stands, and a new one is computed.
xdotool windowfocus --sync "$window"
exponent="$(read_box 424 85)" || exit 1
[[ "$exponent" == "18" ]] || fail "after the overflow the result reads $exponent"
replace_text 104 69 -3
compute
exponent="$(read_box 424 85)" || exit 1
[[ "$exponent" == "3" ]] || fail "after the overflow, 8^-3 * 16^3 gave 2^$exponent"

# Closed as a user closes it, with alt+F4; the program must end with status 0.
xdotool windowfocus --sync "$window"
xdotool key alt+F4
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_for ended || fail "the program did not end after the window was closed"
wait "$program_pid"
status=$?
program_pid=""
[[ "$status" == "0" ]] || fail "exit status $status: $(cat "$work/program.log")"

echo "PASS: under Wine the window is 473x345 and stays so when maximised, computed 2^18,"
echo "      reported the overflow, computed 2^3 after it, and closed with status 0"
