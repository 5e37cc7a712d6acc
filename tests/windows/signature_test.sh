#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Authenticode signatures of a Windows build made with a certificate named
# (POWER_PRODUCT_SIGN_PKCS12, see packaging/windows/sign.sh), with osslsigncode. Each is made
# with CERT and a SHA-256 digest (Windows no longer trusts SHA-1 signatures):
#   - the installer, every program and DLL of the build's folder (Qt's, MinGW's, the
#     plugins: AppLocker's and WDAC's DLL rules check them too) and, where given, the Windows
#     Installer package and the checks it carries;
#   - installed silently in a fresh Wine prefix, every program and DLL installed, and the
#     uninstaller Uninstall.exe carries;
#   - sign.sh without a certificate says the file stays unsigned and leaves it as it was,
#     with a wrong password fails and leaves it as it was, with no time-stamping server says
#     that the signature has no time stamp, and with one (a server of the test's own, on the
#     loopback) makes a signature whose RFC 3161 time stamp verifies.
#
#   signature_test.sh CERT.pem SETUP.exe PROGRAM_FOLDER [PACKAGE.msi]
# Exits 77 (skipped) when osslsigncode, Wine, python3 or msitools is missing.
set -uo pipefail

cert="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
setup="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
program_folder="$3"
msi="${4:-}"
here="$(cd "$(dirname "$0")" && pwd)"
sign="$here/../../packaging/windows/sign.sh"
source "$here/wine_prefix.sh"
require_tools osslsigncode openssl wine wineboot wineserver python3 msiinfo

work="$(mktemp -d)"
server_pid=""
cleanup() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null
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
  local digests
  digests="$(sed -n 's/^Message digest algorithm *: *//p' "$work/verify.log" | sort -u)"
  [[ "$digests" == SHA256 ]] || fail "$2 is signed with the digest '$digests', not SHA-256"
}
# Every program and DLL under a folder.
check_folder_signed() {
  local file count=0
  while IFS= read -r -d '' file; do
    check_signed "$file" "$2 ${file#"$1"/}"
    count=$((count + 1))
  done < <(find "$1" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
  # The program, Qt's three DLLs, MinGW's three, the two plugins.
  ((count >= 9)) || fail "$2 holds only $count programs and DLLs"
}

check_signed "$setup" "the installer"
check_folder_signed "$program_folder" "in $program_folder:"
if [[ -n "$msi" ]]; then
  check_signed "$msi" "the Windows Installer package"
  msiinfo extract "$msi" Binary.InstallCheck >"$work/install_check.dll" ||
    fail "the package carries no checks (Binary.InstallCheck)"
  check_signed "$work/install_check.dll" "the package's checks"
fi

make_installer_prefix "$work"
timeout 120 wine "$setup" /S >"$work/setup.log" 2>&1 || fail "the install failed: $(cat "$work/setup.log")"
timeout 60 wineserver -w
installed="$WINEPREFIX/drive_c/Program Files/power-product"
check_folder_signed "$installed" "installed:"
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
  # With no time-stamping server named, as in CI, it signs and says that there is no time stamp.
  said="$(env -u POWER_PRODUCT_SIGN_TIMESTAMP_URL bash "$sign" "$work/plain.exe")" ||
    fail "sign.sh with the certificate failed"
  [[ "$said" == "SIGNED: plain.exe "*", SHA-256, NOT time-stamped "* ]] ||
    fail "sign.sh with no time-stamping server said: $said"
  check_signed "$work/plain.exe" "the copy sign.sh signed"

  # With one named, the signature carries its RFC 3161 time stamp: a server of the test's own,
  # on this machine's loopback, with a time-stamping certificate made on the spot.
  tsa="$work/tsa"
  mkdir -p "$tsa"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=power-product test time stamps" \
    -addext "extendedKeyUsage=critical,timeStamping" -keyout "$tsa/key.pem" -out "$tsa/cert.pem" \
    2>/dev/null || fail "the time-stamping certificate could not be made"
  echo 01 >"$tsa/serial"
  printf '%s\n' '[ tsa ]' 'default_tsa = stamps' '[ stamps ]' "serial = $tsa/serial" \
    "signer_cert = $tsa/cert.pem" "signer_key = $tsa/key.pem" 'signer_digest = sha256' \
    'default_policy = 1.3.6.1.4.1.4146.2.3' 'digests = sha256' 'accuracy = secs:1' \
    'ess_cert_id_alg = sha256' >"$tsa/openssl.cnf"
  python3 "$here/time_stamp_server.py" "$tsa/openssl.cnf" "$tsa/port" 2>"$tsa/server.log" &
  server_pid=$!
  wait_for test -s "$tsa/port" || fail "the time-stamping server did not start: $(cat "$tsa/server.log")"
  cp "$work/before.exe" "$work/stamped.exe"
  url="http://127.0.0.1:$(cat "$tsa/port")/"
  said="$(POWER_PRODUCT_SIGN_TIMESTAMP_URL="$url" bash "$sign" "$work/stamped.exe" 2>&1)" ||
    fail "sign.sh with a time-stamping server failed: $said"
  [[ "$said" == *", SHA-256, time-stamped by $url" ]] || fail "sign.sh with a time-stamping server said: $said"
  osslsigncode verify -CAfile "$cert" -TSA-CAfile "$tsa/cert.pem" -in "$work/stamped.exe" \
    >"$work/verify.log" 2>&1 || fail "the time-stamped copy does not verify: $(tail -n 8 "$work/verify.log")"
  grep -q '^[[:space:]]*Timestamp time: ' "$work/verify.log" ||
    fail "the time-stamped copy carries no time stamp: $(cat "$work/verify.log")"
  grep -qi '^Timestamp Server Signature verification: ok' "$work/verify.log" ||
    fail "the time stamp does not verify: $(grep -i timestamp "$work/verify.log")"
  kill "$server_pid"
  wait "$server_pid" 2>/dev/null
  server_pid=""
fi

echo "PASS: the installer${msi:+, the Windows Installer package and its checks}, the program and every DLL, Uninstall.exe"
echo "      and the uninstaller it carries are signed with $(basename "$cert") and SHA-256; without a"
echo "      certificate sign.sh says so and changes nothing"
