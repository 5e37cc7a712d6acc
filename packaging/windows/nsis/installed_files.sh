#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the installer's list of the files it installs, for NSIS.template.in: one line
# "!insertmacro CheckInstalledFile PATH" a file of FOLDER, with Windows' separators. (makensis
# turns every backslash of a command it runs into a slash, so the list is made here.)
#
#   installed_files.sh FOLDER OUTPUT.nsh
set -euo pipefail

(cd "$1" && find . -type f | LC_ALL=C sort) | sed 's|^\./||; s|/|\\|g' |
  while IFS= read -r file; do
    printf '!insertmacro CheckInstalledFile "%s"\n' "$file"
  done >"$2"
