#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles the Windows resource script (icon and version information) with the MinGW
# resource compiler, to prove it well-formed without a Windows build.
#
#   windows_resources_test.sh RC_FILE
# Exits 77 (skipped) when x86_64-w64-mingw32-windres is not installed.
set -euo pipefail

rc_file="$1"
windres=x86_64-w64-mingw32-windres
source "$(dirname "$0")/../lib/common.sh"
require_tools "$windres"

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# The script needs no headers, so the host's C preprocessor serves.
"$windres" --preprocessor=cpp --preprocessor-arg=-P -i "$rc_file" -O coff -o "$out/resources.o"
"$windres" --preprocessor=cpp --preprocessor-arg=-P -i "$rc_file" -O rc -o "$out/decompiled.rc"
grep -q 'FILEVERSION 1, 0, 0, 0' "$out/decompiled.rc" || fail "no FILEVERSION 1,0,0,0"
grep -q '"ProductVersion", "1.00"' "$out/decompiled.rc" || fail "no ProductVersion 1.00"
echo "PASS: the resource script compiles, with file and product version 1.00"
