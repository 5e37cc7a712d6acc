#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs Debian's own checker, lintian, on the Debian package: any error or warning fails;
# informational and pedantic tags are shown, not failed. Without DEB, builds the package from
# BUILD_DIR into a temporary folder first, with the umask Debian gives its users (0002), as the
# package's modes must not depend on who builds it.
#
#   deb_lint_test.sh BUILD_DIR [DEB]
# Exits 77 (skipped) when lintian or dpkg-shlibdeps (dpkg-dev) is not installed.
set -euo pipefail

build_dir="$(cd "$1" && pwd)"
source "$(dirname "$0")/../lib/common.sh"
require_tools lintian dpkg-shlibdeps

deb="${2:-}"
if [[ -z "$deb" ]]; then
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
  (umask 0002 && cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$out") >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log"
    echo "FAIL: cpack"
    exit 1
  }
  deb="$(ls "$out"/power-product_*.deb)"
fi

# lintian warns that it runs as root, which CI does; the tags go to standard output.
if ! lintian --fail-on error,warning --display-info --pedantic --tag-display-limit 0 "$deb"; then
  echo "FAIL: lintian found errors or warnings in $(basename "$deb")"
  exit 1
fi
echo "PASS: lintian finds no error and no warning in $(basename "$deb")"
