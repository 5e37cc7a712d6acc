#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build in headless Chromium, driven through real input events.

    python3 tests/web/web_test.py SITE_FOLDER [unittest options]

Each scenario opens the page in a browser of its own with a fresh profile, served by the
project's own server (web/serve.py). The mouse, the keyboard and touch reach the page as
Chromium's input events (the DevTools protocol's Input domain), as a pupil's would; what the
window shows is read back from the browser's accessibility tree, which is what a screen reader
is given. The window's places come from tests/data/window_layout.tsv.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
SITE = None
TWIPS_PER_PIXEL = 15

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:  # reported by main()
    webdriver = None


def read_layout():
    layout = {}
    with open(os.path.join(SOURCE, "tests", "data", "window_layout.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            control, kind, left, top, width, height, _tab, _colour, _shown, name = line.rstrip(
                "\n").split("\t")
            layout[control] = {
                "kind": kind, "name": name,
                "left": int(left) / TWIPS_PER_PIXEL, "top": int(top) / TWIPS_PER_PIXEL,
                "width": int(width) / TWIPS_PER_PIXEL, "height": int(height) / TWIPS_PER_PIXEL,
            }
    return layout


LAYOUT = read_layout()
CAPTION_END = LAYOUT["MainForm"]["name"]


def wait_for(what, condition, timeout=20.0):
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


class Server:
    def __init__(self, folder):
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(SOURCE, "web", "serve.py"), folder, "--port", "0"],
            stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if " at " not in line:
            self.process.kill()
            self.process.wait(10)
            self.process.stdout.close()
            raise RuntimeError(f"web/serve.py did not start: {line!r}")
        self.url = line.rsplit(" at ", 1)[1].strip()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(10)
        self.process.stdout.close()


class Page:
    """One browser with one tab on the page."""

    def __init__(self, url, width=800, height=600, phone=False):
        self.profile = tempfile.TemporaryDirectory(prefix="power-product-web-")
        options = webdriver.ChromeOptions()
        options.binary_location = os.environ.get("CHROMIUM", "/usr/bin/chromium")
        for argument in ("--headless", "--disable-gpu", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", f"--user-data-dir={self.profile.name}",
                         f"--window-size={width},{height}",
                         "--force-renderer-accessibility"):
            options.add_argument(argument)
        if os.getuid() == 0:
            options.add_argument("--no-sandbox")
        self.driver = webdriver.Chrome(
            options=options,
            service=Service(os.environ.get("CHROMEDRIVER", "/usr/bin/chromedriver")))
        self.phone = phone
        if phone:
            self.cdp("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.cdp("Accessibility.enable", {})
        self.open(url)

    def cdp(self, method, parameters=None):
        return self.driver.execute_cdp_cmd(method, parameters or {})

    def open(self, url):
        self.driver.get(url)
        self.wait_until_shown()

    def reload(self):
        self.driver.refresh()
        self.wait_until_shown()

    def wait_until_shown(self):
        wait_for("the window", lambda: self.js(
            "const host = document.getElementById('qt-shadow-container');"
            "const w = host && host.shadowRoot.querySelector('.qt-window');"
            "return !!w && document.getElementById('loading').hidden &&"
            " !!document.querySelector('#screen-reader-view [role=region]');"))
        self.window = self.window_rect()

    def close(self):
        self.driver.quit()
        self.profile.cleanup()

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def window_rect(self):
        return self.js(
            "const w = document.getElementById('qt-shadow-container').shadowRoot"
            ".querySelector('.qt-window').getBoundingClientRect();"
            "return {left: w.left, top: w.top, width: w.width, height: w.height};")

    def point(self, control, x=0.5, y=0.5):
        """Where a pupil touches a control: a fraction of its width and height."""
        place = LAYOUT[control]
        scale = self.window["width"] / LAYOUT["MainForm"]["width"]
        return (self.window["left"] + (place["left"] + place["width"] * x) * scale,
                self.window["top"] + (place["top"] + place["height"] * y) * scale)

    # --- input, as Chromium's own events ----------------------------------------------------
    def click(self, control, x=0.5, y=0.5):
        px, py = self.point(control, x, y)
        self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": px, "y": py})
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", {
                "type": kind, "x": px, "y": py, "button": "left", "clickCount": 1})
        time.sleep(0.1)

    def tap(self, control, x=0.5, y=0.5):
        px, py = self.point(control, x, y)
        self.cdp("Input.dispatchTouchEvent", {
            "type": "touchStart", "touchPoints": [{"x": px, "y": py}]})
        time.sleep(0.05)
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.15)

    KEYS = {
        "Down": ("ArrowDown", "ArrowDown", 40), "Up": ("ArrowUp", "ArrowUp", 38),
        "Return": ("Enter", "Enter", 13), "space": (" ", "Space", 32),
        "Tab": ("Tab", "Tab", 9), "BackSpace": ("Backspace", "Backspace", 8),
        "End": ("End", "End", 35), "Home": ("Home", "Home", 36),
    }

    def key(self, name, modifiers=0):
        key, code, keycode = self.KEYS.get(name, (name, "", 0))
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": keycode,
                "modifiers": modifiers}
        if name == "Return":
            down["text"] = "\r"
        if name == "space":
            down["text"] = " "
        self.cdp("Input.dispatchKeyEvent", down)
        self.cdp("Input.dispatchKeyEvent", {
            "type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": keycode,
            "modifiers": modifiers})
        time.sleep(0.05)

    def select_all(self):
        self.cdp("Input.dispatchKeyEvent", {
            "type": "keyDown", "key": "a", "code": "KeyA", "windowsVirtualKeyCode": 65,
            "modifiers": 2, "commands": ["selectAll"]})
        self.cdp("Input.dispatchKeyEvent", {
            "type": "keyUp", "key": "a", "code": "KeyA", "windowsVirtualKeyCode": 65,
            "modifiers": 2})

    def type(self, text):
        """At a pupil's pace, one key at a time."""
        for character in text:
            code = f"Digit{character}" if character.isdigit() else ""
            keycode = ord(character.upper()) if character.isalnum() else 0
            self.cdp("Input.dispatchKeyEvent", {
                "type": "keyDown", "key": character, "code": code, "text": character,
                "windowsVirtualKeyCode": keycode})
            self.cdp("Input.dispatchKeyEvent", {
                "type": "keyUp", "key": character, "code": code,
                "windowsVirtualKeyCode": keycode})
            time.sleep(0.08)

    # --- what a screen reader finds ---------------------------------------------------------
    def accessibility_tree(self):
        nodes = self.cdp("Accessibility.getFullAXTree", {})["nodes"]
        found = []
        for node in nodes:
            if node.get("ignored"):
                continue
            properties = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
            found.append({
                "role": node.get("role", {}).get("value"),
                "name": node.get("name", {}).get("value", ""),
                "value": node.get("value", {}).get("value"),
                "properties": properties,
                "id": node["nodeId"], "children": node.get("childIds", []),
            })
        return found

    def control(self, role, name):
        matches = [n for n in self.accessibility_tree() if n["role"] == role and n["name"] == name]
        if len(matches) != 1:
            raise AssertionError(f"{len(matches)} {role} named {name!r} in the page")
        return matches[0]

    def value(self, name):
        return self.control("textbox", name)["value"] or ""

    def chosen(self, name):
        tree = self.accessibility_tree()
        by_id = {n["id"]: n for n in tree}
        [listbox] = [n for n in tree if n["role"] == "listbox" and n["name"] == name]
        return [by_id[i]["name"] for i in listbox["children"]
                if i in by_id and by_id[i]["properties"].get("selected")]

    def live_text(self, role):
        return self.js(f"return document.querySelector('#screen-reader-view [role={role}]')"
                       ".textContent;")


def names(control):
    return LAYOUT[control]["name"]


class WebTest(unittest.TestCase):
    width, height, phone = 800, 600, False

    def setUp(self):
        self.server = Server(SITE)
        self.page = Page(self.server.url, self.width, self.height, self.phone)

    def tearDown(self):
        self.page.close()
        self.server.stop()

    def choose(self, list_control, steps):
        """Clicks the list's first item, then steps down to the wanted one with the keys."""
        self.page.click(list_control, 0.4, 0.1)
        for _ in range(steps):
            self.page.key("Down")

    def enter_exponent(self, box, text):
        self.page.click(box)
        self.page.select_all()
        self.page.type(text)

    def wait_for_value(self, name, value):
        wait_for(f"{name} to read {value!r}", lambda: self.page.value(name) == value, 5)

    def assert_result(self, base, exponent):
        self.wait_for_value(names("Text2(3)"), exponent)
        self.assertEqual(self.page.value(names("Text2(2)")), base)


class PupilSession(WebTest):
    def test_page_is_bulgarian_with_the_caption_and_icon(self):
        page = self.page
        self.assertEqual(page.js("return document.documentElement.lang"), "bg")
        self.assertTrue(page.driver.title.endswith(" " + CAPTION_END), page.driver.title)
        self.assertEqual(page.js("return document.querySelector('link[rel=icon]').href"),
                         self.server.url + "favicon.ico")
        body_text = page.js("return document.body.innerText")
        for english in ("Loading", "Qt for WebAssembly", "Enable Screen Reader"):
            self.assertNotIn(english, body_text)
        self.assertFalse([n for n in page.accessibility_tree() if n["name"] == "Enable Screen Reader"],
                         "Qt's English screen-reader button is in the page")
        # The server's types: a browser compiles a module as it arrives only as application/wasm.
        types = page.driver.execute_async_script(
            "const done = arguments[0];"
            "Promise.all(['power-product.wasm', 'manifest.webmanifest', 'sw.js'].map((file) =>"
            " fetch(file).then((r) => r.headers.get('Content-Type')))).then(done);")
        self.assertEqual(types[0], "application/wasm")
        self.assertTrue(types[1].startswith("application/manifest+json"), types[1])
        self.assertTrue(types[2].startswith("text/javascript"), types[2])
        self.assertEqual(round(self.page.window["width"]), LAYOUT["MainForm"]["width"])
        self.assertEqual(round(self.page.window["height"]), LAYOUT["MainForm"]["height"])

    def test_the_pupils_session(self):
        page = self.page
        self.assertEqual(page.chosen(names("List1(0)")), ["2"])
        self.assertEqual(page.value(names("Text2(0)")), "1")
        self.assertEqual(page.value(names("Text2(2)")), "")
        self.choose("List1(0)", 2)
        self.enter_exponent("Text2(0)", "2")
        self.choose("List1(1)", 3)
        self.enter_exponent("Text2(1)", "3")
        self.assertEqual(page.chosen(names("List1(0)")), ["8"])
        self.assertEqual(page.chosen(names("List1(1)")), ["16"])
        self.wait_for_value(names("Text2(1)"), "3")
        self.assertEqual(page.value(names("Text2(0)")), "2")
        self.page.click("Command1(0)")
        self.assert_result("2", "18")
        # A typed exponent changes nothing until the next click.
        self.enter_exponent("Text2(0)", "5")
        self.assert_result("2", "18")

        self.page.click("Command1(1)")
        self.wait_for_value(names("Text2(3)"), "")
        for box in ("Text2(0)", "Text2(1)", "Text2(2)"):
            self.assertEqual(page.value(names(box)), "", box)
        self.assertEqual(page.chosen(names("List1(0)")), ["2"])
        self.assertEqual(page.chosen(names("List1(1)")), ["2"])
        # Pressed from the keyboard: back to "Изчисли" and space.
        self.page.key("Tab", modifiers=8)
        self.page.key("space")
        self.assert_result("2", "0")

    def test_overflow_report_and_the_window_after_it(self):
        page = self.page
        self.page.click("Command1(0)")
        self.assert_result("2", "2")
        self.enter_exponent("Text2(0)", "40000")
        self.page.click("Command1(0)")
        dialog = wait_for("the report", lambda: [
            n for n in page.accessibility_tree() if n["role"] == "alertdialog"], 5)[0]
        self.assertTrue(dialog["name"].endswith(CAPTION_END), dialog["name"])
        report_text = page.live_text("alert")
        self.assertIn("Грешка по време на изпълнение '6'", report_text)
        self.assertIn("Препълване", report_text)
        # Qt's own button text, in Bulgarian.
        self.assertEqual([n["name"] for n in page.accessibility_tree() if n["role"] == "button"
                          and n["name"] not in ("Изчисли", "Изчисти")], ["Добре"])
        # As on the desktop: no earlier result stands beside the exponents as typed.
        self.assertEqual(page.value(names("Text2(3)")), "")
        self.assertEqual(page.value(names("Text2(0)")), "40000")
        # While the report is up, the window takes nothing, from the page's elements either.
        page.js("const box = document.querySelector('#screen-reader-view input');"
                "box.value = '3'; box.dispatchEvent(new Event('input'));"
                "[...document.querySelectorAll('#screen-reader-view button')]"
                ".find((b) => b.textContent === 'Изчисти').click()")
        time.sleep(0.3)
        self.assertEqual(page.value(names("Text2(0)")), "40000")
        self.assertEqual(page.value(names("Text2(3)")), "")
        self.page.key("Return")
        wait_for("the report to go", lambda: not [
            n for n in page.accessibility_tree() if n["role"] == "alertdialog"], 5)
        self.enter_exponent("Text2(0)", "7")
        self.page.click("Command1(0)")
        self.assert_result("2", "8")


class Phone(WebTest):
    width, height, phone = 360, 640, True

    def test_window_fits_and_answers_touch(self):
        page = self.page
        rect = page.window
        self.assertGreaterEqual(rect["left"], 0)
        self.assertLessEqual(rect["left"] + rect["width"], self.width + 0.5)
        self.assertLessEqual(page.js("return document.documentElement.scrollWidth"), self.width)
        # The third item, "8": 45 of the list's 80 pixels down, whatever the rows' height
        # between 16 and 20 pixels.
        page.tap("List1(0)", 0.4, 45 / 80)
        wait_for("8 to be chosen", lambda: page.chosen(names("List1(0)")) == ["8"], 5)
        page.tap("Text2(0)")
        # The on-screen keyboard comes up for the element with the keyboard focus: Qt's text
        # input element, outside the screen reader's view.
        self.assertTrue(page.js(
            "const e = document.activeElement; return e.tagName === 'INPUT' &&"
            " !e.closest('#screen-reader-view');"), "no text input has the focus")
        page.select_all()
        page.cdp("Input.insertText", {"text": "4"})
        self.wait_for_value(names("Text2(0)"), "4")
        page.tap("Command1(0)")
        self.assert_result("2", "13")


class Offline(WebTest):
    def test_reload_without_the_network(self):
        page = self.page
        wait_for("the service worker to take the page", lambda: page.js(
            "return !!navigator.serviceWorker.controller"), 20)
        self.server.stop()
        page.reload()
        page.click("Command1(0)")
        self.assert_result("2", "2")


class ScreenReader(WebTest):
    def test_every_control_by_its_name(self):
        page = self.page
        tree = page.accessibility_tree()
        roles = {"list": "listbox", "text": "textbox", "button": "button"}
        for control, place in LAYOUT.items():
            role = roles.get(place["kind"])
            if not role or control == "Text1(1)":
                continue
            with self.subTest(control=control):
                page.control(role, place["name"])
        self.assertFalse([n for n in tree if n["name"] == names("Text1(1)")],
                         "the box never shown is in the page")
        self.assertEqual(page.control("textbox", names("Text2(3)"))["properties"].get("readonly"),
                         True)
        self.assertIn("Основа и степенен показател",
                      page.value(names("Text1(0)")))

    def test_the_equation_is_heard(self):
        page = self.page
        self.choose("List1(0)", 2)
        self.enter_exponent("Text2(0)", "2")
        self.choose("List1(1)", 3)
        self.enter_exponent("Text2(1)", "3")
        page.click("Command1(0)")
        wait_for("the equation", lambda: "2 на степен 18" in page.live_text("status"), 5)
        page.click("Command1(1)")
        wait_for("the clearing", lambda: "2 на степен 18" not in page.live_text("status"), 5)

    def test_a_pressed_element_presses_the_button(self):
        page = self.page
        # A screen reader's own click lands on the page's element, not on the drawing.
        page.js("document.querySelector('#screen-reader-view button').click()")
        self.assert_result("2", "2")


def main():
    global SITE
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SITE = sys.argv.pop(1)
    if webdriver is None:
        print("SKIP: python3-selenium is not installed")
        sys.exit(77)
    for tool in (os.environ.get("CHROMIUM", "/usr/bin/chromium"),
                 os.environ.get("CHROMEDRIVER", "/usr/bin/chromedriver")):
        if not os.access(tool, os.X_OK):
            print(f"SKIP: {tool} is not installed")
            sys.exit(77)
    if not os.path.isfile(os.path.join(SITE, "index.html")):
        sys.exit(f"{SITE}: no index.html; build the site first (scripts/build-web.sh)")
    unittest.main()


if __name__ == "__main__":
    main()
