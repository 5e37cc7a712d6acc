#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package, checks its metadata and contents and runs lintian on it,
# installs it with apt-get as a user would, and runs the installed /usr/bin/power-product
# through the real-window test. Installs system-wide, so CI runs it rather than ctest; the
# package is removed again whatever the outcome, also when it had been installed before.
#
#   deb_test.sh BUILD_DIR SEND_WM_DELETE
set -euo pipefail

build_dir="$(cd "$1" && pwd)"
send_wm_delete="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/common.sh"

rm -f "$build_dir"/power-product_*.deb
(cd "$build_dir" && cpack -G DEB)
deb="$(ls "$build_dir"/power-product_*.deb)"
# The application id names the desktop entry the build configured.
desktop_entry="$(ls "$build_dir"/packaging/*.desktop)"
app_id="$(basename "$desktop_entry" .desktop)"

[[ "$(dpkg-deb -f "$deb" Package)" == "power-product" ]] || fail "package name"
[[ "$(dpkg-deb -f "$deb" Version)" == "1.00" ]] || fail "version is not 1.00"
depends="$(dpkg-deb -f "$deb" Depends)"
for dependency in fonts-liberation2 qt6-translations-l10n libqt6widgets6 libc6; do
  grep -q "$dependency" <<<"$depends" || fail "Depends lacks $dependency: $depends"
done
[[ -n "$(dpkg-deb -f "$deb" Maintainer)" ]] || fail "no maintainer"
[[ -n "$(dpkg-deb -f "$deb" Description)" ]] || fail "no description"

contents="$(dpkg-deb -c "$deb" | awk '{print $NF}')"
for file in $("$here/installed_files.sh" "$app_id"); do
  grep -qx -- "./usr/$file" <<<"$contents" || fail "the package lacks /usr/$file"
done

# Here a missing lintian is a failure, not a skip.
"$here/deb_lint_test.sh" "$build_dir" "$deb" || fail "lintian"

# A copy left installed (by hand, or by a run that was killed) is replaced by this build and
# removed with it, so that the run starts and ends with no power-product installed.
if dpkg-query -W -f='${Status}' power-product 2>/dev/null | grep -q 'ok installed'; then
  echo "NOTE: power-product was installed already: this build replaces it and removes it at the end"
fi
work="$(mktemp -d)"
installing=""
cleanup() {
  local status=$?
  if [[ -n "$installing" ]]; then
    if ! DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 purge -y power-product >"$work/purge.log" 2>&1 ||
      dpkg-query -W -f='${Status}' power-product 2>/dev/null | grep -q 'ok installed'; then
      cat "$work/purge.log"
      echo "FAIL: power-product could not be removed"
      status=1
    fi
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
# Set before the install, so that a half-done one is removed too.
installing=1
DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y "$deb"

[[ -x /usr/bin/power-product ]] || fail "/usr/bin/power-product is not installed"
# Debian's own tools read what the package installed: man finds the page by the program's
# name, and the changelog's newest entry is the package's version.
[[ "$(man -w power-product)" == /usr/share/man/man1/power-product.1.gz ]] ||
  fail "man does not find the manual page"
gzip -dc /usr/share/doc/power-product/changelog.gz >"$work/changelog"
changelog_version="$(dpkg-parsechangelog -l "$work/changelog" -S Version)"
[[ "$changelog_version" == "$(dpkg-deb -f "$deb" Version)" ]] ||
  fail "the changelog's newest entry is $changelog_version"

"$here/../e2e/real_window_test.sh" /usr/bin/power-product "$send_wm_delete"
echo "PASS: the package installs and its program runs"
