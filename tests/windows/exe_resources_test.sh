#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the Windows executable is a proper Windows program: a GUI-subsystem program (no
# console window), whose resources carry the program icon (the build's .ico, with its
# pictures from 16 to 256 pixels), the project's version, both as numbers (1.00 is 1,0,0,0,
# the file version a management tool's detection rule compares) and as text, the Bulgarian
# name as FileDescription (what Task Manager and Explorer show) and as ProductName (as the
# installers and Uninstall.exe have it), a LegalCopyright, and an application manifest:
# Windows 10 and 11 supported, run as the user who starts it, per-monitor DPI aware as Qt 6
# makes itself, and long paths allowed.
#
#   exe_resources_test.sh PROGRAM.exe ICON.ico VERSION
# Exits 77 (skipped) when wrestool, icotool (icoutils), python3 or the MinGW objdump is missing.
set -euo pipefail

exe="$1"
ico="$2"
version="$3"
objdump=x86_64-w64-mingw32-objdump
source "$(dirname "$0")/../lib/common.sh"
require_tools wrestool icotool "$objdump" strings od python3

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
# version's high and low halves, each two little-endian 16-bit numbers, minor first.
[[ "$version" =~ ^([0-9]+)\.([0-9]+)$ ]] || fail "the version '$version' is not MAJOR.MINOR"
major=$((10#${BASH_REMATCH[1]})) minor=$((10#${BASH_REMATCH[2]}))
le16() { printf '%02x%02x' $(($1 & 255)) $(($1 >> 8)); }
expected_fixed="$(le16 "$minor")$(le16 "$major")00000000"
fixed="$(od -An -v -tx1 "$work/version.bin" | tr -d ' \n' |
  grep -o 'bd04effe.\{8\}.\{16\}' | cut -c17-32 || true)"
[[ "$fixed" == "$expected_fixed" ]] ||
  fail "the numeric file version is not $major,$minor,0,0 ($fixed, not $expected_fixed)"
# The string table: each name is followed by its value, both UTF-16.
for name in FileVersion ProductVersion; do
  value="$(strings -el -n 1 "$work/version.bin" | grep -A1 -x "$name" | sed -n 2p)"
  [[ "$value" == "$version" ]] || fail "$name is '$value', not $version"
done

strings_table="$(python3 "$(dirname "$0")/version_strings.py" "$work/version.bin")" ||
  fail "the version resource could not be read"
version_string() { awk -F '\t' -v name="$1" '$1 == "040204B0" && $2 == name { print $3 }' <<<"$strings_table"; }
for name in FileDescription ProductName; do
  [[ "$(version_string "$name")" == "Математика - произведение от степени" ]] ||
    fail "the Bulgarian $name is '$(version_string "$name")'"
done
[[ "$(version_string LegalCopyright)" =~ ^©\ [0-9]{4}(-[0-9]{4})?\ [^\ ]+$ ]] ||
  fail "the LegalCopyright is '$(version_string LegalCopyright)'"

# The manifest Windows reads when it starts the program: resource type 24, name 1.
wrestool -x --raw --type=24 --name=1 "$exe" >"$work/manifest.xml"
[[ -s "$work/manifest.xml" ]] || fail "no application manifest in the resources"
manifest="$(tr -s ' \n\r\t' ' ' <"$work/manifest.xml")"
for wanted in \
  '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
  '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' \
  '>PerMonitorV2</dpiAwareness>' \
  '>true/pm</dpiAware>' \
  '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>'; do
  [[ "$manifest" == *"$wanted"* ]] || fail "the manifest lacks $wanted: $manifest"
done

echo "PASS: Windows GUI program with the icon from 16 to 256 px, version $version, the Bulgarian"
echo "      name as description and product, a copyright and a manifest for Windows 10 and 11,"
echo "      asInvoker, DPI aware, long paths allowed"
