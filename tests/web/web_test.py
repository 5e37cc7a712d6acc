#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web build in headless Chromium or Firefox, driven through real input events.

    python3 tests/web/web_test.py SITE_FOLDER [--browser chromium|firefox] [unittest options]

Each scenario opens the page in a browser of its own with a fresh profile, served by the
project's own server (web/serve.py). The mouse, the keyboard and touch reach the page as the
browser's own input events, as a pupil's would: Chromium's through the DevTools protocol's Input
domain, Firefox's through WebDriver BiDi's input.performActions. What the window shows is read
back from the browser's accessibility tree, which is what a screen reader is given: Chromium's
through the DevTools protocol, Firefox's from its accessibility service in the browser's own
process. The window's places come from tests/data/window_layout.tsv.
"""

import json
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
PAGE = None
# The browsers and Chromium's driver, where Debian installs them unless told otherwise.
CHROMIUM = os.environ.get("CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("CHROMEDRIVER", "/usr/bin/chromedriver")
FIREFOX = os.environ.get("FIREFOX", "/usr/bin/firefox-esr")
TWIPS_PER_PIXEL = 15

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:  # reported by main()
    webdriver = None

import bidi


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
    """One browser with one tab on the page; each browser's kind says how it is driven."""

    def open(self, url):
        self.navigate(url)
        self.wait_until_shown()

    def reload(self):
        self.refresh()
        self.wait_until_shown()

    def wait_until_shown(self):
        wait_for("the window", lambda: self.js(
            "const host = document.getElementById('qt-shadow-container');"
            "const w = host && host.shadowRoot.querySelector('.qt-window');"
            "return !!w && document.getElementById('loading').hidden &&"
            " !!document.querySelector('#screen-reader-view [role=region]');"))
        self.window = self.window_rect()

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

    # --- what a screen reader finds ---------------------------------------------------------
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


class ChromiumPage(Page):
    tells_focus = True

    def __init__(self, url, width=800, height=600, phone=False):
        self.profile = tempfile.TemporaryDirectory(prefix="power-product-web-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless", "--disable-gpu", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", f"--user-data-dir={self.profile.name}",
                         f"--window-size={width},{height}",
                         "--force-renderer-accessibility"):
            options.add_argument(argument)
        if os.getuid() == 0:
            options.add_argument("--no-sandbox")
        # The page's console, for what Chromium says of the page's accessibility.
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(
            options=options,
            service=Service(CHROMEDRIVER))
        self.phone = phone
        if phone:
            self.cdp("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 2, "mobile": True})
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.cdp("Accessibility.enable", {})
        self.open(url)

    def cdp(self, method, parameters=None):
        return self.driver.execute_cdp_cmd(method, parameters or {})

    def navigate(self, url):
        self.driver.get(url)

    def refresh(self):
        self.driver.refresh()

    def close(self):
        self.driver.quit()
        self.profile.cleanup()

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def js_async(self, script):
        return self.driver.execute_async_script(script)

    def title(self):
        return self.driver.title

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

    def keyboard_text(self, text):
        """Text as the on-screen keyboard hands it to the focused element."""
        self.cdp("Input.insertText", {"text": text})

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

    def focused_node(self):
        nodes = self.cdp("Accessibility.getFullAXTree", {})["nodes"]
        properties = {n["nodeId"]: {p["name"]: p["value"] for p in n.get("properties", [])}
                      for n in nodes}
        focused = [n for n in nodes if properties[n["nodeId"]].get("focused", {}).get("value")
                   and n.get("role", {}).get("value") != "RootWebArea"]
        if not focused:
            return None
        [node] = focused
        # The node a screen reader is told has the focus: the focused element's active
        # descendant, where it names one, as Chromium hands it to the platform.
        related = properties[node["nodeId"]].get("activedescendant", {}).get("relatedNodes")
        if related:
            target = related[0]["backendDOMNodeId"]
            [node] = [n for n in nodes if n.get("backendDOMNodeId") == target]
        found = {"role": node.get("role", {}).get("value"),
                 "name": node.get("name", {}).get("value", "")}
        if found["role"] == "option":
            # Both lists hold the same bases: an item is told by its list too.
            by_id = {n["nodeId"]: n for n in nodes}
            parent = {child: n["nodeId"] for n in nodes for child in n.get("childIds", [])}
            ancestor = parent.get(node["nodeId"])
            while ancestor and by_id[ancestor].get("role", {}).get("value") != "listbox":
                ancestor = parent.get(ancestor)
            found["list"] = by_id[ancestor].get("name", {}).get("value") if ancestor else None
        return found

    def accessibility_warnings(self):
        return [entry["message"] for entry in self.driver.get_log("browser")
                if "aria-hidden" in entry["message"]]


class FirefoxPage(Page):
    # Headless Firefox driven through BiDi never gives the page the focus (document.hasFocus()
    # is false), so its accessibility tree has no focused node to read.
    tells_focus = False

    # WebDriver's key values for the keys the scenarios press.
    KEYS = {
        "Down": "\ue015", "Up": "\ue013", "Return": "\ue006", "space": " ",
        "Tab": "\ue004", "BackSpace": "\ue003", "End": "\ue010", "Home": "\ue011",
    }
    # The DevTools protocol's modifier bits, which the scenarios pass, and their keys.
    MODIFIERS = ((1, "\ue00a"), (2, "\ue009"), (4, "\ue03d"), (8, "\ue008"))

    # The accessible tree the browser's own process keeps of the page, as the screen reader is
    # given it, in the shape of Chromium's: roles as ARIA names them.
    TREE = """() => {
      const service = Cc['@mozilla.org/accessibilityService;1']
        .getService(Ci.nsIAccessibilityService);
      const states = Ci.nsIAccessibleStates;
      const nodes = [];
      const add = (accessible) => {
        const state = {}, extra = {};
        accessible.getState(state, extra);
        const node = {role: accessible.computedARIARole, name: accessible.name ?? '',
                      value: accessible.value, properties: {}, id: nodes.length, children: []};
        if (state.value & states.STATE_SELECTABLE)
          node.properties.selected = !!(state.value & states.STATE_SELECTED);
        if (state.value & states.STATE_READONLY) node.properties.readonly = true;
        nodes.push(node);
        for (let child = accessible.firstChild; child; child = child.nextSibling)
          node.children.push(add(child));
        return node.id;
      };
      const page = service.getAccessibleFor(gBrowser.selectedBrowser);
      if (page) add(page);
      return JSON.stringify(nodes);
    }"""

    def __init__(self, url, width=800, height=600, phone=False):
        prefs = {}
        if phone:
            # A touch screen, as the phone's: touch events and five touch points.
            prefs = {"dom.w3c_touch_events.enabled": 1, "dom.maxtouchpoints.testing.value": 5}
        # The accessibility service lives in the browser's own process, which BiDi reaches only
        # with system access.
        self.browser = bidi.Firefox(FIREFOX, prefs, system_access=True)
        try:
            self.context = self.browser.contexts()[0]["context"]
            [self.chrome] = [c["context"] for c in self.browser.contexts("chrome")
                             if c["url"] == "chrome://browser/content/browser.xhtml"]
            viewport = {"context": self.context, "viewport": {"width": width, "height": height}}
            if phone:
                viewport["devicePixelRatio"] = 2
            self.browser.command("browsingContext.setViewport", viewport)
            # Started before the page opens, so that its tree is kept from the start.
            self.accessibility_tree()
            self.open(url)
        except Exception:
            self.close()
            raise

    def navigate(self, url):
        self.browser.command("browsingContext.navigate",
                             {"context": self.context, "url": url, "wait": "complete"})

    def refresh(self):
        self.browser.command("browsingContext.reload",
                             {"context": self.context, "wait": "complete"})

    def wait_until_shown(self):
        super().wait_until_shown()
        # The browser's process learns the page's tree a moment after the page has it.
        wait_for("the screen reader's window", lambda: [
            n for n in self.accessibility_tree() if n["role"] == "region"])

    def close(self):
        self.browser.close()

    def js(self, script, *arguments):
        return self.browser.call(self.context, f"function () {{\n{script}\n}}", arguments)

    def js_async(self, script):
        """A script that calls arguments[0] with its result, as Selenium's asynchronous ones."""
        return self.browser.call(
            self.context,
            f"() => new Promise((done) => (function () {{\n{script}\n}})(done))",
            await_promise=True)

    def title(self):
        return self.js("return document.title")

    # --- input, as Firefox's own events, through input.performActions ------------------------
    def actions(self, *sources):
        self.browser.command("input.performActions",
                             {"context": self.context, "actions": list(sources)})

    def pointer(self, kind, control, x, y, held=0):
        px, py = self.point(control, x, y)
        press = [{"type": "pointerDown", "button": 0}]
        if held:
            press.append({"type": "pause", "duration": held})
        self.actions({"type": "pointer", "id": kind, "parameters": {"pointerType": kind},
                      "actions": [{"type": "pointerMove", "x": round(px), "y": round(py)},
                                  *press, {"type": "pointerUp", "button": 0}]})

    def click(self, control, x=0.5, y=0.5):
        self.pointer("mouse", control, x, y)
        time.sleep(0.1)

    def tap(self, control, x=0.5, y=0.5):
        self.pointer("touch", control, x, y, held=50)
        time.sleep(0.15)

    def keys(self, *values, modifiers=0):
        held = [key for bit, key in self.MODIFIERS if modifiers & bit]
        steps = [{"type": "keyDown", "value": key} for key in held]
        for value in values:
            steps += [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]
        steps += [{"type": "keyUp", "value": key} for key in reversed(held)]
        self.actions({"type": "key", "id": "keyboard", "actions": steps})

    def key(self, name, modifiers=0):
        self.keys(self.KEYS.get(name, name), modifiers=modifiers)
        time.sleep(0.05)

    def select_all(self):
        self.keys("a", modifiers=2)

    def type(self, text):
        """At a pupil's pace, one key at a time."""
        for character in text:
            self.keys(character)
            time.sleep(0.08)

    def keyboard_text(self, text):
        """BiDi has no on-screen keyboard's text input: the keys are pressed instead."""
        self.type(text)

    # --- what a screen reader finds ---------------------------------------------------------
    def accessibility_tree(self):
        return json.loads(self.browser.call(self.chrome, self.TREE))


def names(control):
    return LAYOUT[control]["name"]


def unnamed_qt_elements(tree):
    """Qt's own canvas or text input, nameless, that a screen reader meets beside the page's
    elements; the focused one, which names its control, is left to the focus check."""
    return [n for n in tree if n["role"] in ("textbox", "Canvas") and not n["name"]
            and not n["properties"].get("focused")]


class WebTest(unittest.TestCase):
    width, height, phone = 800, 600, False

    def setUp(self):
        self.server = Server(SITE)
        self.page = PAGE(self.server.url, self.width, self.height, self.phone)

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
        title = page.title()
        self.assertTrue(title.endswith(" " + CAPTION_END), title)
        self.assertEqual(page.js("return document.querySelector('link[rel=icon]').href"),
                         self.server.url + "favicon.ico")
        body_text = page.js("return document.body.innerText")
        for english in ("Loading", "Qt for WebAssembly", "Enable Screen Reader"):
            self.assertNotIn(english, body_text)
        self.assertFalse([n for n in page.accessibility_tree() if n["name"] == "Enable Screen Reader"],
                         "Qt's English screen-reader button is in the page")
        # The server's types: a browser compiles a module as it arrives only as application/wasm.
        types = page.js_async(
            "const done = arguments[0];"
            "Promise.all(['power-product.wasm', 'manifest.webmanifest', 'sw.js'].map((file) =>"
            " fetch(file).then((r) => r.headers.get('Content-Type')))).then(done);")
        self.assertEqual(types[0], "application/wasm")
        self.assertTrue(types[1].startswith("application/manifest+json"), types[1])
        self.assertTrue(types[2].startswith("text/javascript"), types[2])
        self.assertEqual(round(self.page.window["width"]), LAYOUT["MainForm"]["width"])
        self.assertEqual(round(self.page.window["height"]), LAYOUT["MainForm"]["height"])

    def test_the_window_is_drawn_in_the_design_face(self):
        # The heading's ink is as wide as the browser itself lays the heading out in the design
        # face's stand-in, at the window's 12 points (16 pixels), give or take its first and last
        # glyphs' side bearings. In Qt's own face, even set smaller to fit the label as the
        # window does, it is 7 pixels wider.
        place = LAYOUT["Label1(0)"]
        ink, laid_out = self.page.js(
            "const [left, top, width, height, windowWidth, text] = arguments;"
            "const canvas = document.getElementById('qt-shadow-container').shadowRoot"
            "  .querySelector('canvas.qt-window-content');"
            "const scale = canvas.width / windowWidth;"
            "const pixels = canvas.getContext('2d').getImageData(Math.round(left * scale),"
            "  Math.round(top * scale), Math.round(width * scale), Math.round(height * scale));"
            "let first = -1, last = -1;"
            "for (let x = 0; x < pixels.width; ++x) {"
            "  for (let y = 0; y < pixels.height; ++y) {"
            "    const i = 4 * (y * pixels.width + x);"
            "    if (Math.max(pixels.data[i], pixels.data[i + 1], pixels.data[i + 2]) < 128) {"
            "      if (first < 0) first = x;"
            "      last = x;"
            "      break;"
            "    }"
            "  }"
            "}"
            "const context = document.createElement('canvas').getContext('2d');"
            "context.font = '16px \"Liberation Serif\"';"
            "return [(last - first + 1) / scale, context.measureText(text).width];",
            place["left"], place["top"], place["width"], place["height"],
            LAYOUT["MainForm"]["width"], names("Label1(0)"))
        self.assertAlmostEqual(ink, laid_out, delta=3)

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
        # Its caption is drawn whole, not cut short by the face the browser draws it in.
        widths = page.js(
            "return [...document.getElementById('qt-shadow-container').shadowRoot"
            ".querySelectorAll('.qt-window.has-title .window-name')]"
            ".map((e) => [e.scrollWidth, e.clientWidth]);")
        self.assertEqual(len(widths), 1, widths)
        self.assertLessEqual(widths[0][0], widths[0][1], "the report's caption is cut short")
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
        page.keyboard_text("4")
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
        self.assertEqual(unnamed_qt_elements(tree), [])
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

    def test_the_focus_is_on_the_named_control_the_pupil_is_on(self):
        page = self.page
        if not page.tells_focus:
            self.skipTest("this browser's page never has the focus here")

        def overflow():
            self.enter_exponent("Text2(0)", "40000")
            page.click("Command1(0)")

        base = {"role": "option"}
        steps = (
            ("the page opened", lambda: None, dict(base, name="2", list=names("List1(0)"))),
            ("a click into an exponent box", lambda: page.click("Text2(0)"),
             {"role": "textbox", "name": names("Text2(0)")}),
            ("Tab to the second list", lambda: page.key("Tab"),
             dict(base, name="2", list=names("List1(1)"))),
            ("Down in the list", lambda: page.key("Down"),
             dict(base, name="4", list=names("List1(1)"))),
            ("a click into the other exponent box", lambda: page.click("Text2(1)"),
             {"role": "textbox", "name": names("Text2(1)")}),
            ("the overflow report", overflow, {"role": "button", "name": "Добре"}),
            ("Return on the report", lambda: page.key("Return"),
             {"role": "button", "name": "Изчисли"}),
        )
        for moment, act, expected in steps:
            with self.subTest(moment=moment):
                act()
                try:
                    wait_for(moment, lambda: page.focused_node() == expected, 5)
                except AssertionError:
                    self.assertEqual(page.focused_node(), expected)
                # The control the focus names is the page's own one, with no twin.
                if "list" in expected:
                    page.control("listbox", expected["list"])
                else:
                    page.control(expected["role"], expected["name"])
                self.assertEqual(unnamed_qt_elements(page.accessibility_tree()), [])
        self.assertEqual(page.accessibility_warnings(), [])

    def test_a_pressed_element_presses_the_button(self):
        page = self.page
        # A screen reader's own click lands on the page's element, not on the drawing.
        page.js("document.querySelector('#screen-reader-view button').click()")
        self.assert_result("2", "2")


def main():
    global SITE, PAGE
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SITE = sys.argv.pop(1)
    browser = "chromium"
    if sys.argv[1:2] == ["--browser"] and len(sys.argv) > 2:
        browser = sys.argv[2]
        del sys.argv[1:3]
    if browser == "chromium":
        PAGE = ChromiumPage
        if webdriver is None:
            print("SKIP: python3-selenium is not installed")
            sys.exit(77)
        tools = (CHROMIUM, CHROMEDRIVER)
    elif browser == "firefox":
        PAGE = FirefoxPage
        if bidi.websocket is None:
            print("SKIP: python3-websocket is not installed")
            sys.exit(77)
        tools = (FIREFOX,)
    else:
        sys.exit(f"--browser {browser}: chromium or firefox")
    for tool in tools:
        if not os.access(tool, os.X_OK):
            print(f"SKIP: {tool} is not installed")
            sys.exit(77)
    if not os.path.isfile(os.path.join(SITE, "index.html")):
        sys.exit(f"{SITE}: no index.html; build the site first (scripts/build-web.sh)")
    unittest.main()

if __name__ == "__main__":
    main()
