#!/usr/bin/env bash
# Installs the Debian packages that power-product needs and that are not there yet.
#
#   scripts/install-deps.sh run    build and open the window
#   scripts/install-deps.sh test   build and run every test (adds Xvfb, xdotool, validators, ...)
#   scripts/install-deps.sh ci     the tests plus clang for the fuzzer and dpkg-dev for the .deb
set -euo pipefail

group="${1:-test}"

# Only what is not pulled in already: qt6-base-dev brings the Qt tools, the platform plugins
# and fontconfig; libgtest-dev brings GoogleTest's source.
run_packages=(
  build-essential cmake ninja-build
  qt6-base-dev
  fonts-liberation2
)
test_packages=(
  "${run_packages[@]}"
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool xclip x11-utils libx11-dev
  desktop-file-utils appstream binutils-mingw-w64-x86-64 file
)
ci_packages=(
  "${test_packages[@]}"
  clang libclang-rt-14-dev
  dpkg-dev
)

case "$group" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  ci) wanted=("${ci_packages[@]}") ;;
  *)
    echo "usage: $0 [run|test|ci]" >&2
    exit 2
    ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
