#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a Windows screen reader (NVDA, JAWS, Narrator) gets from the Windows build, through UI
# Automation, under Wine: a probe (uia_probe.cpp, built here with the system's MinGW) reads it
# from another process as a screen reader does.
#
#   uia_test.sh DIST_DIR      (the folder holding power-product.exe and its DLLs)
#
# Checked: the window's tree (control types, names, AutomationIds, read-only boxes, the six
# items of each list with those scrolled out of sight marked off-screen, the never-shown box
# absent), its children in reading order, the focus through a round of Tab, the selection and
# text events of the pupil's session (8^2 * 16^3), and the overflow report as a dialog with its
# text and its button.
#
# The equation after "Изчисли" and the clearing after "Изчисти" reach Windows as UI Automation
# notifications. Wine 10 delivers none to a client (it offers no IUIAutomation5, through which a
# client listens for them, and its UiaRaiseNotificationEvent only writes a line on Wine's
# "uiautomation" debug channel), so the test reads the program's own calls from that line; where
# the probe's request for notifications succeeds, it also requires them to arrive.
#
# Exits 77 (skipped) when a tool is missing, when the MinGW headers declare no UI Automation
# client (Debian 12's), when Wine is older than 10 (Wine 8 has no client, and walking a Qt
# window's children there hangs the program), or when no UI Automation client can be made.
set -uo pipefail

dist="$(cd "$1" && pwd)"
caption='Математика - произведение от степени'
program=(timeout 300 wine "$dist/power-product.exe")
click_pause=0.2

here="$(dirname "$0")"
source "$here/../lib/x11_session.sh"
source "$here/../lib/pupil_session.sh"
source "$here/wine_prefix.sh"
require_tools wine wineboot wineserver Xvfb openbox xdotool xclip xprop x86_64-w64-mingw32-g++
# Every call into Wine has a time limit: a hang is a failure, not a stuck test run.
limit=60

wine_major="$(timeout "$limit" wine --version | sed -n 's/^wine-\([0-9]*\).*/\1/p')"
if ((${wine_major:-0} < 10)); then
  echo "SKIP: $(timeout "$limit" wine --version) has no UI Automation client, and walking a Qt window's"
  echo "      children through its flat API hangs the program; Wine 10 or later is needed"
  exit 77
fi
if ! printf '#include <uiautomation.h>\nIUIAutomation* client;\n' |
  x86_64-w64-mingw32-g++ -x c++ -fsyntax-only - 2>/dev/null; then
  echo "SKIP: this MinGW's headers declare no UI Automation client (IUIAutomation)"
  exit 77
fi
probe="$work/uia_probe.exe"
x86_64-w64-mingw32-g++ -std=c++17 -O2 -municode -mconsole -static -o "$probe" \
  "$here/uia_probe.cpp" -luiautomationcore -lole32 -loleaut32 -luuid 2>"$work/probe-build.log" ||
  fail "the probe did not build: $(cat "$work/probe-build.log")"

start_xvfb
export HOME="$work/home" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
start_openbox

use_wine_prefix "$work/prefix"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
unset WINEPATH
stop_wine() {
  timeout "$limit" wineserver -k 2>/dev/null
  timeout "$limit" wineserver -w 2>/dev/null
}
cleanup_steps+=(stop_wine)
mkdir -p "$WINEPREFIX"
timeout "$limit" wineserver -p
timeout 300 bash -c "source '$here/wine_prefix.sh'; make_wine_prefix" ||
  fail "could not make the Wine prefix: $(cat "$WINEPREFIX/wineboot.log")"

# The program's calls to UI Automation's stubs are written on Wine's "uiautomation" channel.
window_timeout=30 start_program WINEDEBUG=-all,fixme+uiautomation

probe() { timeout "$limit" wine "$probe" "$@" | tr -d '\r'; }

# --- The tree -------------------------------------------------------------------------------
probe tree "$caption" >"$work/tree.txt"
status=$?
((status != 3)) || {
  echo "SKIP: no UI Automation client could be made: $(cat "$work/tree.txt")"
  exit 77
}
((status == 0)) || fail "the probe gave $status: $(cat "$work/tree.txt")"

# A control's findings: its line under the window (depth 1), by control type and name.
declare -A control_type=([label]=Text [list]=List [text]=Edit [button]=Button)
read_only_boxes=('Основа на резултата' 'Степенен показател на резултата' 'Задание')
field() { cut -f"$1" <<<"$2"; }
mapfile -t top < <(awk -F '\t' '$1 == 1' "$work/tree.txt")
window_line="$(head -n1 "$work/tree.txt")"
[[ "$(field 2 "$window_line")" == Window && "$(field 3 "$window_line")" == *" $caption" ]] ||
  fail "the window reads: $window_line"

expected=()
# shellcheck disable=SC2154 # layout_file: window_layout.sh's, which pupil_session.sh sources
while IFS=$'\t' read -r control kind _ _ _ _ _ _ shown name; do
  [[ "$kind" == window || "$shown" != yes ]] && continue
  expected+=("$control"$'\t'"${control_type[$kind]}"$'\t'"$name")
done < <(grep -v '^#' "$layout_file")
# In the order of the layout's rows: the order a sighted pupil reads the window in.
seen="$(for line in "${top[@]}"; do field 2,3 "$line"; done)"
wanted="$(for row in "${expected[@]}"; do field 2,3 "$row"; done)"
[[ "$seen" == "$wanted" ]] ||
  fail "the window's children, in their order, are:"$'\n'"$seen"$'\n'"not:"$'\n'"$wanted"
for i in "${!expected[@]}"; do
  line="${top[$i]}"
  name="$(field 3 "$line")"
  object="$(field 1 "${expected[$i]}" | tr '(' _ | tr -d ')')"
  id="$(field 4 "$line")"
  [[ "$id" == "$object" || "$id" == *".$object" ]] || fail "$name has the AutomationId '$id'"
  flags=",$(field 5 "$line"),"
  read_only=no
  for box in "${read_only_boxes[@]}"; do [[ "$name" == "$box" ]] && read_only=yes; done
  if [[ "$read_only" == yes ]]; then
    [[ "$flags" == *,read-only,* ]] || fail "$name is not read-only: $line"
  else
    [[ "$flags" != *,read-only,* ]] || fail "$name is read-only: $line"
  fi
  [[ "$(field 2 "$line")" == Text || "$flags" == *,focusable,* ]] || fail "$name takes no focus"
done
hidden="$(awk -F '\t' '!/^#/ && $9 == "no" { print $10 }' "$layout_file")"
! cut -f3 "$work/tree.txt" | grep -qxF "$hidden" || fail "the never-shown box '$hidden' is there"

# Each list: its six bases, those in sight first, then those scrolled away, off-screen.
for list in 'Основа 1' 'Основа 2'; do
  items="$(awk -F '\t' -v list="$list" '
    $1 == 1 { inside = ($2 == "List" && $3 == list) }
    $1 == 2 && inside { print $2, $3, ($5 ~ /off-screen/ ? "away" : "seen") }' "$work/tree.txt")"
  [[ "$(cut -d' ' -f1,2 <<<"$items" | tr '\n' ' ')" == \
    "ListItem 2 ListItem 4 ListItem 8 ListItem 16 ListItem 32 ListItem 64 " ]] ||
    fail "$list holds: $items"
  [[ "$(cut -d' ' -f3 <<<"$items" | uniq | tr '\n' ' ')" == "seen away " ]] ||
    fail "$list's items in sight and away: $items"
done

# --- Events ---------------------------------------------------------------------------------
stop_file="$work/stop-listening"
: >"$work/events.raw"
timeout "$limit" wine "$probe" events "$caption" "Z:${stop_file//\//\\}" 50 >"$work/events.raw" 2>&1 &
listener_pid=$!
extra_pids+=("$listener_pid")
events() { tr -d '\r' <"$work/events.raw" 2>/dev/null; }
listening() { events | grep -qx ready; }
wait_for -t 30 listening || fail "the probe did not listen: $(events)"
# A failure shows every event the probe was told of.
passed=no
show_events() { [[ "$passed" == yes ]] || echo "UI Automation events:"$'\n'"$(events)" >&2; }
cleanup_steps=(show_events "${cleanup_steps[@]}")

# mark; ACTION...; expect_event LINE: LINE must come among the events after the mark, within ten
# seconds. A line is a kind, a control type, a name and the parent's name, tab-separated; only
# a list item's parent (its list) is compared.
marked=0
mark() { marked="$(events | wc -l)"; }
since_mark() { events | tail -n +"$((marked + 1))" | awk -F '\t' -v OFS='\t' '{
    if ($2 != "ListItem" && NF > 3) NF = 3; print }'; }
came() { since_mark | grep -qxF "$1"; }
expect_event() { wait_for came "$1" || fail "no event '$1' after the mark; since it: $(since_mark)"; }
# The last focus event after the mark, once it is the one expected.
focus_is() { [[ "$(since_mark | grep '^focus' | tail -n1)" == "focus"$'\t'"$1" ]]; }
expect_focus() { wait_for focus_is "$1" || fail "the focus is not on $1: $(since_mark)"; }

# The round of Tab from the assignment, where the window opens with the focus, and back.
xdotool windowfocus --sync "$window"
round=(
  'ListItem	2	Основа 1' 'Edit	Степенен показател 1' 'ListItem	2	Основа 2'
  'Edit	Степенен показател 2' 'Edit	Основа на резултата' 'Button	Изчисли' 'Button	Изчисти'
  'Edit	Степенен показател на резултата' 'Edit	Задание'
)
for stop in "${round[@]}"; do
  mark
  xdotool key Tab
  expect_focus "$stop"
done

# The pupil's session, each step waited for until a screen reader has been told of it.
bases=(2 4 8 16 32 64)
choose() {
  local i
  mark
  # shellcheck disable=SC2046
  click_at $(first_row_of "$1")
  expect_focus "ListItem"$'\t'"2"$'\t'"$2"
  off_the_lists
  for ((i = 1; i < ${#bases[@]}; i++)); do
    mark
    xdotool key Down
    expect_event "selected"$'\t'"ListItem"$'\t'"${bases[i]}"$'\t'"$2"
    [[ "${bases[i]}" == "$3" ]] && break
  done
}
type_into() {
  mark
  replace_text "$1" "$3"
  expect_event "text-changed"$'\t'"Edit"$'\t'"$2"
}
# Wine writes a traced text's characters beyond ASCII as \xxxx, in hex.
trace() { grep -a 'UiaRaiseNotificationEvent' "$program_log" | perl -CS -pe 's/\\([0-9a-f]{4})/chr(hex($1))/ge'; }
announced() { trace | grep -qF "L\"$1\""; }
expect_announcement() {
  wait_for announced "$1" || fail "no notification '$1' was raised; Wine's trace: $(trace)"
}

choose 'List1(0)' 'Основа 1' 8
type_into 'Text2(0)' 'Степенен показател 1' 2
choose 'List1(1)' 'Основа 2' 16
type_into 'Text2(1)' 'Степенен показател 2' 3
mark
compute
expect_event "text-changed"$'\t'"Edit"$'\t'"Основа на резултата"
expect_event "text-changed"$'\t'"Edit"$'\t'"Степенен показател на резултата"
expect_announcement '8 на степен 2, по 16 на степен 3, е равно на 2 на степен 18'
expect_exponent 18 "8^2 * 16^3"

mark
click 'Command1(1)'
expect_event "text-changed"$'\t'"Edit"$'\t'"Степенен показател на резултата"
expect_event "selected"$'\t'"ListItem"$'\t'"2"$'\t'"Основа 1"
expect_event "selected"$'\t'"ListItem"$'\t'"2"$'\t'"Основа 2"
expect_announcement 'Въведените данни и резултатите са изтрити'

# --- The overflow report ----------------------------------------------------------------------
type_into 'Text2(0)' 'Степенен показател 1' 99999
mark
compute
wait_for find_report || fail "no error report appeared"
# Wine adds a focus event for the report's window of its own, in no fixed order.
expect_event $'focus\tButton\tДобре'
probe tree "$caption" >"$work/trees.txt" || fail "the probe could not read the report"
report_tree="$(awk -F '\t' '$1 == 0 { inside = ($5 ~ /dialog/) } inside' "$work/trees.txt")"
[[ -n "$report_tree" ]] || fail "no window is a dialog: $(cat "$work/trees.txt")"
grep -qP '^1\tText\tГрешка по време на изпълнение .6.: +Препълване\t' <<<"$report_tree" ||
  fail "the report's text is not among its elements: $report_tree"
grep -qP '^[1-9]\tButton\tДобре\t' <<<"$report_tree" || fail "the report has no button Добре: $report_tree"
mark
xdotool windowfocus --sync "$report"
xdotool key Return
wait_for no_report || fail "the report did not close"
expect_event $'focus\tButton\tИзчисли'

touch "$stop_file"
wait "$listener_pid"
# Once a Wine delivers notifications to a client, they must arrive here too.
if events | grep -qx $'notification-handler\t0x00000000'; then
  events | grep -qF $'\t8 на степен 2, по 16 на степен 3, е равно на 2 на степен 18' ||
    fail "the equation's notification did not arrive: $(events)"
else
  echo "NOTE: this Wine delivers no notifications to a client ($(events |
    sed -n 's/^notification-handler\t//p')); the program's calls were read from Wine's trace"
fi

passed=yes
echo "PASS: through UI Automation the window's controls are given in reading order with their"
echo "      types, names, AutomationIds and read-only state, the lists' six bases each, no hidden"
echo "      box; Tab went round in the tab order; choosing, typing, Изчисли and Изчисти were"
echo "      told, the equation and the clearing raised as notifications; the report is a dialog"
echo "      with its text and Добре, which took the focus"
