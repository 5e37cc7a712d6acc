#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Startup benchmark: under Xvfb, starts power-product and a minimal Qt Widgets window with
# the same sixteen widgets, alternately, and compares the time from start to the window being
# mapped and to its first painted frame, and the peak resident memory. Medians over RUNS runs
# each, after a warm-up, under two conditions: no session bus at all, and a private session bus
# with the accessibility bus running but no screen reader (as on a GNOME or KDE desktop where
# no one has switched a reader on).
#
#   bench/startup_bench.sh [BUILD_DIR] [RUNS]     (defaults: build-bench, 15)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build-bench}"
runs="${2:-15}"
timer="$build_dir/bench/launch_timer"
program="$build_dir/app/power-product"
minimal="$build_dir/bench/minimal_window"

# Inside the private session: the alternating runs, written to the folder given.
if [[ "${BENCH_MEASURE_INTO:-}" ]]; then
  measure() { "$timer" "$1" | sed 's/map_ms=\([^ ]*\) paint_ms=\([^ ]*\) rss_kb=\(.*\)/\1 \2 \3/'; }
  measure "$program" >/dev/null
  measure "$minimal" >/dev/null
  for _ in $(seq "$runs"); do
    measure "$program" >>"$BENCH_MEASURE_INTO/program"
    measure "$minimal" >>"$BENCH_MEASURE_INTO/minimal"
  done
  exit 0
fi

for file in "$timer" "$program" "$minimal"; do
  [[ -x "$file" ]] || {
    echo "missing $file: build with cmake --build $build_dir" >&2
    exit 1
  }
done
for tool in Xvfb dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null || {
    echo "missing $tool: bash scripts/install-deps.sh test" >&2
    exit 1
  }
done

work="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
  3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
unset QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY AT_SPI_BUS_ADDRESS
# Settings, caches and sockets of the benchmark's own, so that the accessibility switch is
# off (its default) whatever the desktop it runs on says.
mkdir -m 700 "$work/runtime"
mkdir "$work/config" "$work/cache" "$work/data" "$work/none" "$work/bus"
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
export XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"

# Without a session bus; a display's autolaunched one is ruled out too.
env -u DBUS_SESSION_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
  BENCH_MEASURE_INTO="$work/none" bash "$0" "$build_dir" "$runs"
# With the accessibility bus up before either program starts, and no reader.
BENCH_MEASURE_INTO="$work/bus" dbus-run-session -- bash -c '
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null
  exec bash "$@"' bash "$0" "$build_dir" "$runs" 2> >(grep -v -e 'Activating service' \
  -e 'Successfully activated' -e 'Failed to set fd limit' -e 'SpiRegistry daemon' >&2)

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
report() {
  local folder="$1" column="$2" what="$3" p m
  p="$(cut -d' ' -f"$column" "$folder/program" | median)"
  m="$(cut -d' ' -f"$column" "$folder/minimal" | median)"
  printf '%-22s power-product %s   minimal %s   ratio %s\n' "$what" "$p" "$m" "$(ratio "$p" "$m")"
}

echo "runs each:            $runs (after one warm-up each, alternating)"
for condition in none bus; do
  if [[ "$condition" == none ]]; then
    echo "no session bus:"
  else
    echo "accessibility bus, no screen reader:"
  fi
  report "$work/$condition" 1 "  time to mapped, ms:"
  report "$work/$condition" 2 "  first frame, ms:"
  report "$work/$condition" 3 "  peak RSS, KiB:"
done
