# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that build a Qt of their own from Debian's qt6-base source (the
# Windows build): finding that source at the host Qt's version, naming the result after what
# went into it, and building it once into a cache, resuming a build that was cut off.
#
#   qt_source_init            sets qt_source_version (Debian's, e.g. 6.8.2+dfsg-9) and
#                             qt_version (6.8.2), from the installed qt6-base-dev
#   qt_cache_key < LINES      prints the cache key: a hash of the source's version and of
#                             LINES (compilers, flags, toolchain), one input a line
#   qt_build_once PREFIX WORK CONFIGURE_ARRAY CMAKE_ARRAY
#                             builds Qt into PREFIX unless PREFIX/.complete is there, in the
#                             work folder WORK, which is kept until the result is complete
#
# The caller sets sudo (an array: empty as root, (sudo) otherwise), jobs, and apt_get.

# shellcheck disable=SC2154 # sudo and jobs are the caller's
qt_source_init() {
  qt_source_version="$(dpkg-query -W -f='${source:Version}' qt6-base-dev)"
  qt_version="${qt_source_version%%+*}"
}

qt_cache_key() {
  { echo "qt6-base $qt_source_version" && cat; } | sha256sum | cut -c1-12
}

_qt_has_source() {
  apt-cache showsrc qt6-base 2>/dev/null | grep -qx "Version: $qt_source_version"
}

# The host's own release (VERSION_CODENAME in /etc/os-release) as deb-src entries, from the
# entries apt installs it from: FILE.list from one-line sources.list files, FILE.sources from
# deb822 .sources files (a machine may have either, or both).
_qt_source_entries() {
  local release="$1" file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    # One-line format: deb [options] URI SUITE COMPONENTS...
    awk -v release="$release" '$1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
        if ($(i + 1) ~ "^" release "(-[a-z]+)?$") { $1 = "deb-src"; print }
      }' "$file"
  done >"$2.list"
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    # deb822: each stanza of binary packages for the release, as source packages.
    awk -v release="$release" 'BEGIN { RS = ""; ORS = "\n\n" }
        /(^|\n)Types:[^\n]*deb([[:space:]]|$)/ && !/(^|\n)Enabled:[[:space:]]*no/ &&
        $0 ~ "(^|\n)Suites:[^\n]*[[:space:]]" release "(-[a-z]+)?([[:space:]]|$)" {
          sub(/(^|\n)Types:[^\n]*/, "&\n")
          sub(/Types:[^\n]*\n/, "Types: deb-src")
          print
        }' "$file"
  done >"$2.sources"
}

# apt offers the source at the host Qt's version, adding the release's deb-src entries where
# it offers none.
_qt_ensure_source() {
  _qt_has_source && return 0
  local release list
  release="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  [[ -n $release ]] || {
    echo "No VERSION_CODENAME in /etc/os-release" >&2
    return 1
  }
  list="$(mktemp)"
  _qt_source_entries "$release" "$list"
  echo "Adding the source archives of $release to apt's sources"
  [[ -s "$list.list" ]] &&
    "${sudo[@]}" install -m 644 "$list.list" "/etc/apt/sources.list.d/$release-src.list"
  [[ -s "$list.sources" ]] &&
    "${sudo[@]}" install -m 644 "$list.sources" "/etc/apt/sources.list.d/$release-src.sources"
  rm -f "$list" "$list.list" "$list.sources"
  # An update that another run started before the entries were there removes the source
  # indexes again as it finishes, so the update is tried again until they stay.
  local try
  for try in 1 2 3; do
    apt_get update
    _qt_has_source && return 0
    ((try < 3)) && sleep 10
  done
  echo "apt offers no source of qt6-base $qt_source_version, the installed Qt" >&2
  return 1
}

qt_build_once() {
  local prefix="$1" work="$2"
  local -n configure_flags="$3" cmake_flags="$4"
  if [[ -f "$prefix/.complete" ]]; then
    echo "=== Qt $qt_version: reusing $prefix ==="
    return 0
  fi
  local start=$SECONDS source
  # Each stage leaves a mark once done, so that a build cut off (CI's time limit, a machine
  # stopped) goes on where it stopped on the next run, with what it had built kept.
  if [[ -f "$work/.unpacked" ]]; then
    echo "=== Qt $qt_version: resuming in $work ==="
  else
    echo "=== Qt $qt_version: building into $prefix ==="
    _qt_ensure_source || return 1
    rm -rf "$work"
    mkdir -p "$work"
    # apt drops root for the download; the folder must be open to its user.
    chmod 755 "$work"
    (cd "$work" && apt-get source -q "qt6-base=$qt_source_version") || return 1
    touch "$work/.unpacked"
  fi
  source="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')"
  if [[ ! -f "$work/build/.configured" ]]; then
    rm -rf "$work/build"
    mkdir -p "$work/build"
    (cd "$work/build" &&
      "$source/configure" -prefix "$prefix" "${configure_flags[@]}" -- "${cmake_flags[@]}") ||
      return 1
    # How many build steps there are, for judging how long what is left will take.
    ninja -C "$work/build" -n | grep -c '^\[' >"$work/build/.steps" || true
    touch "$work/build/.configured"
  fi
  cmake --build "$work/build" --parallel "$jobs" || return 1
  rm -rf "$prefix"
  cmake --install "$work/build" --strip || return 1
  echo "Built in $((SECONDS - start)) s (this run)"
  touch "$prefix/.complete"
  rm -rf "$work"
}
