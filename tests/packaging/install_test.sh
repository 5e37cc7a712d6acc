#!/usr/bin/env bash
# Installs the build into an empty prefix and checks that a desktop gets what it needs:
# the program, its desktop entry, both icon sizes and the AppStream file, all valid.
#
#   install_test.sh BUILD_DIR APP_ID VERSION
# Exits 77 (skipped) when desktop-file-validate or appstreamcli is not installed.
set -euo pipefail

build_dir="$1"
app_id="$2"
version="$3"

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

mapfile -t expected < <("$(dirname "$0")/installed_files.sh" "$app_id")
for file in "${expected[@]}"; do
  [[ -f "$prefix/$file" ]] || fail "$file was not installed"
done
[[ -x "$prefix/bin/power-product" ]] || fail "bin/power-product is not executable"
installed="$(cd "$prefix" && find . -type f | sort | sed 's|^\./||')"
wanted="$(printf '%s\n' "${expected[@]}" | sort)"
[[ "$installed" == "$wanted" ]] || fail "unexpected files installed: $installed"

for size in 16 32; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png" |
    grep -q "PNG image data, $size x $size" || fail "the ${size}x${size} icon is not a PNG of that size"
done

desktop="$prefix/share/applications/$app_id.desktop"
grep -qx 'Name=Математика - произведение от степени' "$desktop" || fail "desktop Name"
grep -qx 'Exec=power-product' "$desktop" || fail "desktop Exec"
grep -qx "Icon=$app_id" "$desktop" || fail "desktop Icon"
grep -qx 'Categories=Education;Math;' "$desktop" || fail "desktop Categories"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo release is not $version"

for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: the files are in place, but $tool is not installed to validate them"
    exit 77
  fi
done
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic --explain "$metainfo" || fail "appstreamcli validate"

echo "PASS: installed ${#expected[@]} files into an empty prefix, all valid"
