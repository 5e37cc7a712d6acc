#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build's size and start-up, against the yardstick, in one headless Chromium run.

    python3 bench/web_bench.py [SITE_FOLDER [YARDSTICK_FOLDER]] [--runs N]

Defaults: build-web/site/power-product-1.00-web and build-web/site/yardstick, as
scripts/build-web.sh lays them out. Both are served by web/serve.py, precompressed. For each
page, in turn and alternately, a fresh browser profile (nothing cached) opens it, and the
benchmark takes:

- the compressed transfer of everything the page loads from its server (the DevTools
  protocol's encoded data lengths, headers included; WEB_BENCH_DETAIL=1 lists each file);
- the time from navigation to the first frame of the window: the first animation frame in
  which the window's canvas holds painted pixels;
- the same time with the CPU slowed four times.

It prints the medians of 15 loads of each page (--runs), and each page's quartiles of the
first frame, so that a change within the runs' spread is not taken for a gain. It fails when
the program's page loads more than 4.0 MB, comes more than 1.05 times later than the
yardstick, or takes 3 s or more with the slowed CPU.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAX_TRANSFER = 4.0e6
MAX_RATIO = 1.05
MAX_SLOWED_MS = 3000

# Runs before the page's own scripts: notes the first animation frame in which the window's
# canvas is painted.
FIRST_FRAME_PROBE = """
window.__firstFrame = null;
const probe = () => {
  const host = document.getElementById('qt-shadow-container');
  const canvas = host && host.shadowRoot && host.shadowRoot.querySelector('canvas.qt-window-content');
  if (canvas && canvas.width > 0) {
    const context = canvas.getContext('2d');
    const pixel = context && context.getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1).data;
    if (pixel && pixel[3] !== 0) {
      window.__firstFrame = performance.now();
      return;
    }
  }
  requestAnimationFrame(probe);
};
requestAnimationFrame(probe);
"""


def serve(folder):
    process = subprocess.Popen(
        [sys.executable, os.path.join(SOURCE, "web", "serve.py"), folder, "--port", "0"],
        stdout=subprocess.PIPE, text=True)
    return process, process.stdout.readline().rsplit(" at ", 1)[1].strip()


def measure(url, slowdown):
    with tempfile.TemporaryDirectory(prefix="power-product-bench-") as profile:
        options = webdriver.ChromeOptions()
        options.binary_location = os.environ.get("CHROMIUM", "/usr/bin/chromium")
        for argument in ("--headless", "--disable-gpu", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", f"--user-data-dir={profile}", "--window-size=800,600"):
            options.add_argument(argument)
        if os.getuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        driver = webdriver.Chrome(
            options=options,
            service=Service(os.environ.get("CHROMEDRIVER", "/usr/bin/chromedriver")))
        try:
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                   {"source": FIRST_FRAME_PROBE})
            if slowdown > 1:
                driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": slowdown})
            driver.get(url)
            deadline = 60
            for _ in range(deadline * 20):
                first_frame = driver.execute_script("return window.__firstFrame")
                if first_frame is not None:
                    break
                time.sleep(0.05)
            else:
                raise RuntimeError(f"{url}: no frame in {deadline} s")
            # Each request once: the log may hold a request's end more than once.
            transfer, urls = {}, {}
            for entry in driver.get_log("performance"):
                message = json.loads(entry["message"])["message"]
                params = message["params"]
                if message["method"] == "Network.requestWillBeSent":
                    urls[params["requestId"]] = params["request"]["url"]
                if message["method"] == "Network.loadingFinished":
                    transfer[params["requestId"]] = params["encodedDataLength"]
            # What the page loads from its server; the browser's own pages (its new tab,
            # chrome://) load in the same log.
            transfer = {urls[r]: size for r, size in transfer.items()
                        if urls.get(r, "").startswith(url)}
            if os.environ.get("WEB_BENCH_DETAIL"):
                for address, size in transfer.items():
                    print(f"  {size:>9}  {address}")
            return first_frame, sum(transfer.values())
        finally:
            driver.quit()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site", nargs="?", default="build-web/site/power-product-1.00-web")
    parser.add_argument("yardstick", nargs="?", default="build-web/site/yardstick")
    # Each first frame waits for the next of the browser's frames, up to 17 ms: with medians of
    # 7 loads, two runs of one build differed by up to 0.03 in the ratio.
    parser.add_argument("--runs", type=int, default=15)
    arguments = parser.parse_args()

    servers = {}
    try:
        for name, folder in (("power-product", arguments.site), ("minimal", arguments.yardstick)):
            servers[name] = serve(folder)
        results = {name: {"frame": [], "slowed": [], "transfer": []} for name in servers}
        for _ in range(arguments.runs):
            for name, (_process, url) in servers.items():
                frame, transfer = measure(url, 1)
                slowed, _ = measure(url, 4)
                results[name]["frame"].append(frame)
                results[name]["slowed"].append(slowed)
                results[name]["transfer"].append(transfer)
    finally:
        for process, _url in servers.values():
            process.terminate()
            process.wait(10)
            process.stdout.close()

    median = {name: {k: statistics.median(v) for k, v in r.items()} for name, r in results.items()}
    program, minimal = median["power-product"], median["minimal"]
    ratio = program["frame"] / minimal["frame"]
    print(f"medians of {arguments.runs} runs each, alternating, headless Chromium")
    print(f"compressed transfer, bytes:  power-product {program['transfer']:.0f}"
          f"   minimal {minimal['transfer']:.0f}   limit {MAX_TRANSFER:.0f}")
    print(f"first frame, ms:             power-product {program['frame']:.1f}"
          f"   minimal {minimal['frame']:.1f}   ratio {ratio:.3f}   limit {MAX_RATIO}")
    print(f"first frame, CPU 4x slower:  power-product {program['slowed']:.1f}"
          f"   minimal {minimal['slowed']:.1f}   ratio {program['slowed'] / minimal['slowed']:.3f}"
          f"   limit {MAX_SLOWED_MS} ms")
    for name, result in results.items():
        frames = result["frame"]
        first, _, third = statistics.quantiles(frames, n=4)
        print(f"first frame spread, ms:      {name:<13} quartiles {first:.1f} to {third:.1f}"
              f"   fastest {min(frames):.1f}   slowest {max(frames):.1f}")
    failures = []
    if program["transfer"] > MAX_TRANSFER:
        failures.append("the page loads more than 4.0 MB")
    if ratio > MAX_RATIO:
        failures.append(f"the first frame comes {ratio:.3f} times the yardstick's")
    if program["slowed"] >= MAX_SLOWED_MS:
        failures.append("the first frame with the CPU slowed takes 3 s or more")
    for failure in failures:
        print(f"FAIL: {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
