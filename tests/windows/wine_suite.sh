#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one of the window's Qt Test suites, built for Windows, under Wine: on a private X display
# with a window manager (without one, Wine hands a new window the focus only seconds later),
# in a prefix where "Times New Roman" resolves as on Windows. Under Wine Qt Test's report
# reaches no console, so it is written to a file and printed from there.
#
#   wine_suite.sh SUITE.exe [QT TEST ARGUMENTS...]
#
# WINE_SUITE_HIGH_CONTRAST=yes runs it in a prefix of its own set to Windows' "High Contrast
# Black" theme.
#
# The prefix is the one wine_run.sh uses beside the suite. Exits 77 (skipped) when Wine, Xvfb,
# openbox or xprop is missing.
set -uo pipefail

here="$(dirname "$0")"
suite="$1"
shift
source "$here/../lib/x11_session.sh"
source "$here/wine_prefix.sh"
require_tools wine wineboot wineserver Xvfb openbox xprop
start_xvfb
start_openbox

prefix_name=wine-prefix
[[ "${WINE_SUITE_HIGH_CONTRAST:-}" == yes ]] && prefix_name=wine-prefix-high-contrast
use_wine_prefix "${WINEPREFIX:-$(cd "$(dirname "$suite")" && pwd)/$prefix_name}"
make_wine_prefix || fail "could not make the Wine prefix $WINEPREFIX"
# Windows' "High Contrast Black" theme, as its colour settings write it: the colours every
# program reads (white text on black, the highlight cyan with black text, yellow links, green
# disabled text) and the flag that says a high-contrast theme is on.
high_contrast_black=(
  Window '0 0 0' WindowText '255 255 255' WindowFrame '255 255 255'
  Background '0 0 0' ButtonFace '0 0 0' ButtonText '255 255 255' ButtonShadow '255 255 255'
  ButtonHilight '255 255 255' ButtonLight '255 255 255' ButtonDkShadow '255 255 255'
  Highlight '26 235 255' HighlightText '0 0 0' HotTrackingColor '255 255 0'
  GrayText '63 242 63' InfoWindow '0 0 0' InfoText '255 255 255' Menu '0 0 0' MenuText '255 255 255'
  MenuHilight '26 235 255' MenuBar '0 0 0' ActiveCaption '0 0 0' CaptionText '255 255 255'
  InactiveCaption '0 0 0' InactiveCaptionText '63 242 63' AppWorkspace '0 0 0'
)
set_high_contrast() {
  local i
  for ((i = 0; i < ${#high_contrast_black[@]}; i += 2)); do
    timeout 60 wine reg add 'HKCU\Control Panel\Colors' /v "${high_contrast_black[i]}" \
      /t REG_SZ /d "${high_contrast_black[i + 1]}" /f || return 1
  done
  timeout 60 wine reg add 'HKCU\Control Panel\Accessibility\HighContrast' /v Flags \
    /t REG_SZ /d 127 /f &&
    timeout 60 wine reg add 'HKCU\Control Panel\Accessibility\HighContrast' /v \
      'High Contrast Scheme' /t REG_SZ /d 'High Contrast Black' /f &&
    # Windows turns the visual style off under a high-contrast theme; Wine's own ("Light")
    # would otherwise go on drawing boxes white whatever the colours say.
    timeout 60 wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager' \
      /v ThemeActive /t REG_SZ /d 0 /f
}
if [[ "${WINE_SUITE_HIGH_CONTRAST:-}" == yes ]]; then
  (
    flock 8
    [[ -f "$WINEPREFIX/.high-contrast" ]] && exit 0
    set_high_contrast >"$work/colours.log" 2>&1 && touch "$WINEPREFIX/.high-contrast"
  ) 8>"$WINEPREFIX/.lock"
  [[ -f "$WINEPREFIX/.high-contrast" ]] || fail "the colours: $(cat "$work/colours.log")"
fi
(
  flock 8
  if [[ ! -f "$WINEPREFIX/.times-new-roman" ]]; then
    wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Times New Roman' /t REG_SZ \
      /d 'Liberation Serif' /f >"$work/reg.log" 2>&1 && touch "$WINEPREFIX/.times-new-roman"
  fi
) 8>"$WINEPREFIX/.lock"
[[ -f "$WINEPREFIX/.times-new-roman" ]] || fail "reg add: $(cat "$work/reg.log")"

# Wine maps the Linux root as drive Z:.
"$here/wine_run.sh" "$suite" "$@" -o "Z:$work/report.txt,txt"
status=$?
[[ -f "$work/report.txt" ]] || fail "the suite wrote no report (status $status)"
cat "$work/report.txt"
exit "$status"
