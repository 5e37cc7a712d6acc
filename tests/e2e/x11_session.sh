# Sourced by the real-window scripts: a private Xvfb display and the program on it.
#
#   source x11_session.sh; require_tools TOOL...; start_xvfb
#   start_program [NAME=VALUE...]   sets program_pid and window
#   wait_for_end                    sets status, "still running" after ten seconds
#
# Everything started is stopped by its PID on exit. Set program and caption first.

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
extra_pids=()
cleanup() {
  local pid
  for pid in "${extra_pids[@]}" "$program_pid" "$xvfb_pid"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

source "$(dirname "${BASH_SOURCE[0]}")/../require_tools.sh"

# -displayfd picks a free display and tells its number once the server is ready.
start_xvfb() {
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
}

# The visible windows with the caption, the main one first.
windows() { xdotool search --onlyvisible --name "$caption" 2>/dev/null; }

starts=0
start_program() {
  starts=$((starts + 1))
  local log="$work/program-$starts.log"
  env "$@" "$program" >"$log" 2>&1 &
  program_pid=$!
  window=""
  for _ in $(seq 100); do
    window="$(windows | head -n1)"
    [[ -n "$window" ]] && return
    sleep 0.1
  done
  fail "no window appeared: $(cat "$log")"
}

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
