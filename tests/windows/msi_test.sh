#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs, upgrades, downgrades and uninstalls the Windows Installer package with Wine's
# msiexec, silently, as a school's management tool or Group Policy would, in a fresh Wine
# prefix, and checks what each command returns and what the machine then holds:
#   - the package's icon for the list of installed programs has every size from 16 to 256 px;
#   - its summary gives Bulgarian (1026) as the package's language, as ProductLanguage does;
#   - its Start-menu shortcut is a plain one to the program's file, not an advertised one;
#   - msiexec /i PACKAGE /qn installs (status 0) for the whole machine into Program Files:
#     the folder's files, one Start-menu shortcut in the machine's Start menu naming the
#     program, and the list of installed programs' entry with the NSIS installer's values;
#   - the same command again returns 0 and changes none of the files;
#   - a package one version on (made from the same files by make_msi.py) replaces it: one
#     entry, of the new version, and the files in place;
#   - the older package on the newer one is refused with a non-zero status and changes nothing,
#     by its condition whose message says in Bulgarian that a newer version is installed;
#   - msiexec /x PACKAGE /qn returns 0 when everything is gone, and the registry and drive C:
#     are then as before the first install;
#   - its components' GUIDs are the same in a package of the same version made again and in
#     the package one version on: Windows Installer keys repair, patching and reference
#     counting on them;
#   - INSTALLDIR="Maths", not a full path, is refused with a non-zero status and changes
#     nothing (Windows Installer would take it as C:\windows\Maths), and so is a Cyrillic
#     folder from a batch file saved as UTF-8 that cmd read in its own code page, garbled;
#   - INSTALLDIR="C:\Program Files\Училище\Математика" from a batch file installs there,
#     the same version again with another INSTALLDIR is refused and changes nothing, an
#     upgrade stays there, and msiexec /x PRODUCT-CODE removes it (all but the empty folder
#     above it that the install made);
#   - an upgrade with another INSTALLDIR moves the installation there.
#
#   msi_test.sh PACKAGE.msi          (KEEP_WORK=1 keeps the prefix and the logs)
# Exits 77 (skipped) when Wine, wixl, msitools, icoutils, python3 or iconv is missing.
set -uo pipefail

package="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/wine_prefix.sh"
require_tools wine wineboot wineserver python3 iconv wixl msibuild msiinfo msiextract icotool timeout

work="$(mktemp -d)"
cleanup() {
  wineserver -k 2>/dev/null
  timeout 60 wineserver -w 2>/dev/null
  if [[ -n "${KEEP_WORK:-}" ]]; then
    echo "kept: $work" >&2
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

make_installer_prefix "$work"

drive_c="$WINEPREFIX/drive_c"
folder="$drive_c/Program Files/power-product"
folder_windows='C:\Program Files\power-product'
name='Математика - произведение от степени'
start_menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"

# Every Wine command has a time limit: a dialog box nobody sees would wait for ever.
wine_run() { timeout 120 wine "$@"; }
# The registry where an installer writes (registry_snapshot), also without the empty keys
# Windows Installer keeps its own records in (every Windows has them), nor the lists of
# installed fonts: without drive Z: Wine lists the system's fonts anew, under other paths, as
# programs start (the package installs no font).
registry() {
  registry_snapshot '
    /^\[[^\n]*\\Microsoft\\Windows( NT)?\\CurrentVersion\\Fonts\]/ { next }
    /^\[[^\n]*\\Software\\Wine\\Fonts\\External Fonts\]/ { next }
    /^\[HKEY_LOCAL_MACHINE\\Software\\(Classes|Microsoft\\Windows\\CurrentVersion)\\Installer[]\\]/ &&
      !/\n/ { next }'
}
# Every file and folder on drive C:, but the users' Temp folders and the folder Windows
# Installer keeps its copies of packages in (every Windows has it; what is in it counts).
files() {
  (cd "$drive_c" && find . ! -path './users/*/Temp/*' ! -path './windows/temp/*' \
    ! -path ./windows/Installer | LC_ALL=C sort)
}
sums() { (cd "$folder" && find . -type f -exec md5sum {} + | LC_ALL=C sort); }
# msiexec's status. After an install the prefix's server is waited for, so that nothing of one
# step runs on into the next; after an uninstall the caller first looks at what is left.
msiexec() {
  local status
  wine_run msiexec "$@" >"$work/msiexec.log" 2>&1
  status=$?
  if [[ "$1" != /x ]]; then
    timeout 60 wineserver -w || fail "Wine did not finish after msiexec $*"
  fi
  return "$status"
}
uninstall_key='HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The Uninstall entries whose DisplayName is the program's, by key name.
entry_keys() {
  wine_run regedit /E 'C:\uninstall.reg' "$uninstall_key" >/dev/null 2>&1 ||
    fail "regedit could not export the Uninstall entries"
  iconv -f UTF-16 -t UTF-8 "$drive_c/uninstall.reg" | tr -d '\r' |
    awk -v name="\"DisplayName\"=\"$name\"" 'BEGIN { RS = ""; FS = "\n" }
      { for (i = 2; i <= NF; i++) if ($i == name) { key = $1; sub(/^\[.*\\/, "", key); sub(/\]$/, "", key); print key } }'
  rm -f "$drive_c/uninstall.reg"
}
# One value of an entry as regedit writes it: "text", dword:0000000a.
entry_value() {
  wine_run regedit /E 'C:\entry.reg' "$uninstall_key\\$1" >/dev/null 2>&1 || return 1
  iconv -f UTF-16 -t UTF-8 "$drive_c/entry.reg" | tr -d '\r' | sed -n "s/^\"$2\"=//p"
  rm -f "$drive_c/entry.reg"
}
reg_text() {
  local text="${1//\\/\\\\}"
  printf '"%s"' "${text//\"/\\\"}"
}
property() { msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"; }

# --- The icon the list of installed programs shows -----------------------------------------------
[[ "$(property "$package" ARPPRODUCTICON)" == power_product.ico ]] ||
  fail "the package names no icon for the list of installed programs"
msiinfo extract "$package" Icon.power_product.ico >"$work/icon.ico" || fail "the package holds no icon"
icons="$(icotool -l "$work/icon.ico")"
for size in 16 24 32 48 64 128 256; do
  grep -q -- "--width=$size --height=$size " <<<"$icons" || fail "the package's icon has no $size px picture: $icons"
done

# --- The package's language: Bulgarian, as its texts ------------------------------------------
template="$(msiinfo suminfo "$package" | tr -d '\r' | sed -n 's/^Template: *//p')"
[[ "$template" == 'x64;1026' ]] || fail "the package's summary gives the platform and language '$template'"
[[ "$(property "$package" ProductLanguage)" == 1026 ]] ||
  fail "the package's ProductLanguage is $(property "$package" ProductLanguage)"

# --- The shortcut: a plain one to the program's file ----------------------------------------
# An advertised one (its target a feature) starts the program through Windows Installer, which
# may then stop to repair the installation. Wine makes both kinds alike, so the package's own
# table is read: the target is a file's key, [#KEY], and that file is the program.
target="$(msiinfo export "$package" Shortcut | tr -d '\r' | awk -F'\t' '$1 == "StartMenuShortcut" { print $5 }')"
[[ "$target" =~ ^\[#(.*)\]$ ]] || fail "the shortcut's target is '$target', not a file"
[[ "$(msiinfo export "$package" File | tr -d '\r' |
  awk -F'\t' -v key="${BASH_REMATCH[1]}" '$1 == key { print $3 }')" == power-product.exe ]] ||
  fail "the shortcut's target $target is not power-product.exe"

# --- The downgrade's message, which a user installing by hand reads --------------------------
message="$(msiinfo export "$package" LaunchCondition | tr -d '\r' |
  sed -n 's/^NOT WIX_DOWNGRADE_DETECTED\t//p')"
[[ "$message" == *'по-нова версия'*'„'"$name"'“'* ]] ||
  fail "the package's message for a downgrade is '$message'"

# --- A package one version on, from the same files -------------------------------------------
version="$(property "$package" ProductVersion)"
product_code="$(property "$package" ProductCode)"
[[ "$version" =~ ^[0-9]+\.[0-9]+$ ]] || fail "the package's version is '$version'"
newer_version="$(awk -F. '{ printf "%d.%02d", $1, $2 + 1 }' <<<"$version")"
# Made from the package's own files, with the description and texts of the Windows build tree
# (MSI_DIR, default build-windows/packaging/msi).
msi_dir="${MSI_DIR:-$here/../../${WINDOWS_BUILD_DIR:-build-windows}/packaging/msi}"
[[ -f "$msi_dir/texts.ini" ]] || fail "no texts.ini in $msi_dir: name the folder with MSI_DIR=..."
mkdir -p "$work/extracted"
(cd "$work/extracted" && msiextract "$package" >/dev/null) || fail "msiextract failed"
program_folder="$(find "$work/extracted" -name power-product.exe -printf '%h\n' | head -n1)"
[[ -n "$program_folder" ]] || fail "no power-product.exe in the package"
newer="$work/power-product-$newer_version-win64.msi"
python3 "$here/../../packaging/windows/msi/make_msi.py" "$msi_dir" "$program_folder" "$newer" \
  "$newer_version" >"$work/make_msi.log" 2>&1 || fail "make_msi.py failed: $(cat "$work/make_msi.log")"
[[ "$(property "$newer" ProductCode)" != "$product_code" ]] ||
  fail "the package of version $newer_version has the product code of $version"

# --- The components' GUIDs, the same in every build ------------------------------------------
again="$work/power-product-$version-win64-again.msi"
python3 "$here/../../packaging/windows/msi/make_msi.py" "$msi_dir" "$program_folder" "$again" \
  "$version" >"$work/make_msi.log" 2>&1 || fail "make_msi.py failed: $(cat "$work/make_msi.log")"
components() { msiinfo export "$1" Component | tr -d '\r' | awk -F'\t' 'NR > 3 { print $1, $2 }' | LC_ALL=C sort; }
[[ -n "$(components "$package")" ]] || fail "the package lists no components"
diff="$(diff <(components "$package") <(components "$again"))" ||
  fail "the package of $version made again has other component GUIDs: $diff"
diff="$(diff <(components "$package") <(components "$newer"))" ||
  fail "the package of $newer_version has other component GUIDs than $version's: $diff"
[[ "$(property "$again" ProductCode)" == "$product_code" ]] ||
  fail "the package of $version made again has another product code"

# The packages are copied onto drive C:, and the prefix's drive Z:, which is this machine's
# root, is taken away: a package's folder gone wrong must not land in the real /.
mkdir -p "$drive_c/packages"
cp "$package" "$drive_c/packages/older.msi"
cp "$newer" "$drive_c/packages/newer.msi"
older_windows='C:\packages\older.msi'
newer_windows='C:\packages\newer.msi'
rm -f "$WINEPREFIX/dosdevices/z:"
[[ ! -e "$WINEPREFIX/dosdevices/z:" ]] || fail "the prefix's drive Z: could not be removed"
cd "$drive_c" || fail "no drive C: in the prefix"

timeout 60 wineserver -w || fail "Wine did not finish before the install"
registry_before="$(registry)"
files_before="$(files)"

# --- A folder that is not a full path --------------------------------------------------------
msiexec /i "$older_windows" /qn INSTALLDIR=Maths /l 'C:\relative.log'
status=$?
[[ "$status" != 0 ]] || fail "INSTALLDIR=Maths installed with status 0"
# The package's check says why, naming the folder (in the log's code page, the system's).
grep -a -A 3 'Action start .*CheckInstallFolder' "$drive_c/relative.log" | LC_ALL=C grep -aq ' .Maths. ' ||
  fail "the log of INSTALLDIR=Maths does not say why it failed: $(tr -d '\r' <"$drive_c/relative.log")"
rm -f "$drive_c/relative.log"
[[ "$(files)" == "$files_before" ]] ||
  fail "INSTALLDIR=Maths changed drive C: $(diff <(echo "$files_before") <(files))"
diff="$(diff <(echo "$registry_before") <(registry))" || fail "INSTALLDIR=Maths changed the registry: $diff"

# --- A batch file saved as UTF-8, read by cmd in the console's code page ----------------------
# The folder's name arrives garbled ("╨г╤З╨╕…"), and the package refuses it rather than make it.
printf 'msiexec /i %s /qn INSTALLDIR="%s"\r\nexit /b %%errorlevel%%\r\n' "$older_windows" \
  'C:\Program Files\Училище\Математика' >"$drive_c/utf8.bat"
wine_run cmd /c 'C:\utf8.bat' >"$work/msiexec.log" 2>&1
status=$?
timeout 60 wineserver -w || fail "Wine did not finish after utf8.bat"
rm -f "$drive_c/utf8.bat"
[[ "$status" != 0 ]] || fail "a garbled INSTALLDIR from a UTF-8 batch file installed with status 0"
[[ "$(files)" == "$files_before" ]] ||
  fail "a garbled INSTALLDIR changed drive C: $(diff <(echo "$files_before") <(files))"
diff="$(diff <(echo "$registry_before") <(registry))" || fail "a garbled INSTALLDIR changed the registry: $diff"

# --- Installed ------------------------------------------------------------------------------
msiexec /i "$older_windows" /qn
status=$?
[[ "$status" == 0 ]] || fail "msiexec /i exited with $status: $(cat "$work/msiexec.log")"
expected="$(program_folder_files)"
actual="$( (cd "$folder" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort -f))"
[[ "$actual" == "$expected" ]] || fail "Program Files/power-product holds: $actual"

shortcuts="$(comm -13 <(echo "$files_before") <(files) | grep -i '\.lnk$')"
[[ "$shortcuts" == "./ProgramData/Microsoft/Windows/Start Menu/Programs/$name.lnk" ]] ||
  fail "the shortcuts made are not the one in the machine's Start menu: $shortcuts"
fields="$(python3 "$here/lnk_fields.py" "$start_menu/$name.lnk")" || fail "the shortcut could not be read"
exe="$folder_windows\\power-product.exe"
for field in idlist linkinfo; do
  value="$(sed -n "s/^$field\t//p" <<<"$fields")"
  [[ "$value" == "$exe" ]] || fail "the shortcut's $field names '$value', not $exe"
done
workdir="$(sed -n 's/^workdir\t//p' <<<"$fields")"
[[ "$workdir" == "$folder_windows" || "$workdir" == "$folder_windows\\" ]] ||
  fail "the shortcut starts the program in '$workdir'"

[[ "$(entry_keys)" == "$product_code" ]] ||
  fail "the program's Uninstall entries are not the one named $product_code: $(entry_keys)"
key="$product_code"
check_value() {
  local value
  value="$(entry_value "$key" "$1")"
  [[ "$value" == "$2" ]] || fail "the Uninstall entry's $1 is '$value', not '$2'"
}
check_value DisplayVersion "$(reg_text "$version")"
check_value InstallLocation "$(reg_text "$folder_windows\\")"
check_value NoModify dword:00000001
check_value NoRepair dword:00000001
check_value Publisher "$(reg_text "$(property "$package" Manufacturer)")"
[[ "$(entry_value "$key" URLInfoAbout)" == '"https://'*'/"' ]] ||
  fail "the Uninstall entry's URLInfoAbout is $(entry_value "$key" URLInfoAbout)"
# What the list of installed programs runs to remove it.
uninstall_string="$(wine_run reg query "$uninstall_key\\$key" /v UninstallString 2>/dev/null |
  tr -d '\r' | sed -n 's/^ *UninstallString *REG_EXPAND_SZ *//p')"
[[ "${uninstall_string,,}" == "msiexec.exe /x${product_code,,}" ]] ||
  fail "the Uninstall entry's UninstallString is '$uninstall_string'"

# --- The same package again -----------------------------------------------------------------
before="$(sums)"
touch -d '2001-01-01' "$folder/power-product.exe"
stamp="$(stat -c %Y "$folder/power-product.exe")"
msiexec /i "$older_windows" /qn
status=$?
[[ "$status" == 0 ]] || fail "a second msiexec /i of the same package exited with $status"
[[ "$(sums)" == "$before" ]] || fail "a second install of the same package changed the folder"
[[ "$(entry_keys)" == "$product_code" ]] || fail "after a second install the entries are: $(entry_keys)"

# --- Upgraded -------------------------------------------------------------------------------
msiexec /i "$newer_windows" /qn
status=$?
[[ "$status" == 0 ]] || fail "the upgrade to $newer_version exited with $status: $(cat "$work/msiexec.log")"
newer_code="$(property "$newer" ProductCode)"
[[ "$(entry_keys)" == "$newer_code" ]] ||
  fail "after the upgrade the program's Uninstall entries are: $(entry_keys)"
key="$newer_code"
check_value DisplayVersion "$(reg_text "$newer_version")"
[[ "$(sums)" == "$before" ]] || fail "after the upgrade the folder's files differ"
[[ "$(stat -c %Y "$folder/power-product.exe")" != "$stamp" ]] ||
  fail "the upgrade left the old version's power-product.exe in place"

# --- Downgrade refused ----------------------------------------------------------------------
files_upgraded="$(files)"
registry_upgraded="$(registry)"
msiexec /i "$older_windows" /qn /l 'C:\downgrade.log'
status=$?
# Windows' ERROR_INSTALL_FAILURE, 1603, of which a Linux process sees the low byte, 67.
[[ "$status" != 0 ]] || fail "the older package installed over the newer one with status 0"
# Stopped by the package's own condition, having found the newer version.
log="$(tr -d '\r' <"$drive_c/downgrade.log")"
if ! grep -q "^Property(S): WIX_DOWNGRADE_DETECTED = $newer_code\$" <<<"$log" ||
  ! grep -q 'LaunchConditions\. Return value [^1]' <<<"$log"; then
  fail "the downgrade was not stopped by the package's condition: $log"
fi
rm -f "$drive_c/downgrade.log"
downgrade_status=$status
[[ "$(files)" == "$files_upgraded" ]] || fail "the refused downgrade changed drive C:"
diff="$(diff <(echo "$registry_upgraded") <(registry))" ||
  fail "the refused downgrade changed the registry: $diff"
check_value DisplayVersion "$(reg_text "$newer_version")"

# --- Uninstalled ----------------------------------------------------------------------------
msiexec /x "$newer_windows" /qn
status=$?
[[ "$status" == 0 ]] || fail "msiexec /x exited with $status: $(cat "$work/msiexec.log")"
# Looked at before the prefix's server is waited for: msiexec's status must come after the work.
[[ ! -e "$folder" ]] || fail "msiexec /x returned with the folder still there: $(cd "$folder" && find .)"
[[ ! -e "$start_menu/$name.lnk" ]] || fail "msiexec /x returned with the shortcut still there"
[[ -z "$(entry_keys)" ]] || fail "msiexec /x returned with the Uninstall entry still there"
timeout 60 wineserver -w || fail "Wine did not finish after msiexec /x"
registry_diff="$(diff <(echo "$registry_before") <(registry))" ||
  fail "the registry after uninstalling differs from before installing: $registry_diff"
files_diff="$(diff <(echo "$files_before") <(files))" ||
  fail "drive C: after uninstalling differs from before installing: $files_diff"

# --- A folder of the school's choice, uninstalled by product code ----------------------------
# Typed as an administrator types it, in a batch file of a Bulgarian Windows (code page 866):
# Wine would put the quotes of a single argument in quotes again.
if locale -a 2>/dev/null | grep -qix 'bg_BG\.utf-\?8'; then
  school='Училище' subject='Математика'
else
  school='School Folder' subject='Maths'
fi
own_folder="C:\\Program Files\\$school\\$subject"
own_unix="$drive_c/Program Files/$school/$subject"
printf 'msiexec /i %s /qn INSTALLDIR="%s"\r\nexit /b %%errorlevel%%\r\n' "$older_windows" \
  "$own_folder" | iconv -t CP866 >"$drive_c/install.bat"
LC_ALL=bg_BG.UTF-8 wine_run cmd /c 'C:\install.bat' >"$work/msiexec.log" 2>&1
status=$?
timeout 60 wineserver -w || fail "Wine did not finish after install.bat"
rm -f "$drive_c/install.bat"
[[ "$status" == 0 ]] || fail "msiexec /i INSTALLDIR=... exited with $status: $(cat "$work/msiexec.log")"
[[ ! -e "$folder" ]] || fail "with INSTALLDIR given the program went to Program Files/power-product"
[[ -f "$start_menu/$name.lnk" ]] || fail "with INSTALLDIR given no shortcut was made"
actual="$( (cd "$own_unix" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort -f))"
[[ "$actual" == "$expected" ]] || fail "$own_folder holds: $actual"
key="$product_code"
check_value InstallLocation "$(reg_text "$own_folder\\")"
# This version cannot be moved by installing it again.
files_here="$(files)"
msiexec /i "$older_windows" /qn 'INSTALLDIR=C:\Elsewhere'
status=$?
[[ "$status" != 0 ]] || fail "the same version with another INSTALLDIR returned 0"
[[ "$(files)" == "$files_here" ]] || fail "the same version with another INSTALLDIR changed drive C:"
check_value InstallLocation "$(reg_text "$own_folder\\")"
# An upgrade keeps the folder.
msiexec /i "$newer_windows" /qn
status=$?
[[ "$status" == 0 ]] || fail "the upgrade in $own_folder exited with $status: $(cat "$work/msiexec.log")"
[[ ! -e "$folder" ]] || fail "the upgrade moved the program from $own_folder to Program Files"
actual="$( (cd "$own_unix" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort -f))"
[[ "$actual" == "$expected" ]] || fail "after the upgrade $own_folder holds: $actual"
key="$newer_code"
check_value InstallLocation "$(reg_text "$own_folder\\")"
msiexec /x "$newer_code" /qn
status=$?
[[ "$status" == 0 ]] || fail "msiexec /x PRODUCT-CODE exited with $status: $(cat "$work/msiexec.log")"
[[ ! -e "$own_unix" ]] || fail "msiexec /x PRODUCT-CODE left: $(cd "$own_unix" && find .)"
timeout 60 wineserver -w || fail "Wine did not finish after msiexec /x"
# Windows Installer removes the program's own folder, not the empty one above it that the
# install made; that one alone may be left.
parent="./Program Files/$school"
files_diff="$(diff <(echo "$files_before") <(files | grep -vxF "$parent"))" ||
  fail "drive C: after uninstalling from $own_folder differs from before installing: $files_diff"
if [[ -e "$drive_c/$parent" ]]; then
  [[ -z "$(ls -A "$drive_c/$parent")" ]] || fail "$parent is left with: $(ls -A "$drive_c/$parent")"
fi
registry_diff="$(diff <(echo "$registry_before") <(registry))" ||
  fail "the registry after uninstalling from $own_folder differs: $registry_diff"
rm -rf "${drive_c:?}/$parent"

# --- An upgrade into another folder ------------------------------------------------------------
msiexec /i "$older_windows" /qn
status=$?
[[ "$status" == 0 ]] || fail "msiexec /i exited with $status: $(cat "$work/msiexec.log")"
moved='C:\Moved'
msiexec /i "$newer_windows" /qn "INSTALLDIR=$moved"
status=$?
[[ "$status" == 0 ]] || fail "the upgrade into $moved exited with $status: $(cat "$work/msiexec.log")"
[[ ! -e "$folder" ]] || fail "the upgrade into $moved left: $(cd "$folder" && find .)"
actual="$( (cd "$drive_c/Moved" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort -f))"
[[ "$actual" == "$expected" ]] || fail "after the upgrade into $moved it holds: $actual"
[[ "$(entry_keys)" == "$newer_code" ]] || fail "after the upgrade into $moved the entries are: $(entry_keys)"
key="$newer_code"
check_value InstallLocation "$(reg_text "$moved\\")"
msiexec /x "$newer_code" /qn
status=$?
[[ "$status" == 0 ]] || fail "msiexec /x after the move exited with $status"
[[ ! -e "$drive_c/Moved" ]] || fail "msiexec /x after the move left: $(cd "$drive_c/Moved" && find .)"
timeout 60 wineserver -w || fail "Wine did not finish after msiexec /x"
files_diff="$(diff <(echo "$files_before") <(files))" ||
  fail "drive C: after the moved installation was removed differs: $files_diff"

echo "PASS: msiexec installed the package for the machine with its shortcut and entry, a second"
echo "      install changed nothing, $newer_version replaced $version, $version was refused over it"
echo "      (status $downgrade_status), msiexec /x returned after removing everything, the"
echo "      components' GUIDs stayed from build to build and version to version, a relative"
echo "      INSTALLDIR was refused, an install into $own_folder stayed there (not moved by"
echo "      the same version) when upgraded and was removed by its product code, and an upgrade"
echo "      with another INSTALLDIR moved the installation there"
