# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripted window tests: where the window's controls are, from
# tests/data/window_layout.tsv, in the window's pixels (15 twips to a pixel).
#
#   layout CONTROL          prints "LEFT TOP WIDTH HEIGHT", e.g. layout 'Text2(3)'
#   centre_of CONTROL       prints "X Y", the control's middle
#   first_row_of LIST       prints "X Y", inside the list's first row
#   window_size [SCALE]     prints "WIDTHxHEIGHT" of the client area, at a whole scale
#   name_of CONTROL         prints what a reader calls it; of MainForm, the window's caption

layout_file="$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)/window_layout.tsv"

layout() {
  local found
  found="$(awk -F '\t' -v control="$1" '
    !/^#/ && $1 == control { print int($3 / 15), int($4 / 15), int($5 / 15), int($6 / 15) }
  ' "$layout_file")"
  [[ -n "$found" ]] || fail "window_layout.tsv has no row $1"
  echo "$found"
}

centre_of() {
  local left top width height
  read -r left top width height <<<"$(layout "$1")"
  echo "$((left + width / 2)) $((top + height / 2))"
}

# A row is as high as the 12-point font's line, more than 16 pixels.
first_row_of() {
  local left top width height
  read -r left top width height <<<"$(layout "$1")"
  echo "$((left + width / 2)) $((top + 8))"
}

window_size() {
  local scale="${1:-1}" left top width height
  read -r left top width height <<<"$(layout MainForm)"
  echo "$((width * scale))x$((height * scale))"
}

name_of() {
  local found
  found="$(awk -F '\t' -v control="$1" '!/^#/ && $1 == control { print $10 }' "$layout_file")"
  [[ -n "$found" ]] || fail "window_layout.tsv has no row $1"
  echo "$found"
}
