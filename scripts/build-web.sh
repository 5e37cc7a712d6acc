#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the exercise's web page on Debian 13 and lays out the static files a web server serves:
#
#   dist/power-product-1.00-web/       the page, its module (.js and .wasm), the web font, the
#                                      icons, the service worker, the app manifest, Apache's
#                                      .htaccess and the licences; each text file also as .br
#                                      and .gz
#   dist/power-product-1.00-web.zip    the same folder, zipped
#
# and the same folder in the build tree, build-web/site/, for the web tests there:
#
#   ctest --test-dir build-web -L web --output-on-failure
#
# The page is HTML generated from the window's description; the module is the calculation and
# the form's logic compiled with Debian's emscripten, whose system libraries come prebuilt, so
# nothing is downloaded but Debian packages. From a Debian 12 machine, as root:
#
#   bash scripts/debian13-root.sh --as-root --deps web -- bash scripts/build-web.sh
#
# Environment:
#   WEB_BUILD_DIR   the build tree (default build-web)
#   JOBS            parallel jobs (default: every core this process may use)
set -euo pipefail
cd "$(dirname "$0")/.."

if (($# > 0)); then
  echo "usage: $0" >&2
  exit 2
fi

build_dir="${WEB_BUILD_DIR:-build-web}"
jobs="${JOBS:-$(nproc)}"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

bash scripts/install-deps.sh web

# fast_float is headers only, the same for any target; a copy of its own is handed to the
# wasm build, as /usr/include itself would bring the build machine's C library headers in.
mkdir -p "$build_dir"
staged="$build_dir/staged/fast_float"
rm -rf "$staged"
mkdir -p "$staged/include" "$staged/lib/cmake"
cp -r /usr/include/fast_float "$staged/include/"
cp -r /usr/lib/cmake/FastFloat "$staged/lib/cmake/"
# The design font's stand-in, cut down to a web font, and its licence, from its package's
# copyright file.
whole_font="$(find /usr/share/fonts -name LiberationSerif-Regular.ttf -print -quit)"
[[ -n $whole_font ]] || {
  echo "LiberationSerif-Regular.ttf not found (fonts-liberation2)" >&2
  exit 1
}
font_package="$(dpkg-query -S "$(realpath "$whole_font")" | cut -d: -f1)"
# -Oz throughout: every byte of the module is fetched on a phone's network.
cmake --fresh -S . -B "$build_dir" -G Ninja \
  "-DCMAKE_TOOLCHAIN_FILE=$toolchain" \
  "-DFastFloat_DIR=$(cd "$staged" && pwd)/lib/cmake/FastFloat" \
  -DCMAKE_BUILD_TYPE=MinSizeRel \
  "-DCMAKE_CXX_FLAGS_MINSIZEREL=-Oz -DNDEBUG" \
  -DPOWER_PRODUCT_GUI=OFF \
  -DPOWER_PRODUCT_BENCH=OFF \
  "-DPOWER_PRODUCT_WEB_FONT_SOURCE=$whole_font" \
  "-DPOWER_PRODUCT_WEB_FONT_LICENSE=/usr/share/doc/$font_package/copyright"
cmake --build "$build_dir" --parallel "$jobs"

# --- dist/ ----------------------------------------------------------------------------------
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")"
name="power-product-$version-web"
# Laid out in the build tree first, where the web tests find it (ctest --test-dir build-web).
site="$build_dir/site/$name"
rm -rf "$site" "dist/$name" "dist/$name.zip"
cmake --install "$build_dir" --prefix "$site" --component web
# Precompressed copies, for a server that hands them out as they are asked for. The font and
# the pictures are compressed already.
find "$site" -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' \
  -o -name '*.webmanifest' -o -name '*.txt' -o -name '*.ico' \) -print0 |
  while IFS= read -r -d '' file; do
    brotli -q 11 -f -k "$file"
    gzip -9 -n -f -k "$file"
  done
mkdir -p dist
cp -r "$site" "dist/$name"
(cd dist && cmake -E tar cf "$name.zip" --format=zip "$name")
echo "Made dist/$name/ and dist/$name.zip"
du -sh "dist/$name" "dist/$name.zip"
