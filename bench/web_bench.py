#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page's size and speed, as a pupil's phone meets it, in headless Chromium.

    python3 bench/web_bench.py [SITE_FOLDER] [--runs N]

Default: build-web/site/power-product-1.00-web, as scripts/build-web.sh lays it out, served by
web/serve.py with its precompressed copies. Each load is a first visit in a fresh browser
profile, with only DejaVu's fonts installed, as on a phone that has neither the design font nor
its stand-in, so that the web font is fetched too. It takes:

- everything the first visit transfers, compressed, headers included, as the server counted it,
  until the service worker has kept the page (the worker's own requests and the browser's
  included); WEB_BENCH_DETAIL=1 lists each answer;
- with the network throttled to 1.6 Mbit/s and 150 ms ("Fast 3G"): the time from navigation to
  the window's first frame (the first paint of its controls), and to the result after a press of
  "Изчисли" made as soon as that frame is there (the press waits for the module);
- with the CPU slowed six times and the network not throttled: the first frame.

It prints the medians of 9 loads each (--runs), with the quartiles of each time, beside the Qt
for WebAssembly page this page replaced, as measured then in the same browser and conditions,
and fails where a median misses its limit: 150 KB, 0.5 s, 1.5 s and 0.5 s.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIMITS = {"transfer": 150_000, "frame": 500, "result": 1500, "slowed": 500}
# The Qt for WebAssembly page, measured before it was replaced: 3.45 MB on a first visit, its
# first frame after 17.9 s on "Fast 3G"; and its bare-window page's unthrottled first frame with
# the CPU slowed four times, 1150 ms.
QT_PAGE = {"transfer": 3_444_306, "frame": 17_900, "slowed": 1_218.9}

FAST_3G = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
           "uploadThroughput": 0.75e6 / 8}

# Runs before the page's own scripts: notes the first paint and the moment the result box first
# holds the result.
PROBE = """
window.__bench = {frame: null, result: null};
new PerformanceObserver((list) => {
  for (const entry of list.getEntries()) {
    if (entry.name === 'first-contentful-paint') window.__bench.frame = entry.startTime;
  }
}).observe({type: 'paint', buffered: true});
const watch = () => {
  const box = document.getElementById('Text2_3');
  if (box && box.value !== '') {
    window.__bench.result = performance.now();
    return;
  }
  requestAnimationFrame(watch);
};
requestAnimationFrame(watch);
"""

FONTS = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>{cache}</cachedir>
<include ignore_missing="yes">/etc/fonts/conf.d</include></fontconfig>
"""


def serve(folder, log):
    process = subprocess.Popen(
        [sys.executable, os.path.join(SOURCE, "web", "serve.py"), folder, "--port", "0",
         "--log", log], stdout=subprocess.PIPE, text=True)
    return process, process.stdout.readline().rsplit(" at ", 1)[1].strip()


def served(log):
    """What the server has answered, (path, bytes) each, headers included, and forgets it."""
    with open(log, "r+", encoding="utf-8") as file:
        lines = [line.split() for line in file if line.strip()]
        file.truncate(0)
    return [(fields[1], int(fields[3])) for fields in lines]


def wait(driver, script, what, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.02)
    raise RuntimeError(f"no {what} in {timeout} s")


def load(url, log, fonts, throttled, slowdown):
    """One first visit: its transfer in bytes, its first frame and result in milliseconds."""
    served(log)
    with tempfile.TemporaryDirectory(prefix="power-product-bench-") as profile:
        options = webdriver.ChromeOptions()
        options.binary_location = os.environ.get("CHROMIUM", "/usr/bin/chromium")
        for argument in ("--headless", "--disable-gpu", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", f"--user-data-dir={profile}", "--window-size=412,915"):
            options.add_argument(argument)
        if os.getuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        driver = webdriver.Chrome(options=options, service=Service(
            os.environ.get("CHROMEDRIVER", "/usr/bin/chromedriver"),
            env=dict(os.environ, FONTCONFIG_FILE=fonts)))
        try:
            cdp = driver.execute_cdp_cmd
            cdp("Network.enable", {})
            if throttled:
                cdp("Network.emulateNetworkConditions", FAST_3G)
            if slowdown > 1:
                cdp("Emulation.setCPUThrottlingRate", {"rate": slowdown})
            cdp("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
            driver.get(url)
            frame = wait(driver, "return window.__bench && window.__bench.frame", "first frame")
            # The pupil presses "Изчисли" as soon as it is drawn.
            box = driver.execute_script(
                "const r = document.getElementById('Command1_0').getBoundingClientRect();"
                "return [r.left + r.width / 2, r.top + r.height / 2];")
            for kind in ("mousePressed", "mouseReleased"):
                cdp("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1],
                                                 "button": "left", "clickCount": 1})
            result = wait(driver, "return window.__bench.result", "result")
            wait(driver, "return !!navigator.serviceWorker.controller", "service worker")
            time.sleep(0.5)
            # Everything the server sent for the visit, the browser's own requests and the
            # service worker's included, as the server counted it on the wire.
            answers = served(log)
            if os.environ.get("WEB_BENCH_DETAIL"):
                for path, size in answers:
                    print(f"  {size:>9}  {path}")
            transfer = sum(size for _, size in answers)
            memory = driver.execute_script(
                "return window.Module && Module.HEAPU8 ? Module.HEAPU8.length : null")
            return transfer, frame, result, memory
        finally:
            driver.quit()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", nargs="?", default="build-web/site/power-product-1.00-web")
    parser.add_argument("--runs", type=int, default=9)
    arguments = parser.parse_args()

    log_folder = tempfile.TemporaryDirectory(prefix="power-product-bench-log-")
    log = os.path.join(log_folder.name, "requests.log")
    open(log, "w").close()
    process, url = serve(arguments.site, log)
    results = {"transfer": [], "frame": [], "result": [], "slowed": []}
    memory = None
    try:
        with tempfile.TemporaryDirectory(prefix="power-product-fonts-") as cache:
            fonts = os.path.join(cache, "fonts.conf")
            with open(fonts, "w", encoding="utf-8") as file:
                file.write(FONTS.format(cache=cache))
            for _ in range(arguments.runs):
                transfer, frame, result, memory = load(url, log, fonts, throttled=True,
                                                       slowdown=1)
                results["transfer"].append(transfer)
                results["frame"].append(frame)
                results["result"].append(result)
                _, slowed, _, _ = load(url, log, fonts, throttled=False, slowdown=6)
                results["slowed"].append(slowed)
    finally:
        process.terminate()
        process.wait(10)
        process.stdout.close()
        log_folder.cleanup()

    median = {name: statistics.median(values) for name, values in results.items()}

    def spread(name):
        first, _, third = statistics.quantiles(results[name], n=4)
        return f"quartiles {first:.0f} to {third:.0f}"

    print(f"medians of {arguments.runs} first visits, headless Chromium, a phone without the font")
    print(f"transfer, compressed, bytes:      {median['transfer']:.0f}"
          f"   limit {LIMITS['transfer']}   Qt page {QT_PAGE['transfer']}")
    print(f"first frame, Fast 3G, ms:         {median['frame']:.0f}   {spread('frame')}"
          f"   limit {LIMITS['frame']}   Qt page {QT_PAGE['frame']}")
    print(f"result after Изчисли, Fast 3G, ms: {median['result']:.0f}   {spread('result')}"
          f"   limit {LIMITS['result']}")
    print(f"first frame, CPU 6x slower, ms:   {median['slowed']:.0f}   {spread('slowed')}"
          f"   limit {LIMITS['slowed']}   Qt page (4x slower) {QT_PAGE['slowed']}")
    if memory:
        print(f"module's memory, bytes:           {memory}")
    failures = [name for name, limit in LIMITS.items() if median[name] > limit]
    for name in failures:
        print(f"FAIL: {name} {median[name]:.0f} over its limit {LIMITS[name]}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
