#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Deploys the Windows installer in a fresh Wine prefix as a school's administrator's script
# would, trusting each exit status, and checks that the status is the truth:
#   - a quoted folder with blanks and Cyrillic, as "/D=FOLDER" and as /D="FOLDER", is where
#     the program goes; from a batch file saved as UTF-8 it goes there too where cmd reads the
#     file as UTF-8 after chcp 65001, and where cmd reads it in another code page its name
#     arrives garbled and fails with 7; a folder that is not a full path fails with 7, and one
#     that cannot be made or written (an unreachable share, a path through a file) with 8; a
#     refusal changes nothing;
#   - the same version again does nothing (status 0, no file rewritten) unless /REPAIR asks;
#     an older version over a newer one fails with 6 and changes nothing; over an older one
#     it installs;
#   - with one of the program's DLLs held open by another program (so that it cannot be
#     written, or written but not deleted), an install fails with 4 and the uninstaller
#     too, and neither changes a file or the Uninstall entry;
#   - where the earlier installation's own uninstaller fails, an install fails with 5 and
#     changes nothing;
#   - the Uninstall entry's QuietUninstallString returns 0 only when the files and the entry
#     are gone, leaves no folder in %TEMP%, and nothing there once Windows starts again;
#   - uninstalling removes the folders the installer made, and no folder that was there
#     before, empty or not;
#   - the installer and Uninstall.exe carry a Bulgarian FileDescription and a LegalCopyright.
#
#   deployment_test.sh SETUP.exe
# Exits 77 (skipped) when Wine, iconv, wrestool, python3 or the MinGW C compiler is missing.
set -uo pipefail

setup="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/wine_prefix.sh"
require_tools wine wineboot wineserver iconv wrestool python3 x86_64-w64-mingw32-gcc

work="$(mktemp -d)"
holder_pid=""
cleanup() {
  [[ -n "$holder_pid" ]] && kill "$holder_pid" 2>/dev/null
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

x86_64-w64-mingw32-gcc -municode -mconsole -O2 -o "$work/hold_file.exe" "$here/hold_file.c" ||
  fail "hold_file.c did not build"

make_installer_prefix "$work"

drive_c="$WINEPREFIX/drive_c"
key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall\power-product'
cp "$setup" "$drive_c/setup.exe"

# Every Wine call has a time limit; between steps the prefix's server is waited for.
wine_call() { timeout 120 wine "$@"; }
settle() { timeout 60 wineserver -w || fail "the prefix's programs did not end"; }
unix_path() {
  local path="${1#C:}"
  printf '%s' "$drive_c${path//\\//}"
}
# A value of the Uninstall entry, unquoted ("" when there is none).
entry_value() {
  wine_call regedit /E 'C:\entry.reg' "$key" >/dev/null 2>&1 || return 0
  iconv -f UTF-16 -t UTF-8 "$drive_c/entry.reg" 2>/dev/null | tr -d '\r' |
    sed -n "s/^\"$1\"=\"\(.*\)\"$/\1/p" | sed 's/\\\(.\)/\1/g'
  rm -f "$drive_c/entry.reg"
}
set_entry_value() {
  wine_call reg add "$key" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1 ||
    fail "reg add $1 failed"
}
# A command line exactly as written, through cmd (Wine would quote an argument itself).
run_as_written() {
  printf '@echo off\r\n%s\r\nexit /b %%errorlevel%%\r\n' "$1" >"$drive_c/command.bat"
  wine_call cmd /c 'C:\command.bat' >>"$work/wine.log" 2>&1
}
install() { wine_call 'C:\setup.exe' /S "$@" >>"$work/wine.log" 2>&1; }
# What the folder holds, with each file's contents and time: a rewritten file shows.
folder_state() {
  (cd "$(unix_path "$1")" 2>/dev/null &&
    find . -type f -exec md5sum {} + | LC_ALL=C sort &&
    find . -type f -printf '%p %T@\n' | LC_ALL=C sort)
}
age_files() { find "$(unix_path "$1")" -type f -exec touch -d '2001-01-01' {} +; }
temp_folder="$drive_c/users/$(id -un)/Temp"
[[ -d "$temp_folder" ]] || temp_folder="$(find "$drive_c/users" -mindepth 2 -maxdepth 2 -name Temp | head -n1)"
temp_folders() { (cd "$temp_folder" && find . -mindepth 1 -type d | LC_ALL=C sort); }
temp_files() { (cd "$temp_folder" && find . -mindepth 1 | LC_ALL=C sort); }
expect_status() {
  local expected="$1" what="$2"
  shift 2
  "$@"
  local status=$?
  [[ "$status" == "$expected" ]] || fail "$what exited with $status, not $expected: $(tail -n 5 "$work/wine.log")"
}

# --- A quoted folder, in both forms ---------------------------------------------------------
school='C:\Program Files\Училище\Математика'
expect_status 0 "setup.exe /S \"/D=$school\"" install "/D=$school"
[[ -f "$(unix_path "$school")/power-product.exe" ]] || fail "\"/D=$school\" did not install there"
[[ "$(entry_value InstallLocation)" == "$school" ]] ||
  fail "after \"/D=$school\" the entry names $(entry_value InstallLocation)"
# Saved as UTF-8, as every editor saves a batch file today. cmd reads each line in the
# console's code page: without chcp 65001 the name arrives garbled ("╨г╤З╨╕…"), and the
# installer refuses it with 7 rather than make that folder. With chcp 65001 first, Windows'
# cmd reads the rest as UTF-8 and the program goes where the file says; Wine 10's cmd reads a
# batch file in the OEM code page whatever chcp says, so there the installer refuses it too.
# Either way never a folder of another name.
utf8_school='C:\Program Files\Училище\Степени'
program_files_before="$(cd "$drive_c/Program Files" && find . | LC_ALL=C sort)"
for chcp in no yes; do
  {
    [[ $chcp == yes ]] && printf 'chcp 65001 >nul\r\n'
    printf 'C:\\setup.exe /S "/D=%s"\r\nexit /b %%errorlevel%%\r\n' "$utf8_school"
  } >"$drive_c/utf8.bat"
  wine_call cmd /c 'C:\utf8.bat' >>"$work/wine.log" 2>&1
  status=$?
  if [[ $chcp == yes && $status == 0 ]]; then
    [[ -f "$(unix_path "$utf8_school")/power-product.exe" ]] ||
      fail "a UTF-8 batch file with chcp 65001 returned 0 without installing into $utf8_school: $(cd "$drive_c/Program Files" && find . -maxdepth 2)"
    [[ "$(entry_value InstallLocation)" == "$utf8_school" ]] ||
      fail "after a UTF-8 batch file with chcp 65001 the entry names $(entry_value InstallLocation)"
    continue
  fi
  [[ "$status" == 7 ]] || fail "a UTF-8 batch file (chcp 65001: $chcp) exited with $status, not 7"
  [[ "$(cd "$drive_c/Program Files" && find . | LC_ALL=C sort)" == "$program_files_before" ]] ||
    fail "a UTF-8 batch file refused (chcp 65001: $chcp) changed Program Files: $(diff <(echo "$program_files_before") <(cd "$drive_c/Program Files" && find . | LC_ALL=C sort))"
  [[ "$(entry_value InstallLocation)" == "$school" ]] ||
    fail "a UTF-8 batch file refused (chcp 65001: $chcp) moved the entry to $(entry_value InstallLocation)"
done
rm -f "$drive_c/utf8.bat"
settle
# The cmd script's text is in the console's code page: this folder's name stays ASCII.
other='C:\Program Files\School\Maths'
expect_status 0 "setup.exe /S /D=\"$other\"" run_as_written "C:\\setup.exe /S /D=\"$other\""
[[ -f "$(unix_path "$other")/power-product.exe" ]] || fail "/D=\"$other\" did not install there"
[[ "$(entry_value InstallLocation)" == "$other" ]] ||
  fail "after /D=\"$other\" the entry names $(entry_value InstallLocation)"
[[ ! -e "$(unix_path 'C:\Program Files\Училище')" ]] ||
  fail "moving to $other left the folders the installer had made for $school"
settle

state="$(folder_state "$other")"
for bad in '/D=Математика' '"/D=C:\Program Files\School\Maths'; do
  expect_status 7 "setup.exe /S $bad" run_as_written "C:\\setup.exe /S $bad"
  [[ "$(folder_state "$other")" == "$state" ]] || fail "setup.exe /S $bad changed the installation"
  [[ "$(entry_value InstallLocation)" == "$other" ]] || fail "setup.exe /S $bad moved the entry"
done
# Not a file in use (4), which would send the administrator looking for a running program.
printf 'not a folder\r\n' >"$drive_c/afile"
drive_before="$(cd "$drive_c" && find . ! -path './users/*/Temp/*' | LC_ALL=C sort)"
for bad in '\\server\share\maths' 'C:\afile\Maths'; do
  expect_status 8 "setup.exe /S /D=$bad" install "/D=$bad"
  [[ "$(folder_state "$other")" == "$state" ]] || fail "setup.exe /S /D=$bad changed the installation"
  [[ "$(entry_value InstallLocation)" == "$other" ]] || fail "setup.exe /S /D=$bad moved the entry"
  [[ "$(cd "$drive_c" && find . ! -path './users/*/Temp/*' | LC_ALL=C sort)" == "$drive_before" ]] ||
    fail "setup.exe /S /D=$bad left: $(diff <(echo "$drive_before") <(cd "$drive_c" && find . ! -path './users/*/Temp/*' | LC_ALL=C sort))"
done
rm -f "$drive_c/afile"

# --- The same version, a newer one, an older one -------------------------------------------
age_files "$other"
state="$(folder_state "$other")"
expect_status 0 "the same version again" install
[[ "$(folder_state "$other")" == "$state" ]] || fail "the same version again rewrote files"
expect_status 0 "the same version again into its own folder" install "/D=$other"
[[ "$(folder_state "$other")" == "$state" ]] ||
  fail "the same version again into its own folder rewrote files"
expect_status 0 "the same version with /REPAIR" install /REPAIR
[[ "$(folder_state "$other")" != "$state" ]] || fail "/REPAIR did not install again"
settle

# What a newer version's installer leaves in the entry, and what an older one's does.
age_files "$other"
state="$(folder_state "$other")"
set_entry_value DisplayVersion 1.01
expect_status 6 "version 1.00 over 1.01" install
[[ "$(folder_state "$other")" == "$state" ]] || fail "version 1.00 over 1.01 changed files"
[[ "$(entry_value DisplayVersion)" == 1.01 ]] || fail "version 1.00 over 1.01 changed the entry"
expect_status 6 "version 1.00 over 1.01 with /REPAIR" install /REPAIR
set_entry_value DisplayVersion 0.99
expect_status 0 "version 1.00 over 0.99" install
[[ "$(folder_state "$other")" != "$state" ]] || fail "version 1.00 over 0.99 installed nothing"
[[ "$(entry_value DisplayVersion)" == 1.00 ]] ||
  fail "after 1.00 over 0.99 the entry's version is $(entry_value DisplayVersion)"
settle

# --- A DLL held open by another program ----------------------------------------------------
quiet="$(entry_value QuietUninstallString)"
uninstaller="$(sed -n 's/^"\(.*\)" \/S$/\1/p' <<<"$quiet")"
[[ "$uninstaller" == "$other\\Uninstall.exe" ]] || fail "QuietUninstallString is $quiet"
# Held as a loaded DLL is, and held letting others write but not delete.
for held in 'Qt6Core.dll' 'platforms\qwindows.dll' 'Qt6Gui.dll write'; do
  mode=()
  [[ "$held" == *" write" ]] && mode=(write)
  held="${held% write}"
  age_files "$other"
  state="$(folder_state "$other")"
  rm -f "$drive_c/held"
  wine "$work/hold_file.exe" "$other\\$held" 'C:\held' "${mode[@]}" >>"$work/wine.log" 2>&1 &
  holder_pid=$!
  wait_for -t 60 test -s "$drive_c/held" || fail "hold_file.exe did not hold $held"
  expect_status 4 "an install with $held held open" install /REPAIR
  [[ "$(folder_state "$other")" == "$state" ]] ||
    fail "an install with $held held open changed files"
  expect_status 4 "$quiet with $held held open" wine_call "$uninstaller" /S
  [[ "$(folder_state "$other")" == "$state" ]] ||
    fail "uninstalling with $held held open changed files"
  [[ "$(entry_value InstallLocation)" == "$other" ]] ||
    fail "uninstalling with $held held open removed the entry"
  kill "$holder_pid"
  wait "$holder_pid" 2>/dev/null
  holder_pid=""
  settle
done

# --- An earlier installation whose uninstaller fails ---------------------------------------
# Its own uninstaller removes an earlier installation first; where that fails, nothing of the
# new one may be installed over what is left.
printf 'int wmain(void) { return 1; }\n' >"$work/fails.c"
x86_64-w64-mingw32-gcc -municode -mconsole -O2 -o "$work/fails.exe" "$work/fails.c" ||
  fail "an uninstaller that fails did not build"
installed_uninstaller="$(unix_path "$uninstaller")"
cp "$installed_uninstaller" "$work/Uninstall.exe"
cp "$work/fails.exe" "$installed_uninstaller"
age_files "$other"
state="$(folder_state "$other")"
expect_status 5 "an install over an installation its uninstaller cannot remove" install /REPAIR
[[ "$(folder_state "$other")" == "$state" ]] ||
  fail "an install over an installation it could not remove changed files"
[[ "$(entry_value InstallLocation)" == "$other" ]] ||
  fail "an install over an installation it could not remove changed the entry"
cp "$work/Uninstall.exe" "$installed_uninstaller"
settle

# --- The version resources -------------------------------------------------------------------
version_string() {
  wrestool -x --raw --type=version "$1" >"$work/version.bin" 2>/dev/null
  python3 "$here/version_strings.py" "$work/version.bin" | awk -F '\t' -v name="$2" '$2 == name { print $3 }'
}
for file in "$setup" "$(unix_path "$uninstaller")"; do
  description="$(version_string "$file" FileDescription)"
  [[ "$description" == *'„Математика - произведение от степени“' ]] ||
    fail "$(basename "$file")'s FileDescription is '$description'"
  copyright="$(version_string "$file" LegalCopyright)"
  [[ "$copyright" =~ ^©\ [0-9]{4}(-[0-9]{4})?\ [^\ ]+$ ]] ||
    fail "$(basename "$file")'s LegalCopyright is '$copyright'"
done

# --- The silent uninstall, as the entry gives it ---------------------------------------------
folders_before="$(temp_folders)"
temp_before="$(temp_files)"
expect_status 0 "$quiet" wine_call "$uninstaller" /S
# Looked at at once: a management tool runs the next step as soon as the status comes.
[[ ! -e "$(unix_path "$other")" ]] ||
  fail "when $quiet returned, $other still held: $(cd "$(unix_path "$other")" && find .)"
[[ -z "$(entry_value DisplayName)" ]] || fail "when $quiet returned, the entry was still there"
[[ ! -e "$(unix_path 'C:\Program Files\School')" ]] ||
  fail "uninstalling left C:\\Program Files\\School, which the installer made"
[[ "$(temp_folders)" == "$folders_before" ]] ||
  fail "uninstalling left folders in %TEMP%: $(comm -13 <(echo "$folders_before") <(temp_folders))"
settle
# The next start of Windows (of the prefix) removes what is left for it.
wine_call cmd /c exit >/dev/null 2>&1
settle
[[ "$(temp_files)" == "$temp_before" ]] ||
  fail "after the next start %TEMP% still holds: $(comm -13 <(echo "$temp_before") <(temp_files))"

# --- Only the folders the installer made ----------------------------------------------------
mkdir -p "$drive_c/Apps" "$drive_c/Existing/Maths"
expect_status 0 'an install into C:\Apps\Училищни\Математика' install '/D=C:\Apps\Училищни\Математика'
expect_status 0 'its uninstall' wine_call 'C:\Apps\Училищни\Математика\Uninstall.exe' /S
[[ -d "$drive_c/Apps" ]] || fail "uninstalling removed C:\\Apps, which was there before"
[[ -z "$(ls -A "$drive_c/Apps")" ]] ||
  fail "uninstalling left in C:\\Apps: $(cd "$drive_c/Apps" && find .)"
settle
expect_status 0 'an install into C:\Existing\Maths' install '/D=C:\Existing\Maths'
expect_status 0 'its uninstall' wine_call 'C:\Existing\Maths\Uninstall.exe' /S
[[ -d "$drive_c/Existing/Maths" ]] || fail "uninstalling removed C:\\Existing\\Maths, which was there before"
[[ -z "$(ls -A "$drive_c/Existing/Maths")" ]] ||
  fail "uninstalling left in C:\\Existing\\Maths: $(ls -A "$drive_c/Existing/Maths")"
settle

echo "PASS: quoted /D folders in both forms, a garbled one from a UTF-8 batch file and a bad one refused with 7,"
echo "      one that cannot be written with 8; the same version left"
echo "      alone unless /REPAIR, a downgrade refused with 6; an installation its uninstaller"
echo "      could not remove kept, with 5; a held DLL failed install and"
echo "      uninstall with 4 and changed nothing; the quiet uninstall returned 0 when all was"
echo "      gone, with nothing left in %TEMP%, and removed only the folders the installer made"
