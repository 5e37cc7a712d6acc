#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Deploys both Windows packages on one machine, as schools mix them: one administrator's Group
# Policy installs the Windows Installer package while another's start-up script runs
# setup.exe /S, or a teacher runs the setup on a machine that has the package. With a version
# and the one after it of each, in a fresh Wine prefix, with the administrator's own commands
# and every Wine call under a time limit, it checks that the machine always has one program,
# one entry in the list of installed programs, and statuses that tell the truth:
#   - over an installation made by setup.exe, the package refuses with a non-zero status and
#     changes nothing, whether it is the same version, a newer one (no upgrade through the
#     other package) or an older one (no downgrade through it);
#   - setup.exe /S over its own installation whose program file, or whose every file but
#     Uninstall.exe, was deleted puts it back whole (status 0), and leaves a whole one alone;
#   - after setup.exe's uninstall, the package installs (the other's start-up command);
#   - over an installation made by the package, setup.exe /S of either version fails with 9
#     and changes nothing;
#   - with the program running, the package's upgrade and its uninstall both fail with a
#     non-zero status and change nothing (no file left for the next start, no second copy);
#   - after the package's uninstall nothing of it is left, and setup.exe /S installs.
#
#   package_mix_test.sh SETUP.exe PACKAGE.msi NEWER-SETUP.exe NEWER-PACKAGE.msi
# Exits 77 (skipped) when Wine, Xvfb, xdotool, wrestool, python3, msiinfo or iconv is missing.
set -uo pipefail

absolute() { printf '%s/%s' "$(cd "$(dirname "$1")" && pwd)" "$(basename "$1")"; }
old_setup="$(absolute "$1")"
old_msi="$(absolute "$2")"
new_setup="$(absolute "$3")"
new_msi="$(absolute "$4")"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/x11_session.sh"
source "$here/wine_prefix.sh"
require_tools wine wineboot wineserver Xvfb xdotool wrestool python3 msiinfo iconv timeout

stop_wine() {
  wineserver -k 2>/dev/null
  timeout 60 wineserver -w 2>/dev/null
}
cleanup_steps+=(stop_wine)

make_installer_prefix "$work"
# A display for the running program only; the installers run silently.
start_xvfb

drive_c="$WINEPREFIX/drive_c"
name='Математика - произведение от степени'
folder="$drive_c/Program Files/power-product"
folder_windows='C:\Program Files\power-product'
uninstall_key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'
msi_version() { msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"; }
old_version="$(msi_version "$old_msi" ProductVersion)"
new_version="$(msi_version "$new_msi" ProductVersion)"
old_code="$(msi_version "$old_msi" ProductCode)"
new_code="$(msi_version "$new_msi" ProductCode)"
[[ "$old_version" != "$new_version" ]] || fail "both packages are version $old_version"
cp "$old_setup" "$drive_c/old-setup.exe"
cp "$new_setup" "$drive_c/new-setup.exe"
cp "$old_msi" "$drive_c/old.msi"
cp "$new_msi" "$drive_c/new.msi"

# Every Wine call has a time limit: a dialog box nobody sees would wait for ever. After each
# step the prefix's programs are waited for, so that nothing of one runs on into the next.
# While the program runs, the prefix's server stays up: then what is waited for is the end of
# every msiexec process of the prefix (Windows Installer's service outlives the command).
msiexec_running() {
  local process
  for process in /proc/[0-9]*; do
    grep -qzx "WINEPREFIX=$WINEPREFIX" "$process/environ" 2>/dev/null &&
      tr '\0' ' ' <"$process/cmdline" 2>/dev/null | grep -qi 'msiexec' && return 0
  done
  return 1
}
msiexec_ended() { ! msiexec_running; }
settle() {
  if [[ -n "$program_pid" ]]; then
    wait_for -t 60 msiexec_ended || fail "msiexec did not end"
  else
    timeout 60 wineserver -w || fail "the prefix's programs did not end"
  fi
}
wine_call() { timeout 120 wine "$@" >>"$work/wine.log" 2>&1; }
setup() {
  local status
  wine_call "C:\\$1" /S
  status=$?
  settle
  return "$status"
}
msiexec() {
  local status
  wine_call msiexec "$@" /qn
  status=$?
  settle
  return "$status"
}
uninstall() {
  local status
  wine_call "$folder_windows\\Uninstall.exe" /S
  status=$?
  settle
  return "$status"
}
expect() {
  local expected="$1" what="$2" status
  shift 2
  "$@"
  status=$?
  if [[ "$expected" == nonzero ]]; then
    [[ "$status" != 0 ]] || fail "$what returned 0"
  else
    [[ "$status" == "$expected" ]] ||
      fail "$what returned $status, not $expected: $(tail -n 5 "$work/wine.log")"
  fi
}

# The list of installed programs' entries for the program: "KEY VERSION" a line.
entries() {
  rm -f "$drive_c/uninstall.reg"
  wine_call regedit /E 'C:\uninstall.reg' "$uninstall_key" || fail "regedit could not export"
  iconv -f UTF-16 -t UTF-8 "$drive_c/uninstall.reg" | tr -d '\r' |
    awk -v name="\"DisplayName\"=\"$name\"" 'BEGIN { RS = ""; FS = "\n" }
      {
        key = $1; sub(/^\[.*\\/, "", key); sub(/\]$/, "", key); ours = 0; version = ""
        for (i = 2; i <= NF; i++) {
          if ($i == name) ours = 1
          if ($i ~ /^"DisplayVersion"=/) { version = $i; sub(/^"DisplayVersion"="/, "", version); sub(/"$/, "", version) }
        }
        if (ours) print key, version
      }' | LC_ALL=C sort
  rm -f "$drive_c/uninstall.reg"
}
# The version in the installed program's resources.
program_version() {
  wrestool -x --raw --type=version "$folder/power-product.exe" >"$work/version.bin" 2>/dev/null ||
    return 0
  python3 "$here/version_strings.py" "$work/version.bin" |
    awk -F '\t' '$2 == "FileVersion" { print $3; exit }'
}
# What a step must leave as it was: the entries, the program's folders and files with their
# contents, the Start menu, the package's remembered folder, and the files Windows was asked
# to replace at its next start.
snapshot() {
  entries
  (cd "$drive_c" && find 'Program Files' 'ProgramData/Microsoft/Windows/Start Menu' \
    -printf '%p %s %T@\n' 2>/dev/null | LC_ALL=C sort)
  timeout 60 wine reg query 'HKLM\Software\power-product' 2>/dev/null | tr -d '\r'
  timeout 60 wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
    /v PendingFileRenameOperations 2>/dev/null | tr -d '\r'
}
expect_unchanged() {
  local before="$1" what="$2" diff
  diff="$(diff <(echo "$before") <(snapshot))" || fail "$what changed the machine: $diff"
}
expect_entries() {
  local actual
  actual="$(entries)"
  [[ "$actual" == "$1" ]] || fail "$2: the entries are '$actual', not '$1'"
}
expect_version() {
  [[ "$(program_version)" == "$1" ]] || fail "$2: the program is '$(program_version)', not $1"
}
expect_whole() {
  local actual
  actual="$( (cd "$folder" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort -f))"
  [[ "$actual" == "$1" ]] || fail "$2: the folder holds: $actual"
}
nsis_files="$( (program_folder_files && echo Uninstall.exe) | LC_ALL=C sort -f)"
msi_files="$(program_folder_files)"

# --- setup.exe first -------------------------------------------------------------------------
expect 0 "setup.exe $old_version /S" setup old-setup.exe
expect_entries "power-product $old_version" "after setup.exe $old_version"
before="$(snapshot)"
expect nonzero "the $old_version package over setup.exe's $old_version" msiexec /i 'C:\old.msi'
expect_unchanged "$before" "the $old_version package over setup.exe's $old_version"
expect nonzero "the $new_version package over setup.exe's $old_version" msiexec /i 'C:\new.msi'
expect_unchanged "$before" "the $new_version package over setup.exe's $old_version"

expect 0 "setup.exe $new_version /S over $old_version" setup new-setup.exe
expect_entries "power-product $new_version" "after setup.exe $new_version"
expect_version "$new_version" "after setup.exe $new_version"
before="$(snapshot)"
expect nonzero "the $old_version package over setup.exe's $new_version" msiexec /i 'C:\old.msi'
expect_unchanged "$before" "the $old_version package over setup.exe's $new_version"
expect_version "$new_version" "after the $old_version package was refused"

# A start-up script mends what was deleted, and leaves a whole installation alone.
expect 0 "setup.exe $new_version /S over itself" setup new-setup.exe
expect_unchanged "$before" "setup.exe $new_version /S over a whole installation of itself"
rm -f "$folder/power-product.exe"
expect 0 "setup.exe $new_version /S with power-product.exe deleted" setup new-setup.exe
expect_whole "$nsis_files" "after setup.exe /S with power-product.exe deleted"
expect_version "$new_version" "after setup.exe /S with power-product.exe deleted"
find "$folder" -mindepth 1 ! -name Uninstall.exe -delete
expect 0 "setup.exe $new_version /S with only Uninstall.exe left" setup new-setup.exe
expect_whole "$nsis_files" "after setup.exe /S with only Uninstall.exe left"
expect_entries "power-product $new_version" "after setup.exe /S mended the installation"

# Then setup.exe's uninstall, and the package's start-up command.
expect 0 "Uninstall.exe /S" uninstall
[[ ! -e "$folder" ]] || fail "Uninstall.exe /S left: $(cd "$folder" && find .)"
expect_entries "" "after Uninstall.exe /S"
expect 0 "the $old_version package after setup.exe's uninstall" msiexec /i 'C:\old.msi'
expect_entries "$old_code $old_version" "after the $old_version package"
expect_whole "$msi_files" "after the $old_version package"

# --- The package first -----------------------------------------------------------------------
before="$(snapshot)"
expect 9 "setup.exe $old_version /S over the $old_version package" setup old-setup.exe
expect_unchanged "$before" "setup.exe $old_version /S over the $old_version package"
expect 9 "setup.exe $new_version /S over the $old_version package" setup new-setup.exe
expect_unchanged "$before" "setup.exe $new_version /S over the $old_version package"

# With the program running: nothing is replaced at the next start, nothing is left behind.
main_window() { xdotool search --onlyvisible --name " $name\$" 2>/dev/null | head -n1; }
main_window_shown() { [[ -n "$(main_window)" ]]; }
wine "$folder/power-product.exe" >"$work/program.log" 2>&1 &
program_pid=$!
wait_for -t 60 main_window_shown || fail "the program showed no window: $(tail -n 20 "$work/program.log")"
before="$(snapshot)"
expect nonzero "the $new_version package with the program running" msiexec /i 'C:\new.msi'
expect_unchanged "$before" "the $new_version package with the program running"
expect nonzero "msiexec /x with the program running" msiexec /x 'C:\old.msi'
expect_unchanged "$before" "msiexec /x with the program running"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended during the package's runs"
kill "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=""
settle

expect 0 "the $new_version package over $old_version" msiexec /i 'C:\new.msi'
expect_entries "$new_code $new_version" "after the $new_version package"
expect_version "$new_version" "after the $new_version package"
before="$(snapshot)"
expect 9 "setup.exe $old_version /S over the $new_version package" setup old-setup.exe
expect_unchanged "$before" "setup.exe $old_version /S over the $new_version package"
expect_version "$new_version" "after setup.exe $old_version was refused"

# Then the package's uninstall, and setup.exe's start-up command.
expect 0 "msiexec /x" msiexec /x 'C:\new.msi'
[[ ! -e "$folder" ]] || fail "msiexec /x left: $(cd "$folder" && find .)"
expect_entries "" "after msiexec /x"
timeout 60 wine reg query 'HKLM\Software\power-product' >/dev/null 2>&1 &&
  fail "msiexec /x left HKLM\\Software\\power-product"
expect 0 "setup.exe $old_version /S after the package's uninstall" setup old-setup.exe
expect_entries "power-product $old_version" "after setup.exe $old_version"
expect_whole "$nsis_files" "after setup.exe $old_version"
expect 0 "Uninstall.exe /S" uninstall

echo "PASS: setup.exe $old_version and $new_version and the packages of both, mixed: the package refused"
echo "      every installation of setup.exe's and setup.exe every one of the package's (9), both"
echo "      unchanged; setup.exe /S mended a deleted program; with the program running the"
echo "      package's upgrade and uninstall changed nothing; each uninstall left the other free"
