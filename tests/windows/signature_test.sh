#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Authenticode signatures of a Windows build made with a certificate named
# (POWER_PRODUCT_SIGN_PKCS12, see packaging/windows/sign.sh), with osslsigncode:
#   - the installer, the program in the build's folder and, where given, the Windows Installer
#     package are signed with CERT;
#   - installed silently in a fresh Wine prefix, the installed program, Uninstall.exe and
#     the uninstaller Uninstall.exe carries are signed with CERT;
#   - sign.sh without a certificate says the file stays unsigned and leaves it as it was,
#     and with a wrong password fails and leaves it as it was.
#
#   signature_test.sh CERT.pem SETUP.exe PROGRAM_FOLDER [PACKAGE.msi]
# Exits 77 (skipped) when osslsigncode, Wine or python3 is missing.
set -uo pipefail

cert="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
setup="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
program_folder="$3"
msi="${4:-}"
here="$(cd "$(dirname "$0")" && pwd)"
sign="$here/../../packaging/windows/sign.sh"
source "$here/wine_prefix.sh"
require_tools osslsigncode wine wineboot wineserver python3

work="$(mktemp -d)"
cleanup() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Only CERT is trusted: a file signed by anything else, or not at all, fails.
signed_with_cert() {
  osslsigncode verify -CAfile "$cert" -in "$1" >"$work/verify.log" 2>&1 &&
    grep -qx 'Signature verification: ok' "$work/verify.log"
}
check_signed() {
  signed_with_cert "$1" || fail "$2 is not signed with $(basename "$cert"): $(tail -n 5 "$work/verify.log")"
}

check_signed "$setup" "the installer"
check_signed "$program_folder/power-product.exe" "the program in $program_folder"
[[ -z "$msi" ]] || check_signed "$msi" "the Windows Installer package"

make_installer_prefix "$work"
timeout 120 wine "$setup" /S >"$work/setup.log" 2>&1 || fail "the install failed: $(cat "$work/setup.log")"
timeout 60 wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/power-product"
check_signed "$installed/power-product.exe" "the installed program"
check_signed "$installed/Uninstall.exe" "Uninstall.exe"
python3 "$here/carried_uninstaller.py" "$installed/Uninstall.exe" "$work/uninstaller.exe" ||
  fail "Uninstall.exe carries no uninstaller"
check_signed "$work/uninstaller.exe" "the uninstaller Uninstall.exe carries"

# --- sign.sh itself -------------------------------------------------------------------------
# A copy of the unsigned program of a build without a certificate stands in: the installed
# one, its signature taken off.
osslsigncode remove-signature -in "$installed/power-product.exe" -out "$work/plain.exe" \
  >/dev/null 2>&1 || fail "osslsigncode could not take the signature off"
signed_with_cert "$work/plain.exe" && fail "the unsigned copy verifies"
cp "$work/plain.exe" "$work/before.exe"
said="$(env -u POWER_PRODUCT_SIGN_PKCS12 bash "$sign" "$work/plain.exe")" ||
  fail "sign.sh without a certificate failed"
[[ "$said" == "UNSIGNED: plain.exe: "* ]] || fail "sign.sh without a certificate said: $said"
cmp -s "$work/plain.exe" "$work/before.exe" || fail "sign.sh without a certificate changed the file"
if [[ -n "${POWER_PRODUCT_SIGN_PKCS12:-}" ]]; then
  echo wrong >"$work/wrong-password"
  POWER_PRODUCT_SIGN_PASSWORD_FILE="$work/wrong-password" bash "$sign" "$work/plain.exe" \
    >"$work/wrong.log" 2>&1 && fail "sign.sh with a wrong password succeeded"
  cmp -s "$work/plain.exe" "$work/before.exe" || fail "sign.sh with a wrong password changed the file"
  [[ ! -e "$work/plain.exe.signed" ]] || fail "sign.sh with a wrong password left plain.exe.signed"
fi

echo "PASS: the installer${msi:+, the Windows Installer package}, the program, Uninstall.exe and the uninstaller it carries are signed"
echo "      with $(basename "$cert"); without a certificate sign.sh says so and changes nothing"
