# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the real-window and Wine scripts: a private Xvfb display and the program on it.
#
#   source x11_session.sh; require_tools TOOL...; start_xvfb
#   start_program [NAME=VALUE...]   starts $program, sets program_pid and window
#   wait_for_end                    sets status, "still running" after ten seconds
#   windows                         the visible windows titled with $caption, main one first
#
# Everything started is stopped on exit: the PIDs in extra_pids, the program, Xvfb, after the
# functions named in cleanup_steps (for what is not stopped by a PID). Set program and caption
# first; start_program also takes a program that is a command with arguments, program=(...).

# shellcheck disable=SC2154 # program and caption: set by the script that sources this
work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
extra_pids=()
cleanup_steps=()
cleanup() {
  local pid step
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null
  for step in "${cleanup_steps[@]}"; do "$step"; done
  for pid in "${extra_pids[@]}" "$xvfb_pid"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# -displayfd picks a free display and tells its number once the server is ready. -noreset: by
# default the server resets as its last client leaves, and a program connecting during the
# reset, between two tests, is refused ("could not connect to display").
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  DISPLAY=":$(head -n1 "$work/display")"
  export DISPLAY
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime"
  unset QT_QPA_PLATFORM WAYLAND_DISPLAY
}

# Whether a window manager has taken the display on.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# start_openbox: a window manager on the display, stopped with the rest. Under Wine, dialogs
# take no clicks without one.
start_openbox() {
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  extra_pids+=("$!")
  wait_for wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"
}

windows() { xdotool search --onlyvisible --name "$caption" 2>/dev/null; }

starts=0
start_program() {
  starts=$((starts + 1))
  program_log="$work/program-$starts.log"
  env "$@" "${program[@]}" >"$program_log" 2>&1 &
  program_pid=$!
  window=""
  find_window() {
    window="$(windows | head -n1)"
    [[ -n "$window" ]]
  }
  wait_for -t "${window_timeout:-10}" find_window || fail "no window appeared: $(cat "$program_log")"
}

# shellcheck disable=SC2034 # status: for the script that sources this
wait_for_end() {
  status="still running"
  program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
  if wait_for program_ended; then
    wait "$program_pid"
    status=$?
    program_pid=""
  fi
}
