#!/usr/bin/env bash
# Installs the Windows installer silently in a fresh Wine prefix and checks what a Windows
# machine gets: the program's folder under Program Files, a Start-menu entry, the entry in
# the list of installed programs with version 1.00; then uninstalls it and checks that the
# folder's files and the Start-menu entry are gone.
#
#   installer_test.sh SETUP.exe
# Exits 77 (skipped) when Wine is not installed.
set -uo pipefail

setup="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
source "$(dirname "$0")/wine_prefix.sh"
require_tools wine wineboot wineserver

work="$(mktemp -d)"
cleanup() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

use_wine_prefix "$work/prefix"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
export HOME="$work/home"
mkdir -p "$HOME"
unset DISPLAY WINEPATH
make_wine_prefix || fail "could not make the Wine prefix: $(cat "$WINEPREFIX/wineboot.log")"

wine "$setup" /S >"$work/setup.log" 2>&1 || fail "the installer failed: $(cat "$work/setup.log")"

folder="$WINEPREFIX/drive_c/Program Files/power-product"
expected="$( (program_folder_files && echo Uninstall.exe) | LC_ALL=C sort -f)"
installed="$(cd "$folder" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort -f)"
[[ "$installed" == "$expected" ]] ||
  fail "Program Files/power-product holds: $installed"

menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
shortcut="$(find "$menu" -name 'power-product*.lnk' 2>/dev/null | head -n1)"
[[ -n "$shortcut" ]] || fail "no Start-menu entry under $menu"
target="$(strings -a "$shortcut" | grep -i '^C:.*\.exe$' | head -n1)"
[[ "$target" == 'C:\Program Files\power-product\power-product.exe' ]] ||
  fail "the Start-menu entry starts '$target'"

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\power-product'
entry="$(wine reg query "$key" 2>/dev/null | tr -d '\r')"
grep -Eq 'DisplayVersion +REG_SZ +1\.00$' <<<"$entry" || fail "no uninstall entry with 1.00: $entry"

wine "$folder/Uninstall.exe" /S >"$work/uninstall.log" 2>&1 ||
  fail "the uninstaller failed: $(cat "$work/uninstall.log")"
# The uninstaller runs on from a copy of itself; the prefix's server ends after its last
# program, so waiting for the server waits for the uninstaller.
timeout 60 wineserver -w || fail "the uninstaller did not finish"
left="$(cd "$folder" 2>/dev/null && find . -type f)"
[[ -z "$left" ]] || fail "left after uninstalling: $left"
[[ ! -e "$shortcut" ]] || fail "the Start-menu entry is left after uninstalling"

echo "PASS: the installer put the folder under Program Files with a Start-menu entry and"
echo "      version 1.00, and the uninstaller took them away"
