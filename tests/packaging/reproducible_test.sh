#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package twice from the same commit, each time from a fresh copy of its
# files in a folder of a different name and a new build tree, with the same SOURCE_DATE_EPOCH,
# and requires the two .deb files to be equal byte for byte. On a difference it names the
# files inside the packages that differ.
#
#   reproducible_test.sh [COMMIT]     (default HEAD; SOURCE_DATE_EPOCH defaults to its date)
set -euo pipefail

repo="$(cd "$(dirname "$0")/../.." && pwd)"
commit="${1:-HEAD}"
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git -C "$repo" log -1 --format=%ct "$commit")}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

build_package() {
  local tree="$1"
  mkdir -p "$tree/source"
  git -C "$repo" archive "$commit" | tar -x -C "$tree/source"
  cmake -S "$tree/source" -B "$tree/build" -G Ninja -DBUILD_TESTING=OFF \
    -DPOWER_PRODUCT_BENCH=OFF >"$tree/configure.log"
  cmake --build "$tree/build" >"$tree/build.log"
  (cd "$tree/build" && cpack -G DEB >"$tree/cpack.log")
  ls "$tree"/build/power-product_*.deb
}

first="$(build_package "$work/first")"
second="$(build_package "$work/second-tree")"

if cmp -s "$first" "$second"; then
  echo "PASS: two builds of $(git -C "$repo" rev-parse --short "$commit") with" \
    "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH give the same $(basename "$first")" \
    "($(stat -c %s "$first") bytes, sha256 $(sha256sum "$first" | cut -c1-16))"
  exit 0
fi

echo "FAIL: the two packages differ"
for deb in "$first" "$second"; do
  mkdir -p "$deb.d"
  dpkg-deb -R "$deb" "$deb.d"
done
diff -r "$first.d" "$second.d" || true
diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") || true
exit 1
