#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the program where no window can be opened: no display at all, an X display that
# nobody serves, a Wayland display that nobody serves. Each time it must print one line of its
# own on standard error and exit with status 1, not abort. Where a window can be opened, the
# toolkit's messages from its start must reach standard error.
#
#   no_display_test.sh PROGRAM
set -uo pipefail

program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../lib/common.sh"

require_tools python3

# Whether anything answers a connection to X display :$1 the ways an X client tries: the
# abstract socket (a server of another user or mount namespace may hold it with no file in
# our /tmp/.X11-unix), the socket file, and TCP.
display_answers() {
  python3 - "$1" <<'EOF_PY'
import socket, sys

n = int(sys.argv[1])
for family, address in ((socket.AF_UNIX, f"\0/tmp/.X11-unix/X{n}"),
                        (socket.AF_UNIX, f"/tmp/.X11-unix/X{n}"),
                        (socket.AF_INET, ("127.0.0.1", 6000 + n))):
    with socket.socket(family, socket.SOCK_STREAM) as s:
        s.settimeout(2)
        try:
            s.connect(address)
        except OSError:
            continue
        sys.exit(0)
sys.exit(1)
EOF_PY
}

# An X display number with no server behind it: a connection to it must have failed.
free_display=99
while [[ -e "/tmp/.X$free_display-lock" ]] || display_answers "$free_display"; do
  free_display=$((free_display + 1))
done
mkdir -m 700 "$work/runtime"

no_display_line='power-product: няма графичен дисплей (X11 или Wayland), на който да се отвори прозорецът'
check() {
  local what="$1"
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" "$@" \
    "$program" >"$work/out" 2>"$work/err" </dev/null
  local status=$?
  [[ "$status" == "1" ]] || fail "$what: exit status $status, stderr: $(cat "$work/err")"
  [[ ! -s "$work/out" ]] || fail "$what: wrote to standard output: $(cat "$work/out")"
  [[ "$(wc -l <"$work/err")" == "1" ]] || fail "$what: not one line on stderr: $(cat "$work/err")"
  [[ "$(cat "$work/err")" == "$no_display_line" ]] || fail "$what: the line is: $(cat "$work/err")"
}

check "no display"
check "DISPLAY=:$free_display, no server" DISPLAY=":$free_display"
check "Wayland display with no compositor" WAYLAND_DISPLAY=nobody-here QT_QPA_PLATFORM=wayland
# The toolkit's own messages while it starts are held for the report above, and passed on as
# soon as the toolkit has started: an administrator debugging a start still sees them. Here
# they are Qt's report of the plugins it loads, the platform plugin's among them.
env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen \
  QT_DEBUG_PLUGINS=1 "$program" >/dev/null 2>"$work/started" </dev/null &
started=$!
wait_for grep -q 'platforms/libqoffscreen\.so' "$work/started"
loaded=$?
kill "$started" 2>/dev/null
wait "$started" 2>/dev/null
((loaded == 0)) || fail "the toolkit's messages from its start were not passed on:" \
  "$(head -c 2000 "$work/started")"

echo "PASS: with no display the program says so in one line and exits with status 1:"
echo "      $(cat "$work/err")"
