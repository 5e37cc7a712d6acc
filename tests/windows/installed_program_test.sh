#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Windows installer silently in a fresh Wine prefix, on a private Xvfb display,
# and checks what the installed program does with the world around it:
#   - with QT_PLUGIN_PATH set in the user's environment (HKCU\Environment) to a folder of
#     plugin copies, as another Qt program's installer may leave it, every DLL and plugin the
#     program loads comes from its own folder or from Windows (seen with WINEDEBUG=+loaddll);
#   - a silent install (a repair: the same version is otherwise left alone) or uninstall
#     (the Uninstall entry's QuietUninstallString) while it runs fails with status 4 and
#     changes none of its files;
#   - a copy of its folder deeper than 260 characters starts and shows its window (the
#     manifest declares long paths);
#   - with platforms\ gone from its folder it says in Bulgarian, in a message box, what is
#     missing and that reinstalling mends it, and ends with status 1;
#   - an installer cut short (a download broken off) fails silently with 2, and otherwise
#     says in Bulgarian that it is incomplete and should be downloaded again;
#   - the uninstaller started as Windows' list of programs starts it (UninstallString, no
#     /S) asks in Bulgarian first: "no" ends it with 1 and keeps every file, "yes" removes
#     the program, shows its page and ends with 0 when it is closed.
#
#   installed_program_test.sh SETUP.exe
# Exits 77 (skipped) when Wine, Xvfb, xdotool or the MinGW C compiler is missing.
set -uo pipefail

setup="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../lib/x11_session.sh"
source "$here/wine_prefix.sh"
require_tools wine wineboot wineserver Xvfb xdotool x86_64-w64-mingw32-gcc

stop_wine() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
}
cleanup_steps+=(stop_wine)
# A first start in a new prefix is slow: every wait here is up to 60 s.
wait_long() { wait_for -t 60 "$@"; }

# Reads the message box's text as Windows gives it to any program.
x86_64-w64-mingw32-gcc -municode -mconsole -O2 -o "$work/window_text.exe" "$here/window_text.c" ||
  fail "window_text.c did not build"

start_xvfb
export HOME="$work/home" LC_ALL=C.UTF-8
mkdir -p "$HOME"

use_wine_prefix "$work/prefix"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
unset WINEPATH
make_wine_prefix || fail "could not make the Wine prefix: $(cat "$WINEPREFIX/wineboot.log")"
wine "$setup" /S >"$work/setup.log" 2>&1 || fail "the installer failed: $(cat "$work/setup.log")"

folder_windows='C:\Program Files\power-product'
folder="$WINEPREFIX/drive_c/Program Files/power-product"
name='Математика - произведение от степени'

# Another Qt program's plugins, and the user's environment pointing at them.
other="$WINEPREFIX/drive_c/OtherQt/plugins"
mkdir -p "$other/platforms" "$other/styles"
cp "$folder/platforms/qwindows.dll" "$other/platforms/"
style="$(windows_style_plugin)"
cp "$folder/styles/$style" "$other/styles/"
wine reg add 'HKCU\Environment' /v QT_PLUGIN_PATH /t REG_SZ /d 'C:\OtherQt\plugins' /f \
  >"$work/reg.log" 2>&1 || fail "reg add: $(cat "$work/reg.log")"
# A new environment reaches only programs started after the server.
wineserver -w

main_window() { xdotool search --onlyvisible --name " $name\$" 2>/dev/null | head -n1; }
main_window_shown() { [[ -n "$(main_window)" ]]; }
WINEDEBUG=+loaddll wine "$folder/power-product.exe" >"$work/program.log" 2>&1 &
program_pid=$!
wait_long main_window_shown || fail "no window appeared: $(tail -n 20 "$work/program.log")"

# --- Where the DLLs and plugins came from ---------------------------------------------------
loaded="$(sed -n 's/.*Loaded L"\([^"]*\)".*/\1/p' "$work/program.log" | sed 's/\\\\/\\/g')"
for plugin in 'platforms\qwindows.dll' "styles\\$style"; do
  grep -qixF "$folder_windows\\$plugin" <<<"$loaded" ||
    fail "$plugin was not loaded from the program's folder: $(grep -iF "$plugin" <<<"$loaded")"
done
# shellcheck disable=SC1003 # Windows folders' backslashes, not an escaped quote
foreign="$(grep -viE '^(C:\\Program Files\\power-product|C:\\windows)\\' <<<"$loaded")"
[[ -z "$foreign" ]] || fail "loaded from outside the program's folder and Windows: $foreign"

# --- An install over the running program ----------------------------------------------------
sums() { (cd "$folder" && find . -type f -exec md5sum {} + | LC_ALL=C sort); }
before="$(sums)"
touch -d '2001-01-01' "$folder/power-product.exe" "$folder/Qt6Core.dll"
stamps="$(stat -c '%n %Y' "$folder/power-product.exe" "$folder/Qt6Core.dll")"
timeout 120 wine "$setup" /S /REPAIR >"$work/setup-again.log" 2>&1
status=$?
[[ "$status" == 4 ]] || fail "an install over the running program exited with $status, not 4"
[[ "$(sums)" == "$before" ]] || fail "the install over the running program changed its folder"
[[ "$(stat -c '%n %Y' "$folder/power-product.exe" "$folder/Qt6Core.dll")" == "$stamps" ]] ||
  fail "the install over the running program rewrote its files"
# The uninstall as the entry's QuietUninstallString gives it.
timeout 120 wine "$folder_windows\Uninstall.exe" /S >"$work/uninstall.log" 2>&1
status=$?
[[ "$status" == 4 ]] || fail "uninstalling the running program exited with $status, not 4"
[[ "$(sums)" == "$before" ]] || fail "uninstalling the running program changed its folder"
kill -0 "$program_pid" 2>/dev/null || fail "the program ended during the install"
kill "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=""
wineserver -w

# --- From a folder deeper than 260 characters -------------------------------------------------
deep_windows='C:\Deep'
for i in 1 2 3 4 5; do
  deep_windows+="\\school-folder-with-a-long-name-for-the-path-test-$i"
done
((${#deep_windows} > 260)) || fail "the deep folder's path is only ${#deep_windows} characters"
deep="$WINEPREFIX/drive_c/${deep_windows#C:\\}"
deep="${deep//\\//}"
mkdir -p "$deep"
cp -r "$folder/." "$deep/"
wine "$deep_windows\\power-product.exe" >"$work/deep.log" 2>&1 &
program_pid=$!
wait_long main_window_shown ||
  fail "from $deep_windows (${#deep_windows} characters) no window appeared: $(tail -n 20 "$work/deep.log")"
kill "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=""
wineserver -w
rm -rf "$WINEPREFIX/drive_c/Deep"

# --- A folder without platforms\ ------------------------------------------------------------
rm -r "$folder/platforms"
wine "$folder/power-product.exe" >"$work/damaged.log" 2>&1 &
program_pid=$!
message_box() { xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | head -n1; }
message_box_shown() { [[ -n "$(message_box)" ]]; }
wait_long message_box_shown || fail "no message box appeared: $(cat "$work/damaged.log")"
text="$(wine "$work/window_text.exe" "$name" | tr -d '\r')" || fail "the message box's text could not be read"
[[ "$text" == *"липсва файлът"*"$folder_windows\platforms\qwindows.dll"*"Инсталирайте програмата отново"* ]] ||
  fail "the message box reads: $text"
xdotool windowfocus --sync "$(message_box)"
xdotool key Return
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_long ended || fail "the program did not end after the message box"
wait "$program_pid"
status=$?
program_pid=""
[[ "$status" == 1 ]] || fail "with platforms\\ missing the program exited with $status, not 1"

# --- A download cut short ---------------------------------------------------------------------
# NSIS's stub checks the installer before anything else; its message is in Bulgarian too.
head -c "$(($(stat -c %s "$setup") / 2))" "$setup" >"$WINEPREFIX/drive_c/cut-setup.exe"
timeout 120 wine 'C:\cut-setup.exe' /S >"$work/cut.log" 2>&1
status=$?
[[ "$status" == 2 ]] || fail "a silent install from a cut-short download exited with $status, not 2"
wine 'C:\cut-setup.exe' >"$work/cut.log" 2>&1 &
program_pid=$!
cut_title='Грешка'
cut_box() { xdotool search --onlyvisible --name "^$cut_title\$" 2>/dev/null | head -n1; }
cut_box_shown() { [[ -n "$(cut_box)" ]]; }
wait_long cut_box_shown ||
  fail "a cut-short download showed no message titled $cut_title: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null)"
text="$(wine "$work/window_text.exe" "$cut_title" | tr -d '\r')" || fail "the message's text could not be read"
[[ "$text" == *"Инсталаторът е непълен или повреден."*"Изтеглете го отново."* ]] ||
  fail "a cut-short download's message reads: $text"
xdotool windowfocus --sync "$(cut_box)"
xdotool key Return
wait_long ended || fail "the cut-short installer did not end after its message"
wait "$program_pid"
program_pid=""
[[ ! -e "$WINEPREFIX/drive_c/Program Files/power-product/platforms" ]] ||
  fail "the cut-short installer installed something"

# --- Uninstalled from the list of programs ---------------------------------------------------
# The entry's UninstallString, without /S: the uninstaller asks first, and a "no" keeps all.
uninstall_title='Премахване на „Математика - произведение от степени“'
# The page's window adds a blank to the title, where NSIS would put a page's own words.
uninstall_window() { xdotool search --onlyvisible --name "^$uninstall_title ?\$" 2>/dev/null | head -n1; }
uninstall_window_shown() { [[ -n "$(uninstall_window)" ]]; }
wineserver -w
before="$(sums)"
wine "$folder_windows\Uninstall.exe" >"$work/uninstall-asked.log" 2>&1 &
program_pid=$!
wait_long uninstall_window_shown || fail "the uninstaller did not ask: $(cat "$work/uninstall-asked.log")"
text="$(wine "$work/window_text.exe" "$uninstall_title" | tr -d '\r')" || fail "the question could not be read"
question='Да бъде ли премахната „'"$name"'“ от '"$folder_windows"'?'
[[ "$text" == *"$question"* ]] || fail "the uninstaller asks: $text"
xdotool windowfocus --sync "$(uninstall_window)"
xdotool key n
wait_long ended || fail "the uninstaller did not end after a no"
wait "$program_pid"
status=$?
program_pid=""
[[ "$status" == 1 ]] || fail "the uninstaller answered no exited with $status, not 1"
[[ "$(sums)" == "$before" ]] || fail "the uninstaller answered no changed the folder"
# A "yes", and the uninstaller's page, which ends with its Close button.
wine "$folder_windows\Uninstall.exe" >"$work/uninstall-asked.log" 2>&1 &
program_pid=$!
wait_long uninstall_window_shown || fail "the uninstaller did not ask again"
xdotool windowfocus --sync "$(uninstall_window)"
xdotool key y
removed() { [[ ! -e "$folder" ]]; }
wait_long removed || fail "the uninstaller answered yes left: $(cd "$folder" && find .)"
wait_long uninstall_window_shown ||
  fail "the uninstaller showed no page when done: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null)"
xdotool windowfocus --sync "$(uninstall_window)"
xdotool key Return
wait_long ended || fail "the uninstaller did not end after its Close button"
wait "$program_pid"
status=$?
program_pid=""
[[ "$status" == 0 ]] || fail "the uninstaller answered yes exited with $status, not 0"

echo "PASS: with QT_PLUGIN_PATH set elsewhere the program loaded only its own folder's DLLs and"
echo "      plugins; an install over it failed with 4 and changed nothing; it started from a"
echo "      folder deeper than 260 characters; without platforms\\"
echo "      it said so in Bulgarian and exited with 1; a cut-short installer said so in Bulgarian;"
echo "      the uninstaller, started as the list of programs does, asked first and kept to the answer"
