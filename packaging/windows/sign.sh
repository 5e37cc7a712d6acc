#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Signs Windows files in place with an Authenticode signature (osslsigncode), when a
# certificate is named; otherwise says that they stay unsigned, and changes nothing.
#
#   sign.sh FILE...
#
# Environment (the build passes the CMake settings of the same names through):
#   POWER_PRODUCT_SIGN_PKCS12          the certificate with its private key, a .p12/.pfx file
#   POWER_PRODUCT_SIGN_PASSWORD_FILE   a file holding that file's password (none: no password)
#   POWER_PRODUCT_SIGN_TIMESTAMP_URL   a time-stamping server's address (none: no time stamp,
#                                      and the signature is trusted only while the
#                                      certificate is valid)
#   POWER_PRODUCT_SIGN_NAME, POWER_PRODUCT_SIGN_URL
#                                      the program's name and address in the signature
set -euo pipefail

if (($# == 0)); then
  echo "usage: $0 FILE..." >&2
  exit 2
fi

pkcs12="${POWER_PRODUCT_SIGN_PKCS12:-}"
if [[ -z "$pkcs12" ]]; then
  for file in "$@"; do
    echo "UNSIGNED: $(basename "$file"): no certificate named (POWER_PRODUCT_SIGN_PKCS12);" \
      "Windows will name no publisher for it"
  done
  exit 0
fi
[[ -r "$pkcs12" ]] || {
  echo "sign.sh: cannot read the certificate $pkcs12" >&2
  exit 1
}
command -v osslsigncode >/dev/null || {
  echo "sign.sh: osslsigncode is not installed (apt-get install osslsigncode)" >&2
  exit 1
}

options=(-pkcs12 "$pkcs12" -h sha256)
[[ -n "${POWER_PRODUCT_SIGN_NAME:-}" ]] && options+=(-n "$POWER_PRODUCT_SIGN_NAME")
[[ -n "${POWER_PRODUCT_SIGN_URL:-}" ]] && options+=(-i "$POWER_PRODUCT_SIGN_URL")
if [[ -n "${POWER_PRODUCT_SIGN_PASSWORD_FILE:-}" ]]; then
  options+=(-readpass "$POWER_PRODUCT_SIGN_PASSWORD_FILE")
fi
# An RFC 3161 time stamp: the server's countersignature that the file was signed while the
# certificate was valid, so that Windows goes on trusting it after the certificate expires.
if [[ -n "${POWER_PRODUCT_SIGN_TIMESTAMP_URL:-}" ]]; then
  options+=(-ts "$POWER_PRODUCT_SIGN_TIMESTAMP_URL")
  stamp="time-stamped by $POWER_PRODUCT_SIGN_TIMESTAMP_URL"
else
  stamp="NOT time-stamped (no POWER_PRODUCT_SIGN_TIMESTAMP_URL): trusted only while the certificate is valid"
fi

for file in "$@"; do
  signed="$file.signed"
  rm -f "$signed"
  if ! osslsigncode sign "${options[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1; then
    cat "$signed.log" >&2
    rm -f "$signed" "$signed.log"
    echo "sign.sh: could not sign $file" >&2
    exit 1
  fi
  rm -f "$signed.log"
  # The signed copy keeps the file's own mode.
  chmod --reference="$file" "$signed"
  mv -f "$signed" "$file"
  echo "SIGNED: $(basename "$file") with $(basename "$pkcs12"), SHA-256, $stamp"
done
