#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one Windows test program under Wine and passes its exit status on. The prefix is
# WINEPREFIX if set, else one made beside the program on first use; WINEPATH may name more
# DLL folders (the compiler's runtime is added here).
#
#   wine_run.sh PROGRAM.exe [ARGUMENTS...]
#
# Exits 77 (skipped) when Wine is not installed.
set -uo pipefail

source "$(dirname "$0")/wine_prefix.sh"
require_tools wine wineboot wineserver

program="$1"
shift
use_wine_prefix "${WINEPREFIX:-$(cd "$(dirname "$program")" && pwd)/wine-prefix}"
make_wine_prefix || {
  echo "FAIL: could not make the Wine prefix $WINEPREFIX"
  exit 1
}
WINEPATH="$(mingw_runtime_winepath)${WINEPATH:+;$WINEPATH}"
export WINEPATH

wine "$program" "$@"
status=$?
# Wine's server outlives its last program by a few seconds; wait so nothing is left behind.
wineserver -w
exit "$status"
