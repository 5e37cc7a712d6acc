#!/usr/bin/env bash
# Runs a command on a private Xvfb display (picked with -displayfd) and stops the server by
# its PID afterwards; the command's exit status is the script's.
#
#   with_xvfb.sh COMMAND [ARGUMENTS...]
#
# Exits 77 (reported as skipped) when Xvfb is missing.
set -uo pipefail

if ! command -v Xvfb >/dev/null; then
  echo "SKIP: Xvfb is not installed"
  exit 77
fi

work="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
  echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
"$@"
