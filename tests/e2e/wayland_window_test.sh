#!/usr/bin/env bash
# Starts the real program natively on Wayland, in a headless weston of its own, and checks
# what the compositor is told: a top-level window of the design's fixed size, the full
# caption, the application id, and a drawn buffer; then that it keeps running until stopped.
# Headless weston has no input devices, so the program is stopped by its PID, as weston is.
#
#   wayland_window_test.sh PROGRAM APP_ID
#
# Exits 77 (reported as skipped) when weston or Qt's Wayland platform plugin is missing.
set -uo pipefail

program="$1"
app_id="$2"
caption='Математика - произведение от степени'

source "$(dirname "$0")/../lib/common.sh"
require_tools weston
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
  --socket="$socket" --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
for _ in $(seq 100); do
  [[ -S "$work/$socket" ]] && break
  kill -0 "$weston_pid" 2>/dev/null || fail "weston ended: $(cat "$work/weston.log")"
  sleep 0.1
done
[[ -S "$work/$socket" ]] || fail "weston did not open its socket: $(cat "$work/weston.log")"

unset DISPLAY
WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
  "$program" >"$work/program.log" 2>&1 &
program_pid=$!
# Drawn: a buffer was attached and committed to a surface.
for _ in $(seq 100); do
  grep -q 'wl_surface@[0-9]*\.commit()' "$work/program.log" && grep -q 'set_app_id' "$work/program.log" && break
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended: $(grep -v ' -> \|^\[' "$work/program.log" | head)"
  sleep 0.1
done
log="$work/program.log"
grep -q 'xdg_wm_base@[0-9]*\.get_xdg_surface' "$log" || fail "no xdg-shell surface: the program did not run on Wayland"
grep -q 'xdg_surface@[0-9]*\.get_toplevel' "$log" || fail "no top-level window"
grep -q "set_title(\"[^\"]* $caption\")" "$log" || fail "caption: $(grep -o 'set_title(.*)' "$log")"
grep -q "set_app_id(\"$app_id\")" "$log" || fail "app id: $(grep -o 'set_app_id(.*)' "$log")"
grep -q 'set_min_size(473, 345)' "$log" || fail "minimum size: $(grep -o 'set_min_size(.*)' "$log")"
grep -q 'set_max_size(473, 345)' "$log" || fail "maximum size: $(grep -o 'set_max_size(.*)' "$log")"
# The buffer holds the 473 x 345 client area and the title bar Qt draws around it.
read -r width height < <(grep -o 'create_buffer(new id wl_buffer@[0-9]*, [0-9]*, [0-9]*, [0-9]*' "$log" |
  head -n1 | awk -F', ' '{print $3, $4}')
[[ -n "${width:-}" ]] || fail "no buffer was made"
((width >= 473 && height >= 345)) || fail "the buffer is ${width}x${height}"
grep -q 'wl_surface@[0-9]*\.attach(wl_buffer' "$log" || fail "no buffer was attached"

sleep 1
kill -0 "$program_pid" 2>/dev/null || fail "the program ended by itself: $(grep -v ' -> \|^\[' "$log" | head)"
if grep -v '^\[' "$log" | grep -qi 'fatal\|error'; then
  fail "the program reported: $(grep -v '^\[' "$log" | grep -i 'fatal\|error' | head -n3)"
fi
echo "PASS: on Wayland (headless weston) the window is $width x $height with its title bar,"
echo "      fixed at 473 x 345, titled '$caption', app id $app_id"
