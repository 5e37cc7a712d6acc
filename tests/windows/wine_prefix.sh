# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Wine test scripts. A private Wine prefix, the folders a MinGW-built
# program's DLLs are found in, and what the program's Windows folder holds; nothing here
# touches ~/.wine.

source "$(dirname "${BASH_SOURCE[0]}")/../lib/common.sh"

# The files of the program's Windows folder, one a line, sorted without regard to case: the
# program and what it loads, and nothing else. A DLL missing from it would be missing on a
# pupil's machine too, and a style plugin missing goes unnoticed.
# The native style's plugin file: Qt 6.7 renamed it. The Qt built for Windows is the host's
# own version.
windows_style_plugin() {
  local qt_version
  qt_version="$(qtpaths6 --qt-version 2>/dev/null || echo 6.4)"
  if dpkg --compare-versions "$qt_version" ge 6.7; then
    echo qmodernwindowsstyle.dll
  else
    echo qwindowsvistastyle.dll
  fi
}

program_folder_files() {
  local style
  style="$(windows_style_plugin)"
  LC_ALL=C sort -f <<FILES
libgcc_s_seh-1.dll
libstdc++-6.dll
libwinpthread-1.dll
LICENSE.txt
platforms/qwindows.dll
power-product.exe
Qt6Core.dll
Qt6Gui.dll
Qt6Widgets.dll
styles/$style
translations/qtbase_bg.qm
FILES
}

# Windows paths for the compiler's runtime DLLs (libstdc++, libgcc_s, winpthread), joined
# for WINEPATH. Wine maps the Linux root as drive Z:.
mingw_runtime_winepath() {
  local compiler=x86_64-w64-mingw32-g++-posix dll dirs=()
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    dirs+=("Z:$(dirname "$("$compiler" -print-file-name="$dll")")")
  done
  local IFS=';'
  echo "${dirs[*]}"
}

# use_wine_prefix DIR: exports the environment every Wine command of the caller shares.
use_wine_prefix() {
  export WINEPREFIX="$1"
  # Wine's own chatter would drown the program's output.
  export WINEDEBUG="${WINEDEBUG:--all}"
  # Without this Wine offers to download Mono and Gecko, which nothing here needs.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
}

# make_wine_prefix: makes the prefix named by WINEPREFIX unless it is there already, as a
# Windows 10: Debian's Wine makes prefixes that say Windows 7, where the installer refuses to
# install. Tests run side by side take turns.
make_wine_prefix() {
  mkdir -p "$WINEPREFIX"
  (
    flock 8
    [[ -f "$WINEPREFIX/system.reg" ]] && exit 0
    wineboot -i >"$WINEPREFIX/wineboot.log" 2>&1 &&
      wine winecfg /v win10 >>"$WINEPREFIX/wineboot.log" 2>&1
  ) 8>"$WINEPREFIX/.lock"
}

# make_installer_prefix WORK: a fresh Windows 10 prefix in WORK/prefix, with a home of its own
# in WORK/home, for installing the program as an administrator would, with no display unless
# the caller starts one after. Fails the test where Wine cannot make it.
make_installer_prefix() {
  use_wine_prefix "$1/prefix"
  # Wine's menu builder would put the Start-menu shortcut into this machine's own menus.
  export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
  export HOME="$1/home"
  # Wine takes the command line's Cyrillic folder names in the locale's encoding.
  export LC_ALL=C.UTF-8
  mkdir -p "$HOME"
  unset DISPLAY WINEPATH
  make_wine_prefix || fail "could not make the Wine prefix: $(cat "$WINEPREFIX/wineboot.log")"
}

# registry_snapshot [AWK_RULES]: the registry where a program's installer writes, as text:
# the machine's and the users' software and the session's settings (environment, files to
# replace at the next start). Without what Wine itself changes there: the network cards it
# lists on first use and its per-session metrics. (Elsewhere Wine remakes its hardware and
# display keys every session.) AWK_RULES leave out more keys, one "{ next }" rule each, with
# each key a record.
registry_snapshot() {
  local export="$WINEPREFIX/drive_c/registry.reg"
  timeout 120 wine regedit /E 'C:\registry.reg' >/dev/null 2>&1 || fail "regedit could not export"
  iconv -f UTF-16 -t UTF-8 "$export" | tr -d '\r' |
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         '"${1:-}"'
         /^\[[^\n]*\\NetworkCards(\\|\])/ { next }
         /^\[[^\n]*\\Software\\Wine\\Temporary System Parameters/ { next }
         /^\[HKEY_LOCAL_MACHINE\\Software(\\|\])/ ||
         /^\[HKEY_USERS\\[^\\\]]*\\Software(\\|\])/ ||
         /^\[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Session Manager(\\|\])/ { print }' |
    grep -v '^$'
  rm -f "$export"
}
