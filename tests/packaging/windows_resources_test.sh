#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles the Windows resource script (icon and version information) with the MinGW
# resource compiler, to prove it well-formed without a Windows build, and checks that it
# carries the project's version: as text, and as the four numbers Windows compares (1.00 is
# 1,0,0,0; 1.01 is 1,1,0,0).
#
#   windows_resources_test.sh RC_FILE VERSION
# Exits 77 (skipped) when x86_64-w64-mingw32-windres is not installed.
set -euo pipefail

rc_file="$1"
version="$2"
windres=x86_64-w64-mingw32-windres
source "$(dirname "$0")/../lib/common.sh"
require_tools "$windres"

[[ "$version" =~ ^([0-9]+)\.([0-9]+)$ ]] || fail "the version '$version' is not MAJOR.MINOR"
numbers="$((10#${BASH_REMATCH[1]})), $((10#${BASH_REMATCH[2]})), 0, 0"

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
# The script needs no headers, so the host's C preprocessor serves.
"$windres" --preprocessor=cpp --preprocessor-arg=-P -i "$rc_file" -O coff -o "$out/resources.o"
"$windres" --preprocessor=cpp --preprocessor-arg=-P -i "$rc_file" -O rc -o "$out/decompiled.rc"
for field in FILEVERSION PRODUCTVERSION; do
  grep -qxE "[[:space:]]*$field $numbers" "$out/decompiled.rc" ||
    fail "no $field $numbers: $(grep -E "^[[:space:]]*$field" "$out/decompiled.rc")"
done
for name in FileVersion ProductVersion; do
  grep -qF "VALUE \"$name\", \"$version\"" "$out/decompiled.rc" ||
    fail "no $name $version: $(grep "\"$name\"" "$out/decompiled.rc")"
done
echo "PASS: the resource script compiles, with file and product version $version ($numbers)"
