#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds power-product for web browsers (Qt for WebAssembly) on Debian 13, and lays out the
# static files a web server, or a folder opened from a USB stick, serves:
#
#   dist/power-product-1.00-web/       the page, the loader, the .wasm, the icon, the service
#                                      worker and the app manifest, each file also as .br and
#                                      .gz, and the licences
#   dist/power-product-1.00-web.zip    the same folder, zipped
#
# and the same folder in the build tree, build-web/site/, for the web tests there:
#
#   ctest --test-dir build-web -L web --output-on-failure
#
# Debian has no Qt for WebAssembly, so Qt's own source (apt-get source qt6-base, the version of
# the installed host Qt) is built once with Debian's emscripten, with only what the program
# needs, and kept in a cache outside the build tree, named after a hash of what went into it;
# later runs reuse it. Debian's emscripten ships its system libraries prebuilt, so nothing is
# downloaded but Debian packages. Run it as root inside the Debian 13 root:
#
#   bash scripts/debian13-root.sh --as-root --deps web -- bash scripts/build-web.sh
#
# Environment:
#   POWER_PRODUCT_CACHE   the cache folder (default ${XDG_CACHE_HOME:-~/.cache}/power-product)
#   WEB_BUILD_DIR         the program's wasm build tree (default build-web)
#   JOBS                  parallel jobs (default: every core this process may use)
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# > 0)); then
  echo "usage: $0" >&2
  exit 2
fi

cache="${POWER_PRODUCT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/power-product}"
build_dir="${WEB_BUILD_DIR:-build-web}"
jobs="${JOBS:-$(nproc)}"
emscripten_root=/usr/share/emscripten
toolchain="$emscripten_root/cmake/Modules/Platform/Emscripten.cmake"

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
apt_get() {
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 "$@"
}

bash scripts/install-deps.sh web

# --- Qt's source ----------------------------------------------------------------------------
# The wasm Qt must be the host Qt's version exactly: the build runs the host's moc and rcc.
qt_source_version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
qt_version="${qt_source_version%%+*}"
has_qt_source() {
  apt-cache showsrc qt6-base 2>/dev/null | grep -qx "Version: $qt_source_version"
}
# shellcheck source=/dev/null
release="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
# The deb822 stanzas apt installs this release from, as source stanzas.
source_stanzas() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    awk -v release="$release" 'BEGIN { RS = ""; ORS = "\n\n" }
        /(^|\n)Types:[^\n]*deb([[:space:]]|$)/ && !/(^|\n)Enabled:[[:space:]]*no/ &&
        $0 ~ "(^|\n)Suites:[^\n]*[[:space:]]" release "(-[a-z]+)?([[:space:]]|$)" {
          sub(/(^|\n)Types:[^\n]*/, "&\n")
          sub(/Types:[^\n]*\n/, "Types: deb-src")
          print
        }' "$file"
  done
}

# --- Qt for WebAssembly, built once ---------------------------------------------------------
# Static, single-threaded, and without the modules the window does
# not use; size-optimised, as every byte is downloaded.
qt_configure_flags=(
  -release -static -optimize-size
  -platform wasm-emscripten -qt-host-path /usr
  -nomake tests -nomake examples
  -no-dbus -no-icu -no-libjpeg
  -qt-zlib -qt-pcre -qt-libpng -qt-freetype -qt-harfbuzz -qt-doubleconversion
  -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-xml
  -no-feature-concurrent -no-feature-thread
)
qt_cmake_flags=(
  -G Ninja
  "-DCMAKE_TOOLCHAIN_FILE=$toolchain"
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)
emscripten_version="$(dpkg-query -W -f='${Version}' emscripten)"
qt_key="$({
  echo "qt6-base $qt_source_version"
  echo "emscripten $emscripten_version"
  printf '%s\n' "${qt_configure_flags[@]}" -- "${qt_cmake_flags[@]}"
  echo "install"
} | sha256sum | cut -c1-12)"
qt_prefix="$cache/qt-$qt_version-wasm-$qt_key"

# Qt's CMake files read the emscripten in use from an SDK folder's .emscripten file, as emsdk
# lays it out, both when Qt is built and when the program is; this one names Debian's.
make_emsdk() {
  rm -rf "$1"
  mkdir -p "$1/upstream"
  ln -s "$emscripten_root" "$1/upstream/emscripten"
  echo "EMSCRIPTEN_ROOT = 'upstream/emscripten'" >"$1/.emscripten"
}

mkdir -p "$cache"
# Two builds sharing the cache wait for each other instead of building the same Qt twice.
exec 9>"$cache/.lock-wasm"
flock 9

if [[ -f "$qt_prefix/.complete" ]]; then
  echo "=== Qt $qt_version for WebAssembly: reusing $qt_prefix ==="
else
  echo "=== Qt $qt_version for WebAssembly: building into $qt_prefix ==="
  if ! has_qt_source; then
    [[ -n $release ]] || {
      echo "No VERSION_CODENAME in /etc/os-release" >&2
      exit 1
    }
    list="$(mktemp)"
    source_stanzas >"$list"
    echo "Adding the source archives of $release to apt's sources"
    [[ -s "$list" ]] &&
      "${sudo[@]}" install -m 644 "$list" "/etc/apt/sources.list.d/$release-src.sources"
    rm -f "$list"
    apt_get update
  fi
  if ! has_qt_source; then
    echo "apt offers no source of qt6-base $qt_source_version, the installed Qt" >&2
    exit 1
  fi
  work="$cache/work-qt-wasm-$qt_key"
  rm -rf "$work" "$qt_prefix"
  mkdir -p "$work/build"
  # apt drops root for the download; the folder must be open to its user.
  chmod 755 "$work"
  (cd "$work" && apt-get source -q "qt6-base=$qt_source_version")
  qt_source="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')"
  make_emsdk "$work/emsdk"
  start=$SECONDS
  (cd "$work/build" &&
    EMSDK="$work/emsdk" "$qt_source/configure" -prefix "$qt_prefix" "${qt_configure_flags[@]}" \
      -- "${qt_cmake_flags[@]}")
  cmake --build "$work/build" --parallel "$jobs"
  cmake --install "$work/build"
  echo "Built in $((SECONDS - start)) s"
  touch "$qt_prefix/.complete"
  rm -rf "$work"
fi

flock -u 9

# --- The program ----------------------------------------------------------------------------
echo "=== power-product for WebAssembly ==="
# fast_float is headers only, the same for any target; a copy of its own is handed to the
# wasm build, as /usr/include itself would bring the build machine's C library headers in.
make_emsdk "$build_dir/emsdk"
EMSDK="$(cd "$build_dir/emsdk" && pwd)"
export EMSDK
staged="$build_dir/staged/fast_float"
rm -rf "$staged"
mkdir -p "$staged/include" "$staged/lib/cmake"
cp -r /usr/include/fast_float "$staged/include/"
cp -r /usr/lib/cmake/FastFloat "$staged/lib/cmake/"
# The design font's stand-in is built in: a browser has no fontconfig to find it. It is cut
# down to the characters the window needs, and renamed, as its licence asks of a changed copy
# (scripts/web-design-font.py). Its licence, in its package's copyright file, goes beside it.
whole_font="$(find /usr/share/fonts -name LiberationSerif-Regular.ttf -print -quit)"
[[ -n $whole_font ]] || {
  echo "LiberationSerif-Regular.ttf not found (fonts-liberation2)" >&2
  exit 1
}
font_package="$(dpkg-query -S "$(realpath "$whole_font")" | cut -d: -f1)"
# Both are made in the build tree, and named to CMake by their full paths.
build_path="$(cd "$build_dir" && pwd)"
design_font="$build_path/design-face.ttf"
python3 scripts/web-design-font.py "$whole_font" "$design_font"
# Qt's Bulgarian texts are built in too, cut down to those the window can show
# (scripts/web-translations.py).
translations="$build_path/qtbase_bg.qm"
python3 scripts/web-translations.py /usr/lib/qt6/bin/lconvert \
  /usr/share/qt6/translations/qtbase_bg.qm "$translations"
# Afresh each time, so a Qt with another hash is not missed for the one found before. Debian's
# Qt source leaves the plugins out unless asked for them; the wasm platform plugin is needed.
"$qt_prefix/bin/qt-cmake" --fresh -S . -B "$build_dir" -G Ninja \
  "-DFastFloat_DIR=$(cd "$staged" && pwd)/lib/cmake/FastFloat" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF \
  -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DPOWER_PRODUCT_BENCH=OFF \
  "-DPOWER_PRODUCT_WEB_FONT=$design_font" \
  "-DPOWER_PRODUCT_WEB_FONT_LICENSE=/usr/share/doc/$font_package/copyright" \
  "-DPOWER_PRODUCT_WEB_TRANSLATIONS=$translations"
cmake --build "$build_dir" --parallel "$jobs"

# --- dist/ ----------------------------------------------------------------------------------
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")"
name="power-product-$version-web"
# Laid out in the build tree first, where the web tests find it (ctest --test-dir build-web).
site="$build_dir/site/$name"
rm -rf "$site" "dist/$name" "dist/$name.zip"
cmake --install "$build_dir" --prefix "$site" --component web
# Precompressed copies, for a server that hands them out as they are asked for.
precompress() {
  find "$1" -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' -o -name '*.json' \
    -o -name '*.webmanifest' -o -name '*.svg' -o -name '*.txt' -o -name '*.ico' \) -print0 |
    while IFS= read -r -d '' file; do
      brotli -q 11 -f -k "$file"
      gzip -9 -n -f -k "$file"
    done
}
precompress "$site"
# The start-up benchmark's yardstick, served the same way (bench/web_bench.py).
yardstick="$build_dir/site/yardstick"
rm -rf "$yardstick"
cmake --install "$build_dir" --prefix "$yardstick" --component web_bench
precompress "$yardstick"
mkdir -p dist
cp -r "$site" "dist/$name"
(cd dist && cmake -E tar cf "$name.zip" --format=zip "$name")
echo "Made dist/$name/ and dist/$name.zip"
du -sh "dist/$name" "dist/$name.zip"
