# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the real-window test and the Wine test: the program used as a pupil uses it, with
# the mouse and the keyboard, reading results back by selecting and copying them. The same
# session on Linux and under Wine.
#
#   pupil_session                 every step below, in order
#   click CONTROL                 a click in the control's middle, e.g. click 'Command1(0)'
#   choose_base LIST BASE         the list's first row clicked, then down to BASE
#   replace_text BOX TEXT         the box's text selected and typed over
#   read_box BOX                  sets $box to the box's text, through the clipboard
#   box_is_empty BOX              status 0 where selecting all of the box copies nothing
#   copy_from_window WINDOW       sets $copied to what ctrl+c copies there
#   copy_with_key WINDOW KEY [S]  the same, with the key pressed where the focus is; status 1
#                                 where nothing was copied within S seconds (default 5)
#   find_report                   sets $report to the visible report's window, if one is up
#
# Needs x11_session.sh started, with $window the program's and $program_pid its process.
# click_pause (seconds, default none) is waited after each click, for a toolkit that takes
# its time; the X server otherwise delivers the synthetic events in the order they are sent.
# report_copies_text=yes where ctrl+c copies a message box's text, as on Windows;
# cyrillic_keys=no where a Cyrillic key cannot be pressed (Wine reads keys through a keyboard
# layout of its own, with no Cyrillic in it). Each of the two shows the toolkit's Bulgarian.
# enter_on_buttons=no leaves out Return and the keypad's Enter on the buttons.

source "$(dirname "${BASH_SOURCE[0]}")/window_layout.sh"

click_pause="${click_pause:-}"
report_copies_text="${report_copies_text:-}"
cyrillic_keys="${cyrillic_keys:-yes}"
enter_on_buttons="${enter_on_buttons:-yes}"

click_at() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  [[ -z "$click_pause" ]] || sleep "$click_pause"
}
# shellcheck disable=SC2046 # the point's two numbers
click() { click_at $(centre_of "$1"); }

choose_base() {
  local bases=(2 4 8 16 32 64) downs=() i
  # shellcheck disable=SC2046
  click_at $(first_row_of "$1")
  for i in "${!bases[@]}"; do
    [[ "${bases[$i]}" == "$2" ]] && break
    downs+=(Down)
  done
  ((${#downs[@]} == 0)) || xdotool key "${downs[@]}"
}

replace_text() {
  click "$1"
  xdotool key ctrl+a
  xdotool type -- "$2"
}

# A clipboard owner that never answers would hold xclip forever.
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

# Copies with ctrl+c in the window into $copied. The clipboard first holds a marker of this
# copy's own, and only a text other than the marker counts: copying nothing would otherwise
# leave an earlier copy's text to be found.
copies=0
copied=""
copy_from_window() {
  xdotool windowfocus --sync "$1"
  copy_with_key "$1" ctrl+c || fail "copying failed"
}
# copy_with_key WINDOW KEY [SECONDS]: as copy_from_window, with another key that copies.
copy_with_key() {
  copies=$((copies + 1))
  local marker="marker $$ $copies $(date +%s%N)" marker_pid
  printf '%s' "$marker" | xclip -quiet -i -selection clipboard >/dev/null 2>&1 &
  marker_pid=$!
  extra_pids+=("$marker_pid")
  holds_marker() { [[ "$(clipboard)" == "$marker" ]]; }
  wait_for -t 5 holds_marker || fail "could not put a marker on the clipboard"
  xdotool key "$2"
  copied_something() { copied="$(clipboard)" && [[ "$copied" != "$marker" ]]; }
  wait_for -t "${3:-5}" copied_something
  # xclip ends once another client owns the clipboard.
  kill "$marker_pid" 2>/dev/null
  wait "$marker_pid" 2>/dev/null
  local pid kept=()
  for pid in "${extra_pids[@]}"; do
    [[ "$pid" == "$marker_pid" ]] || kept+=("$pid")
  done
  extra_pids=("${kept[@]}")
  [[ "$copied" != "$marker" ]] || {
    echo "$2 in window $1 put nothing on the clipboard" >&2
    return 1
  }
}

box=""
read_box() {
  click "$1"
  xdotool key ctrl+a
  copy_from_window "$window"
  box="$copied"
}
# An empty box copies nothing. The next read of a box that holds text shows that the keys did
# reach the window, and takes up a copy that came too late for this one.
box_is_empty() {
  click "$1"
  xdotool key ctrl+a
  xdotool windowfocus --sync "$window"
  ! copy_with_key "$window" ctrl+c 2 2>/dev/null
}

report=""
find_report() {
  report="$(windows | grep -vx "$window" | head -n1)"
  [[ -n "$report" ]]
}
no_report() { ! find_report; }

compute() { click 'Command1(0)'; }

# expect_exponent EXPONENT WHAT: the result's exponent read back; WHAT names what was computed.
expect_exponent() {
  read_box 'Text2(3)'
  [[ "$box" == "$1" ]] || fail "$2 gave 2^$box"
}

# The session's steps; a new step is a function here and a line in pupil_session.

# 8^2 * 16^3 = 2^18.
step_compute_a_product() {
  choose_base 'List1(0)' 8
  replace_text 'Text2(0)' 2
  choose_base 'List1(1)' 16
  replace_text 'Text2(1)' 3
  compute
  read_box 'Text2(2)'
  [[ "$box" == "2" ]] || fail "the result's base reads '$box', not 2"
  expect_exponent 18 "8^2 * 16^3"
}

top_level_windows() { xdotool search --onlyvisible --maxdepth 1 --class '' 2>/dev/null | wc -l; }

# The toolkit's own texts are Bulgarian: in a box's context menu, "&Копиране" is chosen with
# its mnemonic, the Cyrillic К, and copies the selected result. An English menu's "&Copy" does
# not answer to К, and nothing is copied.
step_context_menu_is_bulgarian() {
  [[ "$cyrillic_keys" == yes ]] || return 0
  click 'Text2(3)'
  xdotool key ctrl+a
  local before
  before="$(top_level_windows)"
  # shellcheck disable=SC2046
  xdotool mousemove --window "$window" $(centre_of 'Text2(3)') click 3
  menu_is_up() { (($(top_level_windows) > before)); }
  wait_for menu_is_up || fail "no context menu appeared"
  copy_with_key "$window" Cyrillic_ka || fail "the context menu did not answer to К: not in Bulgarian"
  [[ "$copied" == "18" ]] || fail "the context menu's К copied '$copied'"
}

# An overflow shows the report, in Bulgarian, its button's text from the toolkit's own
# translation where ctrl+c copies the report's text, its buttons' included; dismissed with
# Return, it leaves the window running, the result boxes empty and the exponents as typed: no
# earlier result stands beside them as if it were theirs.
step_overflow_is_reported() {
  replace_text 'Text2(0)' 99999
  compute
  wait_for find_report || fail "no error report appeared"
  if [[ "$report_copies_text" == yes ]]; then
    copy_from_window "$report"
    [[ "$copied" == *"Грешка по време на изпълнение '6'"*"Препълване"*"Добре"* ]] ||
      fail "the report reads: $copied"
  fi
  # Brought forward by another way than the report (a taskbar, a window manager's key), the
  # window still takes no key: Shift+Tab twice from "Изчисли" would reach the second exponent,
  # and 7 would replace its value.
  xdotool windowfocus --sync "$window"
  xdotool key shift+Tab shift+Tab 7
  xdotool windowfocus --sync "$report"
  xdotool key Return
  wait_for no_report || fail "the report did not close"
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended after the overflow"
  xdotool windowfocus --sync "$window"
  box_is_empty 'Text2(2)' || fail "after the overflow the result's base reads '$copied'"
  box_is_empty 'Text2(3)' || fail "after the overflow the result's exponent reads '$copied'"
  read_box 'Text2(0)'
  [[ "$box" == "99999" ]] || fail "after the overflow the first exponent reads '$box'"
  read_box 'Text2(1)'
  [[ "$box" == "3" ]] || fail "keys typed behind the report made the second exponent '$box'"
}

# The window goes on working: a negative exponent, typed with a leading '-'.
step_compute_after_the_overflow() {
  replace_text 'Text2(0)' -3
  compute
  expect_exponent 3 "8^-3 * 16^3"
}

# Return and the keypad's Enter press the button that has focus, each button with each key.
# Tab reaches "Изчисли" from the result's base box and "Изчисти" next; a cleared window
# computes 2^0.
press_key_on() {
  click 'Text2(2)'
  if [[ "$1" == 'Command1(0)' ]]; then xdotool key Tab "$2"; else xdotool key Tab Tab "$2"; fi
}
step_enter_presses_the_focused_button() {
  [[ "$enter_on_buttons" == yes ]] || return 0
  replace_text 'Text2(0)' 5
  press_key_on 'Command1(0)' Return
  expect_exponent 27 "Return on Изчисли: 8^5 * 16^3"
  press_key_on 'Command1(1)' Return
  press_key_on 'Command1(0)' KP_Enter
  expect_exponent 0 "Return on Изчисти, then keypad Enter on Изчисли"
  replace_text 'Text2(0)' 7
  press_key_on 'Command1(0)' Return
  expect_exponent 7 "Return on Изчисли: 2^7 * 2^0"
  press_key_on 'Command1(1)' KP_Enter
  press_key_on 'Command1(0)' Return
  expect_exponent 0 "keypad Enter on Изчисти, then Return on Изчисли"
}

pupil_session() {
  xdotool windowfocus --sync "$window"
  step_compute_a_product
  step_context_menu_is_bulgarian
  step_overflow_is_reported
  step_compute_after_the_overflow
  step_enter_presses_the_focused_button
}
