#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real program natively on Wayland, in a headless weston of its own, and checks
# what the compositor made of it, as weston's own scene graph shows: a mapped top-level window
# of the program's process, with the full caption and the application id, big enough for the
# design's client area; that the window asked for the design's fixed size; then that it keeps
# running until stopped. Headless weston has no input devices, so the program is stopped by its
# PID, as weston is.
#
#   wayland_window_test.sh PROGRAM APP_ID
#
# Exits 77 (reported as skipped) when weston or Qt's Wayland platform plugin is missing.
set -uo pipefail

program="$1"
app_id="$2"

source "$(dirname "$0")/../lib/common.sh"
source "$(dirname "$0")/../lib/window_layout.sh"
caption="$(name_of MainForm)"
read -r _ _ client_width client_height <<<"$(layout MainForm)"
require_tools weston weston-debug
plugins="$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)"
if ! ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1; then
  echo "SKIP: Qt's Wayland platform plugin (qt6-wayland) is not installed"
  exit 77
fi

work="$(mktemp -d)"
chmod 700 "$work"
weston_pid=""
program_pid=""
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null && wait "$program_pid" 2>/dev/null
  [[ -n "$weston_pid" ]] && kill "$weston_pid" 2>/dev/null && wait "$weston_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$work"
socket="power-product-test-$$"
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
  --socket="$socket" --idle-time=0 --debug >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [[ -S "$work/$socket" ]] && break
  kill -0 "$weston_pid" 2>/dev/null || fail "weston ended: $(cat "$work/weston.log")"
  sleep 0.1
done
[[ -S "$work/$socket" ]] || fail "weston did not open its socket: $(cat "$work/weston.log")"

unset DISPLAY
export WAYLAND_DISPLAY="$socket"
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$program" >"$work/program.log" 2>&1 &
program_pid=$!
log="$work/program.log"
# The compositor's view of the program's top-level surface, once it is mapped: weston lists a
# surface in its scene graph only after a buffer has been drawn into it and committed.
view=""
for _ in $(seq 100); do
  weston-debug scene-graph >"$work/scene" 2>/dev/null
  view="$(grep -A1 "role xdg_toplevel, PID $program_pid," "$work/scene")"
  [[ -n "$view" ]] && break
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(grep -v '^\[' "$log" | head)"
  sleep 0.1
done
[[ -n "$view" ]] || fail "weston shows no top-level window of the program: $(cat "$work/scene")"
title="$(sed -n "1s/.* top-level window '\(.*\)' of .*/\1/p" <<<"$view")"
[[ "$title" == *" $caption" ]] || fail "caption: $(head -n1 <<<"$view")"
shown_id="$(sed -n "1s/.* top-level window '.*' of \(.*\), 0x[0-9a-f]*):$/\1/p" <<<"$view")"
[[ "$shown_id" == "$app_id" ]] || fail "app id: $(head -n1 <<<"$view")"
# The surface holds the client area and the title bar Qt draws around it.
read -r x1 y1 x2 y2 < <(sed -n '2s/.*position: (\(-\?[0-9]*\), \(-\?[0-9]*\)) -> (\(-\?[0-9]*\), \(-\?[0-9]*\)).*/\1 \2 \3 \4/p' <<<"$view")
[[ -n "${y2:-}" ]] || fail "no position in: $view"
width=$((x2 - x1))
height=$((y2 - y1))
((width >= client_width && height >= client_height)) || fail "the window is ${width}x${height}"
# The size hints, from the client's side: the requests' text is the same in every libwayland.
grep -qF "set_min_size($client_width, $client_height)" "$log" || fail "minimum size: $(grep -o 'set_min_size(.*)' "$log")"
grep -qF "set_max_size($client_width, $client_height)" "$log" || fail "maximum size: $(grep -o 'set_max_size(.*)' "$log")"

sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "the program ended by itself: $(grep -v ' -> \|^\[' "$log" | head)"
if grep -v '^\[' "$log" | grep -qi 'fatal\|error'; then
  fail "the program reported: $(grep -v '^\[' "$log" | grep -i 'fatal\|error' | head -n3)"
fi
echo "PASS: on Wayland (headless weston) the window is $width x $height with its title bar,"
echo "      fixed at $client_width x $client_height, titled '$caption', app id $app_id"
