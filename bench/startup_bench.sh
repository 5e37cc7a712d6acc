#!/usr/bin/env bash
# Startup benchmark: under Xvfb, starts power-product and a minimal Qt Widgets window with
# the same sixteen widgets, alternately, and compares the time from start to the window
# being mapped and the peak resident memory. Medians over RUNS runs each, after a warm-up.
#
#   bench/startup_bench.sh [BUILD_DIR] [RUNS]     (defaults: build-bench, 15)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build-bench}"
runs="${2:-15}"
timer="$build_dir/bench/launch_timer"
program="$build_dir/app/power-product"
minimal="$build_dir/bench/minimal_window"
for file in "$timer" "$program" "$minimal"; do
  [[ -x "$file" ]] || {
    echo "missing $file: build with cmake --build $build_dir" >&2
    exit 1
  }
done

work="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR="$work"
unset QT_QPA_PLATFORM

measure() { "$timer" "$1" | sed 's/map_ms=\([^ ]*\) rss_kb=\(.*\)/\1 \2/'; }

measure "$program" >/dev/null
measure "$minimal" >/dev/null
for _ in $(seq "$runs"); do
  measure "$program" >>"$work/program"
  measure "$minimal" >>"$work/minimal"
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
p_ms="$(cut -d' ' -f1 "$work/program" | median)"
m_ms="$(cut -d' ' -f1 "$work/minimal" | median)"
p_kb="$(cut -d' ' -f2 "$work/program" | median)"
m_kb="$(cut -d' ' -f2 "$work/minimal" | median)"

echo "runs each:            $runs (after one warm-up each, alternating)"
echo "time to mapped, ms:   power-product $p_ms   minimal $m_ms   ratio $(awk -v a="$p_ms" -v b="$m_ms" 'BEGIN {printf "%.3f", a / b}')"
echo "peak RSS, KiB:        power-product $p_kb   minimal $m_kb   ratio $(awk -v a="$p_kb" -v b="$m_kb" 'BEGIN {printf "%.3f", a / b}')"
