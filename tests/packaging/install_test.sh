#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into an empty prefix and checks that a desktop gets what it needs: the
# program, its desktop entry, its icon at every size and the AppStream file, all valid, and that
# Debian's documents are there: the copyright file naming the AppStream file's licence, the
# changelog whose newest entry is the AppStream file's newest release, and a manual page that
# renders and names every installed file. Installed with Debian's umask for users, 0002, every
# folder must still be 0755 and every file 0644, the program 0755: the modes a package gets
# must not depend on who builds it.
#
#   install_test.sh BUILD_DIR APP_ID VERSION
# Exits 77 (skipped) when desktop-file-validate, appstreamcli or man is not installed.
set -euo pipefail

build_dir="$1"
app_id="$2"
version="$3"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/install"
source "$(dirname "$0")/../lib/common.sh"

(umask 0002 && cmake --install "$build_dir" --prefix "$prefix" >/dev/null)
wrong_modes="$(cd "$prefix" && find . -mindepth 1 \( \( -type d ! -perm 0755 \) -o \
  \( -type f ! -path ./bin/power-product ! -perm 0644 \) -o \( -path ./bin/power-product ! -perm 0755 \) \) \
  -exec stat -c '%a %n' {} +)"
[[ -z "$wrong_modes" ]] || fail "modes that follow the umask: $wrong_modes"

mapfile -t expected < <("$(dirname "$0")/installed_files.sh" "$app_id")
for file in "${expected[@]}"; do
  [[ -f "$prefix/$file" ]] || fail "$file was not installed"
done
[[ -x "$prefix/bin/power-product" ]] || fail "bin/power-product is not executable"
installed="$(cd "$prefix" && find . -type f | sort | sed 's|^\./||')"
wanted="$(printf '%s\n' "${expected[@]}" | sort)"
[[ "$installed" == "$wanted" ]] || fail "unexpected files installed: $installed"

# AppStream's generator takes the icon the desktop entry names from the theme, and leaves the
# program out of software centres without one of 64 pixels or more.
for size in 16 24 32 48 64 128 256; do
  file "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png" |
    grep -q "PNG image data, $size x $size" || fail "the ${size}x${size} icon is not a PNG of that size"
done

desktop="$prefix/share/applications/$app_id.desktop"
grep -qx 'Name=Математика - произведение от степени' "$desktop" || fail "desktop Name"
grep -qx 'Exec=power-product' "$desktop" || fail "desktop Exec"
grep -qx "Icon=$app_id" "$desktop" || fail "desktop Icon"
grep -qx 'Categories=Education;Math;' "$desktop" || fail "desktop Categories"
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
# The newest (first) release, as "VERSION DATE".
appstream_release="$(sed -n 's|.*<release version="\([^"]*\)" date="\([^"]*\)".*|\1 \2|p' "$metainfo" |
  head -n1)"
[[ "${appstream_release% *}" == "$version" ]] ||
  fail "the newest AppStream release is '$appstream_release', not $version"

# Debian's compressed documents carry neither a name nor a time, and are packed hardest
# (gzip header: flags 0, time 0, extra flags 2).
for file in share/doc/power-product/changelog.gz share/man/man1/power-product.1.gz; do
  header="$(od -An -tu1 -j3 -N6 "$prefix/$file" | tr -s ' ')"
  [[ "$header" == " 0 0 0 0 0 2" ]] || fail "$file is not compressed with gzip -9n (header$header)"
done

changelog="$(gzip -dc "$prefix/share/doc/power-product/changelog.gz")"
newest_version="$(sed -n '1s/^power-product (\([^)]*\)) unstable; urgency=medium$/\1/p' <<<"$changelog")"
[[ -n "$newest_version" ]] || fail "the changelog does not open with an entry: $(head -n1 <<<"$changelog")"
newest_date="$(sed -n 's/^ -- .*>  \(.*\)$/\1/p' <<<"$changelog" | head -n1)"
newest_day="$(date -u -d "$newest_date" +%F)" || fail "the changelog's date '$newest_date'"
[[ "$appstream_release" == "$newest_version $newest_day" ]] ||
  fail "the newest AppStream release is '$appstream_release', the changelog's '$newest_version $newest_day'"

copyright="$prefix/share/doc/power-product/copyright"
[[ "$(head -n1 "$copyright")" == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] ||
  fail "the copyright file is not in Debian's machine-readable format"
# The licence of "Files: *" is the program's, and the AppStream file must name the same.
copyright_licence="$(awk '/^Files: \*$/ { files = 1 } files && /^License: / { print $2; exit }' "$copyright")"
appstream_licence="$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$metainfo")"
[[ -n "$copyright_licence" && "$copyright_licence" == "$appstream_licence" ]] ||
  fail "the copyright file's licence '$copyright_licence' is not the AppStream file's '$appstream_licence'"
# A paragraph of its own gives that licence's terms.
awk -v field="License: $copyright_licence" '
  standalone && /^ [^ ]/ { found = 1 }
  { standalone = previous == "" && $0 == field; previous = $0 }
  END { exit !found }' "$copyright" || fail "the copyright file gives no terms for $copyright_licence"
# The licence's full text is the one Debian keeps: the copyright file names it, and it is there.
licence_files="$(grep -o '/usr/share/common-licenses/[^ ]*[^ .]' "$copyright" | sort -u)"
grep -qx /usr/share/common-licenses/GPL-3 <<<"$licence_files" ||
  fail "the copyright file does not point at /usr/share/common-licenses/GPL-3: $licence_files"
for file in $licence_files; do
  [[ -f "$file" ]] || fail "the copyright file names $file, which this system does not have"
done

for tool in desktop-file-validate appstreamcli man; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: the files are in place, but $tool is not installed to validate them"
    exit 77
  fi
done
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic --explain "$metainfo" || fail "appstreamcli validate"

# The manual page renders without a complaint from man or groff, and its list of files names
# each installed file where the package puts it.
manual="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/power-product.1.gz" \
  2>"$prefix/man.err")" || fail "man -l failed: $(cat "$prefix/man.err")"
[[ ! -s "$prefix/man.err" ]] || fail "man -l complained: $(cat "$prefix/man.err")"
grep -q '^ИМЕ$' <<<"$manual" || fail "the manual page has no ИМЕ section: $manual"
files_section="$(sed -n '/^ФАЙЛОВЕ$/,/^[^ ]/s/^ *//p' <<<"$manual")"
for file in "${expected[@]}"; do
  grep -qxF "/usr/$file" <<<"$files_section" || fail "the manual page's ФАЙЛОВЕ lacks /usr/$file"
done

echo "PASS: installed ${#expected[@]} files into an empty prefix, all valid"
