#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every web test on a site folder, side by side where they can be:
#
#   tests/web/all.sh SITE              the three browser engines, Apache and nginx, then Orca
#   tests/web/all.sh SITE --orca-only  Orca alone, in Chromium and in Firefox
#
# Each test has its own browser profiles, display, server and port, so the browser engines' and
# the servers' tests run at once; so do the two Orca tests where each can have a process
# namespace of its own (Orca allows one Orca a user), and else one after the other. Each test's
# output is shown whole once it has ended; the script fails if any test did.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
site="$1"
orca_only=no
[[ "${2:-}" == --orca-only ]] && orca_only=yes
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
failed=()

# Starts a test in the background, its output in a log of its own.
names=()
pids=()
start() {
  local name="$1"
  shift
  names+=("$name")
  "$@" >"$logs/$name.log" 2>&1 &
  pids+=($!)
}
# The answers a server gives, then the pupil's session and offline use through it.
served_site() {
  bash "$here/run.sh" server_test.py "$site" --server "$1" &&
    bash "$here/run.sh" "$site" --server "$1" PupilSession Offline
}
# Waits for the tests started, and shows each one's output in turn.
finish() {
  local i status
  for i in "${!pids[@]}"; do
    status=0
    wait "${pids[i]}" || status=$?
    # 77: skipped, as each test says why (under CI=true a test fails instead).
    if ((status != 0 && status != 77)); then
      failed+=("${names[i]}")
    fi
    echo "=== web test: ${names[i]}"
    cat "$logs/${names[i]}.log"
  done
  names=()
  pids=()
}

if [[ $orca_only == no ]]; then
  for browser in chromium firefox webkit; do
    start "$browser" bash "$here/run.sh" "$site" --browser "$browser"
  done
  for server in apache nginx; do
    start "$server" served_site "$server"
  done
  finish
fi

if unshare --map-current-user --pid --fork --mount-proc --kill-child true 2>/dev/null ||
  { ((EUID == 0)) && unshare --pid --fork --mount-proc --kill-child true 2>/dev/null; }; then
  for browser in chromium firefox; do
    start "orca-$browser" bash "$here/screen_reader_run.sh" "$site" --browser "$browser"
  done
  finish
else
  for browser in chromium firefox; do
    start "orca-$browser" bash "$here/screen_reader_run.sh" "$site" --browser "$browser"
    finish
  done
fi

if ((${#failed[@]})); then
  echo "FAIL: the web tests ${failed[*]}"
  exit 1
fi
echo "PASS: every web test"
