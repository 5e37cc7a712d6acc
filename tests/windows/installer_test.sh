#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs and uninstalls the Windows installer silently in a fresh Wine prefix, as a school's
# administrator would, and checks what the machine gets:
#   - on a Windows 7 setting it refuses, with status 3, and installs nothing;
#   - in Program Files, the folder's files, one Start-menu shortcut whose every target field
#     names the program, and an Uninstall entry with the values Windows' list of programs
#     reads, in their types;
#   - installed again into C:\Програми\Степени, the Program Files folder goes; installed once
#     more with no folder given, it stays in C:\Програми\Степени;
#   - after uninstalling through the entry's UninstallString, the registry and the files of
#     drive C: are as they were before the first install.
#
#   installer_test.sh SETUP.exe
# Exits 77 (skipped) when Wine, python3 or iconv is missing.
set -uo pipefail

setup="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/wine_prefix.sh"
require_tools wine wineboot wineserver python3 iconv

work="$(mktemp -d)"
cleanup() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

make_installer_prefix "$work"

drive_c="$WINEPREFIX/drive_c"
key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\power-product'
program_files='C:\Program Files\power-product'
own_folder='C:\Програми\Степени'

unix_path() {
  local path="${1#C:}"
  printf '%s' "$drive_c${path//\\//}"
}

# Every file and folder on drive C:, but the users' Temp folders: the uninstaller runs from a
# copy of itself there, which Windows removes at the next start.
files() {
  (cd "$drive_c" && find . ! -path './users/*/Temp/*' | LC_ALL=C sort)
}
# One value of the Uninstall entry, as regedit writes it: "text", dword:0000000a.
entry_value() {
  wine regedit /E 'C:\entry.reg' "$key" >/dev/null 2>&1 || return 1
  iconv -f UTF-16 -t UTF-8 "$drive_c/entry.reg" 2>/dev/null | tr -d '\r' | sed -n "s/^\"$1\"=//p"
  rm -f "$drive_c/entry.reg"
}
# A text as regedit writes it: in quotes, with \ and " escaped.
reg_text() {
  local text="${1//\\/\\\\}"
  printf '"%s"' "${text//\"/\\\"}"
}
install() {
  wine "$setup" /S "$@" >"$work/setup.log" 2>&1
}
folder_files() {
  (cd "$(unix_path "$1")" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort -f)
}
expected_files="$( (program_folder_files && echo Uninstall.exe) | LC_ALL=C sort -f)"

# --- An older Windows ----------------------------------------------------------------------
wine winecfg /v win7 >/dev/null 2>&1 || fail "winecfg /v win7 failed"
install
status=$?
[[ "$status" == 3 ]] || fail "on Windows 7 the installer exited with $status, not 3"
[[ ! -e "$(unix_path "$program_files")" ]] || fail "on Windows 7 the installer made its folder"
[[ -z "$(entry_value DisplayName)" ]] || fail "on Windows 7 the installer made its Uninstall entry"
wine winecfg /v win10 >/dev/null 2>&1 || fail "winecfg /v win10 failed"

# Taken with the prefix's server stopped, as the one after uninstalling is.
wineserver -w
registry_before="$(registry_snapshot)"
files_before="$(files)"

# --- Program Files -------------------------------------------------------------------------
install || fail "the install failed: $(cat "$work/setup.log")"
[[ "$(folder_files "$program_files")" == "$expected_files" ]] ||
  fail "Program Files/power-product holds: $(folder_files "$program_files")"

# --- The licence beside the program -------------------------------------------------------
licence="$(unix_path "$program_files")/LICENSE.txt"
[[ "$(head -n1 "$licence")" == $'power-product 1.00\r' ]] || fail "LICENSE.txt begins: $(head -n1 "$licence")"
[[ "$(grep -c $'\r$' "$licence")" == "$(wc -l <"$licence")" ]] ||
  fail "LICENSE.txt has lines without Windows line ends, which old Notepads run together"
# A GNU GPL names Debian's copy of its text, which must follow in full.
if grep -q '^Licence: GPL-3\.0' "$licence"; then
  gpl=/usr/share/common-licenses/GPL-3
  [[ "$(tr -d '\r' <"$licence" | tail -c "$(stat -c %s "$gpl")")" == "$(cat "$gpl")" ]] ||
    fail "LICENSE.txt does not end with the text of $gpl"
fi

# --- The Start-menu shortcut ---------------------------------------------------------------
new_files="$(comm -13 <(echo "$files_before") <(files))"
shortcuts="$(grep -i '\.lnk$' <<<"$new_files")"
[[ "$(grep -c . <<<"$shortcuts")" == 1 ]] || fail "shortcuts made: $shortcuts"
[[ "$shortcuts" == "./ProgramData/Microsoft/Windows/Start Menu/Programs/"*.lnk ]] ||
  fail "the shortcut is not in the Start menu: $shortcuts"
fields="$(python3 "$here/lnk_fields.py" "$drive_c/${shortcuts#./}")" ||
  fail "the shortcut could not be read"
exe="$program_files\\power-product.exe"
for field in idlist linkinfo icon; do
  value="$(sed -n "s/^$field\t//p" <<<"$fields")"
  [[ "$value" == "$exe" ]] || fail "the shortcut's $field names '$value', not $exe"
done
workdir="$(sed -n 's/^workdir\t//p' <<<"$fields")"
[[ "$workdir" == "$program_files" ]] || fail "the shortcut starts the program in '$workdir'"
relative="$(sed -n 's/^relative\t//p' <<<"$fields")"
if [[ -n "$relative" ]]; then
  resolved="$(cd "$(dirname "$drive_c/${shortcuts#./}")" && realpath -m "${relative//\\//}")"
  [[ "$resolved" == "$(unix_path "$exe")" ]] || fail "the shortcut's relative path is $relative"
fi

# --- The Uninstall entry ------------------------------------------------------------------
size_kib="$(find "$(unix_path "$program_files")" -type f -printf '%s\n' |
  awk '{ bytes += $1 } END { print int(bytes / 1024) }')"
check_value() {
  local value
  value="$(entry_value "$1")"
  [[ "$value" == "$2" ]] || fail "the Uninstall entry's $1 is '$value', not '$2'"
}
check_value DisplayName "$(reg_text 'Математика - произведение от степени')"
check_value DisplayVersion "$(reg_text 1.00)"
check_value InstallLocation "$(reg_text "$program_files")"
check_value UninstallString "$(reg_text "\"$program_files\\Uninstall.exe\"")"
check_value QuietUninstallString "$(reg_text "\"$program_files\\Uninstall.exe\" /S")"
check_value NoModify dword:00000001
check_value NoRepair dword:00000001
check_value EstimatedSize "dword:$(printf '%08x' "$size_kib")"
[[ "$(entry_value DisplayIcon)" == *'power-product.exe,0"' ]] ||
  fail "the Uninstall entry's DisplayIcon is $(entry_value DisplayIcon)"

# --- Moved to a folder of the school's choice, then installed again with none given ------
# (/D= takes no quotes, so this folder has no blank in its name.)
install "/D=$own_folder" || fail "the install into $own_folder failed: $(cat "$work/setup.log")"
[[ ! -e "$(unix_path "$program_files")" ]] ||
  fail "moving to $own_folder left: $(cd "$(unix_path "$program_files")" && find .)"
[[ "$(folder_files "$own_folder")" == "$expected_files" ]] ||
  fail "$own_folder holds: $(folder_files "$own_folder")"
install || fail "the install with no folder given failed: $(cat "$work/setup.log")"
[[ ! -e "$(unix_path "$program_files")" ]] ||
  fail "an install with no folder given went to Program Files beside $own_folder"
[[ "$(folder_files "$own_folder")" == "$expected_files" ]] ||
  fail "after another install $own_folder holds: $(folder_files "$own_folder")"
check_value InstallLocation "$(reg_text "$own_folder")"
shortcuts_now="$(cd "$drive_c" && find . -iname '*.lnk' ! -path './users/*' | LC_ALL=C sort)"
[[ "$shortcuts_now" == "$shortcuts" ]] || fail "after moving, the shortcuts are: $shortcuts_now"

# --- Uninstalled as Windows' list of programs does it ------------------------------------
uninstaller="$(entry_value UninstallString | sed 's/^"\\"\(.*\)\\""$/\1/; s/\\\\/\\/g')"
[[ "$uninstaller" == "$own_folder\\Uninstall.exe" ]] || fail "UninstallString names $uninstaller"
wine "$uninstaller" /S >"$work/uninstall.log" 2>&1 ||
  fail "the uninstaller failed: $(cat "$work/uninstall.log")"
# The uninstaller runs on from a copy of itself; the prefix's server ends after its last
# program, so waiting for the server waits for the uninstaller.
timeout 60 wineserver -w || fail "the uninstaller did not finish"
registry_diff="$(diff <(echo "$registry_before") <(registry_snapshot))" ||
  fail "the registry after uninstalling differs from before installing: $registry_diff"
files_diff="$(diff <(echo "$files_before") <(files))" ||
  fail "drive C: after uninstalling differs from before installing: $files_diff"

echo "PASS: the installer refused Windows 7, kept an installation's folder and moved it on"
echo "      request, made one Start-menu shortcut naming the program in every field and a"
echo "      complete Uninstall entry, and uninstalling left the registry and drive C: as before"
