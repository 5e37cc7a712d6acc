#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program in a real X window under Xvfb and uses it as a pupil would: checks
# the window's size and that it is fixed, then the pupil's session (tests/lib/pupil_session.sh:
# picks bases and types exponents, presses "Изчисли", reads the result by selecting and
# copying it, provokes the overflow report, reads it, dismisses it, finds the result boxes
# empty and the exponent as typed, computes again, presses both buttons with Return and the
# keypad's Enter), then holds Return and Space down under X's own key repeat, on "Изчисли" with
# an exponent that overflows and on the report's "Добре", and finally closes the window through
# WM_DELETE_WINDOW, expecting status 0.
#
#   real_window_test.sh PROGRAM SEND_WM_DELETE
#
# Exits 77 (reported as skipped) when Xvfb, xdotool, xclip, xprop, xwininfo or xset is missing.
set -uo pipefail

program="$1"
send_wm_delete="$2"
caption='Математика - произведение от степени'

here="$(dirname "$0")"
source "$here/../lib/x11_session.sh"
source "$here/../lib/pupil_session.sh"
require_tools Xvfb xdotool xclip xprop xwininfo xset
start_xvfb
# The key repeat of a desktop as X starts it: 660 ms, then 25 a second.
xset r on
xset r rate 660 25

client_size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
# Closes the window as a window manager's close box does and expects exit status 0.
close_program() {
  "$send_wm_delete" "$window" || fail "could not send WM_DELETE_WINDOW"
  wait_for_end
  [[ "$status" == "0" ]] || fail "after WM_DELETE_WINDOW the program gave: $status"
}

start_program
size="$(client_size)"
designed="$(window_size)"
[[ "$size" == "$designed" ]] || fail "window is $size, not $designed"
hints="$(xprop -id "$window" WM_NORMAL_HINTS)"
grep -q "minimum size: ${designed/x/ by }" <<<"$hints" || fail "no fixed minimum size: $hints"
grep -q "maximum size: ${designed/x/ by }" <<<"$hints" || fail "no fixed maximum size: $hints"
# A close box and no minimise or maximise box, as a window manager reads the Motif hints:
# flags, functions (close 0x20, minimise 0x08, maximise 0x10), decorations (title 0x08,
# minimise 0x20, maximise 0x40).
motif="$(xprop -id "$window" _MOTIF_WM_HINTS)"
read -r _ functions decorations _ <<<"$(sed 's/.*= //; s/,/ /g' <<<"$motif")"
((functions & 0x20 && !(functions & 0x18))) || fail "window functions: $motif"
((decorations & 0x08 && !(decorations & 0x60))) || fail "window decorations: $motif"
title="$(xdotool getwindowname "$window")"
[[ "$title" == *" $caption" ]] || fail "caption is '$title'"

# A key held down for two seconds, its repeats the X server's own.
hold_key() {
  xdotool keydown "$1"
  sleep 2
  xdotool keyup "$1"
}
# Status 0 once the program has taken every key sent before: the first exponent is copied from
# the window, which answers no key while a report holds it back.
window_answers() {
  xdotool windowfocus --sync "$window"
  click 'Text2(0)'
  xdotool key ctrl+a
  copy_with_key "$window" ctrl+c 2>/dev/null && [[ "$copied" == 99999 ]]
}
expect_window_answers() {
  window_answers && no_report && return 0
  if find_report; then fail "$1: a report is up"; fi
  fail "$1: the window did not answer"
}

# A held key presses once, as its fresh press does (Space as it is let go). Held on "Изчисли"
# with an exponent that overflows, it opens the report, which its repeats do not answer: the
# report stays up until a fresh press. Held on "Добре", it dismisses the report, and its repeats
# press no button of the window, to which the keyboard goes back.
held_keys_session() {
  replace_text 'Text2(0)' 99999
  local key
  for key in Return space; do
    click 'Text2(2)'
    xdotool key Tab
    hold_key "$key"
    wait_for find_report || fail "$key held on Изчисли left no report up"
    xdotool key Return
    wait_for no_report || fail "a fresh Return did not dismiss the report $key opened"
    expect_window_answers "$key held on Изчисли opened more than one report"
  done
  for key in Return space; do
    compute
    wait_for find_report || fail "no error report appeared"
    hold_key "$key"
    wait_for no_report ||
      fail "after $key held on Добре a report is up: not dismissed, or opened again by a repeat"
    expect_window_answers "$key held on Добре pressed a button of the window again"
  done
}

pupil_session
held_keys_session
close_program

# At twice the density the same layout fills twice the pixels.
start_program QT_SCALE_FACTOR=2
size="$(client_size)"
[[ "$size" == "$(window_size 2)" ]] || fail "at scale 2 the window is $size, not $(window_size 2)"
close_program

echo "PASS: the real window computed 2^18, reported an overflow in Bulgarian and survived it,"
echo "      computed 2^3, took each held key once, closed with status 0, and at scale 2"
echo "      measured $(window_size 2)"
