#!/usr/bin/env bash
# Builds the Debian package, checks its metadata and contents, installs it with apt-get as a
# user would, and runs the installed /usr/bin/power-product through the real-window test.
# Installs system-wide, so CI runs it rather than ctest.
#
#   deb_test.sh BUILD_DIR SEND_WM_DELETE
set -euo pipefail

build_dir="$(cd "$1" && pwd)"
send_wm_delete="$2"
here="$(cd "$(dirname "$0")" && pwd)"
fail() {
  echo "FAIL: $*"
  exit 1
}

rm -f "$build_dir"/power-product_*.deb
(cd "$build_dir" && cpack -G DEB)
deb="$(ls "$build_dir"/power-product_*.deb)"
# The application id names the desktop entry the build configured.
desktop_entry="$(ls "$build_dir"/packaging/*.desktop)"
app_id="$(basename "$desktop_entry" .desktop)"

[[ "$(dpkg-deb -f "$deb" Package)" == "power-product" ]] || fail "package name"
[[ "$(dpkg-deb -f "$deb" Version)" == "1.00" ]] || fail "version is not 1.00"
depends="$(dpkg-deb -f "$deb" Depends)"
for dependency in fonts-liberation2 libqt6widgets6 libc6; do
  grep -q "$dependency" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done
[[ -n "$(dpkg-deb -f "$deb" Maintainer)" ]] || fail "no maintainer"
[[ -n "$(dpkg-deb -f "$deb" Description)" ]] || fail "no description"

contents="$(dpkg-deb -c "$deb" | awk '{print $NF}')"
for file in $("$here/installed_files.sh" "$app_id"); do
  grep -qx -- "./usr/$file" <<<"$contents" || fail "the package lacks /usr/$file"
done

DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"
[[ -x /usr/bin/power-product ]] || fail "/usr/bin/power-product is not installed"
"$here/../e2e/real_window_test.sh" /usr/bin/power-product "$send_wm_delete"
echo "PASS: the package installs and its program runs"
