#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the browser tests on a site folder, or another of the web tests:
#   tests/web/run.sh SITE [--browser chromium|firefox|webkit] [--server serve.py|apache|nginx]
#                    [unittest options]
#   tests/web/run.sh server_test.py SITE [--server serve.py|apache|nginx] [unittest options]
# Reports itself skipped (status 77) where the browser, what drives it or the server is missing
# (Chromium, its driver or Selenium; Firefox or python3-websocket; WebKitWebDriver or Xvfb;
# apache2; nginx), unless CI=true, where they are installed and their absence is a failure.
script=web_test.py
case "$1" in
  *.py)
    script="$1"
    shift
    ;;
esac
status=0
python3 "$(dirname "$0")/$script" "$@" || status=$?
if [ "$status" -eq 77 ] && [ "${CI:-}" = true ]; then
  echo "FAIL: under CI=true the web tests must run"
  exit 1
fi
exit "$status"
