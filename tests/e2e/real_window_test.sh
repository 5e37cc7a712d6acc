#!/usr/bin/env bash
# Starts the real program in a real X window under Xvfb and uses it as a pupil would:
# checks the window's size and that it is fixed, picks bases and types exponents, presses
# "Изчисли", reads the result by selecting and copying it, provokes the overflow report,
# dismisses it, and finally closes the window through WM_DELETE_WINDOW, expecting status 0.
#
#   real_window_test.sh PROGRAM SEND_WM_DELETE
#
# Exits 77 (reported as skipped) when Xvfb, xdotool, xclip or xprop is missing.
set -uo pipefail

program="$1"
send_wm_delete="$2"
caption='Математика - произведение от степени'

source "$(dirname "$0")/x11_session.sh"
require_tools Xvfb xdotool xclip xprop xwininfo
start_xvfb

window_size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
# Closes the window as a window manager's close box does and expects exit status 0.
close_program() {
  "$send_wm_delete" "$window" || fail "could not send WM_DELETE_WINDOW"
  wait_for_end
  [[ "$status" == "0" ]] || fail "after WM_DELETE_WINDOW the program gave: $status"
}

start_program
size="$(window_size)"
[[ "$size" == "473x345" ]] || fail "window is $size, not 473x345"
hints="$(xprop -id "$window" WM_NORMAL_HINTS)"
grep -q 'minimum size: 473 by 345' <<<"$hints" || fail "no fixed minimum size: $hints"
grep -q 'maximum size: 473 by 345' <<<"$hints" || fail "no fixed maximum size: $hints"
# A close box and no minimise or maximise box, as a window manager reads the Motif hints:
# flags, functions (close 0x20, minimise 0x08, maximise 0x10), decorations (title 0x08,
# minimise 0x20, maximise 0x40).
motif="$(xprop -id "$window" _MOTIF_WM_HINTS)"
read -r _ functions decorations _ <<<"$(sed 's/.*= //; s/,/ /g' <<<"$motif")"
((functions & 0x20 && !(functions & 0x18))) || fail "window functions: $motif"
((decorations & 0x08 && !(decorations & 0x60))) || fail "window decorations: $motif"
title="$(xdotool getwindowname "$window")"
[[ "$title" == *" $caption" ]] || fail "caption is '$title'"

xdotool windowfocus --sync "$window"
# Points inside the controls, in window pixels. The X server delivers the synthetic events in
# the order they are sent and the program handles them in that order, so a click needs no
# pause before the keys that follow it.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
replace_text() {
  click "$1" "$2"
  xdotool key ctrl+a
  xdotool type -- "$3"
}
clipboard() { xclip -o -selection clipboard 2>/dev/null; }
# Reads a box into $box by selecting and copying its text. The clipboard first holds a marker
# of this read's own, and only a value other than the marker counts: copying an empty box
# copies nothing, and would otherwise leave an earlier read's value to be found.
reads=0
box=""
read_box() {
  reads=$((reads + 1))
  local marker="marker $$ $reads $(date +%s%N)" value=""
  printf '%s' "$marker" | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
  marker_pid=$!
  extra_pids=("$marker_pid")
  for _ in $(seq 50); do
    [[ "$(clipboard)" == "$marker" ]] && break
    sleep 0.1
  done
  [[ "$(clipboard)" == "$marker" ]] || fail "could not put a marker on the clipboard"
  click "$1" "$2"
  xdotool key ctrl+a ctrl+c
  for _ in $(seq 50); do
    if value="$(clipboard)" && [[ "$value" != "$marker" ]]; then
      break
    fi
    sleep 0.1
  done
  # xclip ends once the program owns the clipboard.
  kill "$marker_pid" 2>/dev/null
  wait "$marker_pid" 2>/dev/null
  marker_pid=""
  extra_pids=()
  [[ "$value" != "$marker" ]] || fail "copying the box at $1,$2 put nothing on the clipboard"
  box="$value"
}
compute() { click 104 172; }

# 8^2 * 16^3: the first item of each list, then down to the wanted base.
click 30 72
xdotool key Down Down
replace_text 104 69 2
click 196 72
xdotool key Down Down Down
replace_text 272 69 3
compute
read_box 352 109
[[ "$box" == "2" ]] || fail "result base is $box, not 2"
read_box 424 85
[[ "$box" == "18" ]] || fail "8^2 * 16^3 gave 2^$box"

# A negative exponent, typed with a leading '-'.
replace_text 104 69 -3
compute
read_box 424 85
[[ "$box" == "3" ]] || fail "8^-3 * 16^3 gave 2^$box"

# An overflow shows the report; the window survives it with its result unchanged.
replace_text 104 69 99999
compute
report=""
for _ in $(seq 50); do
  report="$(xdotool search --onlyvisible --name "$caption" 2>/dev/null | grep -vx "$window" | head -n1)"
  [[ -n "$report" ]] && break
  sleep 0.1
done
[[ -n "$report" ]] || fail "no error report appeared"
xdotool windowfocus --sync "$report"
xdotool key Return
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "$caption" 2>/dev/null | grep -qvx "$window" || break
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null || fail "the program ended after the overflow"
xdotool windowfocus --sync "$window"
read_box 424 85
[[ "$box" == "3" ]] || fail "after the overflow the result reads $box"

close_program

# At twice the density the same layout fills twice the pixels.
start_program QT_SCALE_FACTOR=2
size="$(window_size)"
[[ "$size" == "946x690" ]] || fail "at scale 2 the window is $size, not 946x690"
close_program

echo "PASS: the real window computed 2^18 and 2^3, survived an overflow, closed with status 0,"
echo "      and at scale 2 measured 946x690"
