#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a private Xvfb display (picked with -displayfd) and stops the server by
# its PID afterwards; the command's exit status is the script's.
#
#   with_xvfb.sh COMMAND [ARGUMENTS...]
#
# Exits 77 (reported as skipped) when Xvfb is missing.
set -uo pipefail

source "$(dirname "$0")/../lib/x11_session.sh"
require_tools Xvfb
start_xvfb
"$@"
