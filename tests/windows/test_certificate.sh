#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes a throwaway self-signed code-signing certificate for the signing tests, valid for two
# days: DIR/cert.pem (the certificate alone, to verify with), DIR/key.p12 (certificate and
# key, as packaging/windows/sign.sh takes them) and DIR/password (key.p12's password).
#
#   test_certificate.sh DIR
set -euo pipefail

dir="$1"
mkdir -p "$dir"
openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=power-product test signer" \
  -addext "extendedKeyUsage=codeSigning" \
  -keyout "$dir/key.pem" -out "$dir/cert.pem" 2>/dev/null
head -c 18 /dev/urandom | base64 >"$dir/password"
openssl pkcs12 -export -inkey "$dir/key.pem" -in "$dir/cert.pem" -out "$dir/key.p12" \
  -passout "file:$dir/password"
rm -f "$dir/key.pem"
chmod 600 "$dir/key.p12" "$dir/password"
