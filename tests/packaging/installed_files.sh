#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The files an installation of power-product holds, relative to its prefix, one a line.
#
#   installed_files.sh APP_ID
app_id="$1"
printf '%s\n' \
  "bin/power-product" \
  "share/applications/$app_id.desktop" \
  "share/doc/power-product/changelog.gz" \
  "share/doc/power-product/copyright" \
  "share/icons/hicolor/16x16/apps/$app_id.png" \
  "share/icons/hicolor/24x24/apps/$app_id.png" \
  "share/icons/hicolor/32x32/apps/$app_id.png" \
  "share/icons/hicolor/48x48/apps/$app_id.png" \
  "share/icons/hicolor/64x64/apps/$app_id.png" \
  "share/icons/hicolor/128x128/apps/$app_id.png" \
  "share/icons/hicolor/256x256/apps/$app_id.png" \
  "share/man/man1/power-product.1.gz" \
  "share/metainfo/$app_id.metainfo.xml"
