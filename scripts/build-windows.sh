#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds power-product for 64-bit Windows on Debian, and lays out what a Windows machine needs:
#
#   dist/power-product-1.00-win64/       power-product.exe beside its DLLs and Qt plugins
#   dist/power-product-1.00-win64.zip    the same folder, zipped
#   dist/power-product-1.00-win64-setup.exe and dist/power-product-1.00-win64.msi, with
#                                        --installer
#
# Debian has no Qt for Windows, so Qt's own source (apt-get source qt6-base, the version of the
# installed host Qt, from the host's release) is cross-built once, with only what the program
# needs, and kept in a cache outside the build tree, named after a hash of what went into it;
# later runs reuse it, and a run cut off resumes it (scripts/lib/qt-from-debian-source.sh).
# The first build takes about ten minutes on a dozen cores, most of an hour on two.
#
#   bash scripts/build-windows.sh [--no-tests] [--installer] [--version VERSION]
#     --no-tests    leave out the test programs (and GoogleTest for Windows)
#     --installer   also make the installers: dist/power-product-1.00-win64-setup.exe with
#                   NSIS, and the Windows Installer package dist/power-product-1.00-win64.msi
#                   with wixl, for managed deployment
#     --version V   build as a later, unreleased version V (with WINDOWS_BUILD_DIR naming a
#                   tree of its own): the packages to test an upgrade with
#
# Every Windows file (the program, its DLLs and plugins, the uninstaller, the installers and
# the package's checks) is signed (packaging/windows/sign.sh) when POWER_PRODUCT_SIGN_PKCS12
# names a certificate, with a time stamp when POWER_PRODUCT_SIGN_TIMESTAMP_URL names a
# time-stamping server; otherwise the script says they are unsigned.
#
# Environment:
#   POWER_PRODUCT_CACHE   the cache folder (default ${XDG_CACHE_HOME:-~/.cache}/power-product)
#   WINDOWS_BUILD_DIR     the program's cross build tree (default build-windows)
#   JOBS                  parallel jobs (default: every core this process may use)
set -euo pipefail
cd "$(dirname "$0")/.."
source_root="$PWD"

with_tests=ON
installer=no
test_version=""
while (($# > 0)); do
  case "$1" in
    --no-tests) with_tests=OFF ;;
    --installer) installer=yes ;;
    --version)
      test_version="${2:-}"
      [[ "$test_version" =~ ^[0-9]+\.[0-9]+$ ]] || {
        echo "$0: --version takes MAJOR.MINOR" >&2
        exit 2
      }
      shift
      ;;
    *)
      echo "usage: $0 [--no-tests] [--installer] [--version VERSION]" >&2
      exit 2
      ;;
  esac
  shift
done

toolchain="$source_root/cmake/mingw-w64-x86_64.cmake"
cache="${POWER_PRODUCT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/power-product}"
build_dir="${WINDOWS_BUILD_DIR:-build-windows}"
jobs="${JOBS:-$(nproc)}"

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
apt_get() {
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 "$@"
}

# --- Tools ----------------------------------------------------------------------------------
packages=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  cmake ninja-build perl dpkg-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libfast-float-dev
)
[[ $with_tests == ON ]] && packages+=(googletest)
[[ $installer == yes ]] && packages+=(nsis wixl msitools python3)
[[ -n "${POWER_PRODUCT_SIGN_PKCS12:-}" ]] && packages+=(osslsigncode)
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  apt_get update
  apt_get install -y --no-install-recommends "${missing[@]}"
fi

# --- Qt's source ----------------------------------------------------------------------------
# The Windows Qt must be the host Qt's version exactly: the build runs the host's moc, rcc and
# uic on its sources. It comes from the host's own release, from the archives, suites and keys
# apt installs the host Qt from (scripts/lib/qt-from-debian-source.sh).
# shellcheck source=lib/qt-from-debian-source.sh
source "$source_root/scripts/lib/qt-from-debian-source.sh"
qt_source_init

# --- The Windows Qt, built once -------------------------------------------------------------
# Qt Test stays in: the window's test suites run under Wine too.
qt_features_off=(
  network sql printsupport xml concurrent
  # wintab is not in Debian's source package (removed as non-free).
  tabletevent
)
# DirectWrite and Direct2D, as each version's source allows them to be built.
if dpkg --compare-versions "$qt_version" lt 6.5; then
  # 6.4's Direct2D is not in Debian's source either, and its DirectWrite font database is
  # compiled only together with Direct2D.
  qt_features_off+=(direct2d directwrite3)
else
  # 6.8 cannot be built without DirectWrite, and its DirectWrite font loader is compiled only
  # together with Direct2D, so Direct2D stays in. The DirectWrite font database stays out, as in
  # 6.4: Qt's fonts come through GDI, which is where Wine's font replacements apply.
  qt_features_off+=(directwrite3)
fi
qt_configure_flags=(
  -release -shared
  -platform win32-g++ -qt-host-path /usr
  -nomake tests -nomake examples
  -no-opengl -no-dbus -no-icu -no-libjpeg
  -qt-zlib -qt-pcre -qt-libpng -qt-freetype -qt-harfbuzz -qt-doubleconversion
)
for feature in "${qt_features_off[@]}"; do
  qt_configure_flags+=("-no-feature-$feature")
done
qt_cmake_flags=(
  -G Ninja
  "-DCMAKE_TOOLCHAIN_FILE=$toolchain"
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)
compiler_version="$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)"
qt_key="$({
  echo "g++-mingw-w64-x86-64-posix $compiler_version"
  printf '%s\n' "${qt_configure_flags[@]}" -- "${qt_cmake_flags[@]/#-DCMAKE_TOOLCHAIN_FILE=*/}"
  echo "install --strip"
  cat "$toolchain"
} | qt_cache_key)"
qt_prefix="$cache/qt-$qt_version-win64-$qt_key"

mkdir -p "$cache"
# Two builds sharing the cache wait for each other instead of building the same Qt twice.
exec 9>"$cache/.lock"
flock 9
qt_build_once "$qt_prefix" "$cache/work-qt-$qt_key" qt_configure_flags qt_cmake_flags
flock -u 9

# --- The program ----------------------------------------------------------------------------
echo "=== power-product for Windows ==="
# fast_float is headers only, the same for any target; a copy of its own is handed to the
# cross build, as /usr/include itself would bring the build machine's C library headers in.
staged="$build_dir/staged/fast_float"
rm -rf "$staged"
mkdir -p "$staged/include" "$staged/lib/cmake"
cp -r /usr/include/fast_float "$staged/include/"
cp -r /usr/lib/cmake/FastFloat "$staged/lib/cmake/"
prefix_path="$qt_prefix;$(cd "$staged" && pwd)"
test_flags=("-DBUILD_TESTING=$with_tests")
# GoogleTest for Windows is built with the tests, from Debian's source.
[[ $with_tests == ON ]] && test_flags+=(-DPOWER_PRODUCT_GTEST_SOURCE_DIR=/usr/src/googletest)
# Afresh each time, so a Qt with another hash is not missed for the one found before. Debian's
# Qt 6.8 source leaves the plugins' targets out unless asked for them; the folder needs two.
cmake --fresh -S . -B "$build_dir" -G Ninja \
  "-DCMAKE_TOOLCHAIN_FILE=$toolchain" \
  "-DCMAKE_PREFIX_PATH=$prefix_path" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF \
  -DCMAKE_BUILD_TYPE=Release \
  -DPOWER_PRODUCT_BENCH=OFF \
  "-DPOWER_PRODUCT_TEST_VERSION=$test_version" \
  "${test_flags[@]}"
cmake --build "$build_dir" --parallel "$jobs"

# --- dist/ ----------------------------------------------------------------------------------
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")"
name="power-product-$version-win64"
rm -rf "dist/$name" "dist/$name.zip"
cmake --install "$build_dir" --prefix "dist/$name" --strip
# Signed after stripping, which would drop the signature: the program and every DLL and plugin
# beside it, which AppLocker's and WDAC's DLL rules check too.
export POWER_PRODUCT_SIGN_NAME="Математика - произведение от степени"
POWER_PRODUCT_SIGN_URL="https://$(sed -n 's/^POWER_PRODUCT_PUBLISHER_ADDRESS:STRING=//p' "$build_dir/CMakeCache.txt")/"
export POWER_PRODUCT_SIGN_URL
find "dist/$name" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0 | LC_ALL=C sort -z |
  xargs -0 bash packaging/windows/sign.sh
(cd dist && cmake -E tar cf "$name.zip" --format=zip "$name")
echo "Made dist/$name/ and dist/$name.zip"

if [[ $installer == yes ]]; then
  (cd "$build_dir" && cpack -G NSIS -B "$source_root/dist/nsis")
  mv "dist/nsis/$name-setup.exe" dist/
  rm -rf dist/nsis
  echo "Made dist/$name-setup.exe"
  msi="dist/$name.msi"
  # The package's checks, which msiexec runs, are signed in a copy of the package's folder:
  # the build tree's own stays as built.
  msi_dir="$build_dir/packaging/msi-signed"
  rm -rf "$msi_dir"
  cp -r "$build_dir/packaging/msi" "$msi_dir"
  bash packaging/windows/sign.sh "$msi_dir/install_check.dll"
  python3 packaging/windows/msi/make_msi.py "$msi_dir" "dist/$name" "$msi" "$version"
  rm -rf "$msi_dir"
  bash packaging/windows/sign.sh "$msi"
fi
if [[ -n "${POWER_PRODUCT_SIGN_PKCS12:-}" ]]; then
  echo "Signed with $POWER_PRODUCT_SIGN_PKCS12: power-product.exe and its DLLs and plugins, and with"
  echo "--installer the installers, Uninstall.exe and the package's checks"
else
  echo "UNSIGNED: no certificate named (POWER_PRODUCT_SIGN_PKCS12); Windows will warn of an unknown publisher"
fi
