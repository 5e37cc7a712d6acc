#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one of the window's Qt Test suites, built for Windows, under Wine: on a private X display
# with a window manager (without one, Wine hands a new window the focus only seconds later),
# in a prefix where "Times New Roman" resolves as on Windows. Under Wine Qt Test's report
# reaches no console, so it is written to a file and printed from there.
#
#   wine_suite.sh SUITE.exe [QT TEST ARGUMENTS...]
#
# The prefix is the one wine_run.sh uses beside the suite. Exits 77 (skipped) when Wine, Xvfb,
# openbox or xprop is missing.
set -uo pipefail

here="$(dirname "$0")"
suite="$1"
shift
source "$here/../lib/x11_session.sh"
source "$here/wine_prefix.sh"
require_tools wine wineboot wineserver Xvfb openbox xprop
start_xvfb
openbox --sm-disable >"$work/openbox.log" 2>&1 &
extra_pids=("$!")
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_for wm_running || fail "openbox did not start: $(cat "$work/openbox.log")"

use_wine_prefix "${WINEPREFIX:-$(cd "$(dirname "$suite")" && pwd)/wine-prefix}"
make_wine_prefix || fail "could not make the Wine prefix $WINEPREFIX"
(
  flock 8
  if [[ ! -f "$WINEPREFIX/.times-new-roman" ]]; then
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /t REG_SZ \
      /d 'Liberation Serif' /f >"$work/reg.log" 2>&1 && touch "$WINEPREFIX/.times-new-roman"
  fi
) 8>"$WINEPREFIX/.lock"
[[ -f "$WINEPREFIX/.times-new-roman" ]] || fail "reg add: $(cat "$work/reg.log")"

# Wine maps the Linux root as drive Z:.
"$here/wine_run.sh" "$suite" "$@" -o "Z:$work/report.txt,txt"
status=$?
[[ -f "$work/report.txt" ]] || fail "the suite wrote no report (status $status)"
cat "$work/report.txt"
exit "$status"
