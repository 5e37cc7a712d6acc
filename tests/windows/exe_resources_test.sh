#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the Windows executable is a proper Windows program: a GUI-subsystem program (no
# console window), whose resources carry the program icon (the build's .ico, with its pictures
# from 16 to 256 pixels) and the version 1.00, both as numbers and as text.
#
#   exe_resources_test.sh PROGRAM.exe ICON.ico
# Exits 77 (skipped) when wrestool, icotool (icoutils) or the MinGW objdump is missing.
set -euo pipefail

exe="$1"
ico="$2"
objdump=x86_64-w64-mingw32-objdump
source "$(dirname "$0")/../lib/common.sh"
require_tools wrestool icotool "$objdump" strings od

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

subsystem="$("$objdump" -p "$exe" | awk '$1 == "Subsystem" {print $2, $3, $4}')"
[[ "$subsystem" == "00000002 (Windows GUI)" ]] || fail "subsystem is '$subsystem', not Windows GUI"

# The icon group, put back together as an .ico file, is the build's icon byte for byte.
wrestool -x --type=group_icon "$exe" >"$work/exe.ico"
[[ -s "$work/exe.ico" ]] || fail "no icon in the resources"
icons="$(icotool -l "$work/exe.ico")"
for size in 16 24 32 48 64 128 256; do
  grep -q -- "--width=$size --height=$size --bit-depth=4" <<<"$icons" ||
    fail "no $size px icon: $icons"
done
# wrestool pads what it puts together with zeros; the icon file is what comes before.
cmp -s -n "$(stat -c %s "$ico")" "$work/exe.ico" "$ico" ||
  fail "the icon in the resources is not $ico"

wrestool -x --raw --type=version "$exe" >"$work/version.bin"
[[ -s "$work/version.bin" ]] || fail "no version information in the resources"
# VS_FIXEDFILEINFO follows its signature 0xFEEF04BD: structure version, then the file
# version's high and low halves, 1.0 and 0.0.
fixed="$(od -An -v -tx1 "$work/version.bin" | tr -d ' \n' |
  grep -o 'bd04effe.\{8\}.\{16\}' | cut -c17-32 || true)"
[[ "$fixed" == "0000010000000000" ]] || fail "the numeric file version is not 1,0,0,0 ($fixed)"
# The string table: each name is followed by its value, both UTF-16.
for name in FileVersion ProductVersion; do
  value="$(strings -el -n 1 "$work/version.bin" | grep -A1 -x "$name" | sed -n 2p)"
  [[ "$value" == "1.00" ]] || fail "$name is '$value', not 1.00"
done

echo "PASS: Windows GUI program with the icon from 16 to 256 px and version 1.00"
