#!/usr/bin/env bash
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

for tool in Xvfb xdotool xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# The visible windows with the caption, the main one first.
windows() { xdotool search --onlyvisible --name "$caption" 2>/dev/null; }
start_program() {
  "$program" >"$work/program.log" 2>&1 &
  program_pid=$!
  window=""
  for _ in $(seq 100); do
    window="$(windows | head -n1)"
    [[ -n "$window" ]] && return
    sleep 0.1
  done
  fail "no window appeared: $(cat "$work/program.log")"
}
# Waits up to ten seconds for the program to end; sets status to its exit status.
wait_for_end() {
  status="still running"
  for _ in $(seq 100); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      wait "$program_pid"
      status=$?
      program_pid=""
      return
    fi
    sleep 0.1
  done
}

# The class docks match: WM_CLASS is "instance", "class"; the entry names the class.
start_program
wm_class="$(xprop -id "$window" WM_CLASS)"
startup_class="$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")"
[[ -n "$startup_class" ]] || fail "the desktop entry names no StartupWMClass"
class="$(sed 's/.*= "[^"]*", "\([^"]*\)"$/\1/' <<<"$wm_class")"
[[ "$class" == "$startup_class" ]] || fail "WM_CLASS $wm_class does not match StartupWMClass=$startup_class"

# The overflow report up, then the window's close request: both close, status 0.
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" 104 69 click 1
xdotool key ctrl+a
xdotool type -- 99999
xdotool mousemove --window "$window" 104 172 click 1
report=""
for _ in $(seq 50); do
  report="$(windows | grep -vx "$window" | head -n1)"
  [[ -n "$report" ]] && break
  sleep 0.1
done
[[ -n "$report" ]] || fail "no error report appeared"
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
