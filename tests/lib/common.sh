# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripted tests: what every one of them needs.
#
#   require_tools TOOL...   exits 77 (reported as skipped) when a tool is missing
#   fail MESSAGE...         reports a failure on standard error and exits 1
#   wait_for [-t SECONDS] COMMAND...
#                           runs COMMAND every tenth of a second until it succeeds, for ten
#                           seconds (or SECONDS) at most; fails (status 1) if it never does

require_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

# On standard error, so that a failure inside a command substitution is still seen.
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

wait_for() {
  local seconds=10
  if [[ "$1" == -t ]]; then
    seconds="$2"
    shift 2
  fi
  local tries=$((seconds * 10))
  while ((tries-- > 0)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
