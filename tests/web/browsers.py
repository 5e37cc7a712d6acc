# SPDX-License-Identifier: GPL-3.0-or-later
"""The three browser engines a pupil meets, each driven through real input events:

- Chromium (Debian's chromium, through chromium-driver and Selenium): the DevTools protocol's
  Input domain for the mouse, keys and touch, its Emulation domain for phones, zoom and media;
- Firefox (Debian's firefox-esr): WebDriver BiDi, which it speaks itself on its remote-debugging
  port (bidi.py), input.performActions for the input, its preferences for touch and media;
- WebKitGTK (Debian's webkit2gtk-driver, WebKitWebDriver with its MiniBrowser), the engine of
  Safari and of every iPad and iPhone browser: Selenium's WebKitGTK driver under an Xvfb of its
  own, W3C actions for the input.

Every page has the same methods, so that a scenario runs in each. Places are CSS pixels of the
viewport.
"""

import json
import os
import subprocess
import tempfile
import time

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service as ChromeService
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.webkitgtk.options import Options as WebKitOptions
    from selenium.webdriver.webkitgtk.service import Service as WebKitService
except ImportError:  # reported by missing()
    webdriver = None

import bidi

CHROMIUM = os.environ.get("CHROMIUM", "/usr/bin/chromium")
CHROMEDRIVER = os.environ.get("CHROMEDRIVER", "/usr/bin/chromedriver")
FIREFOX = os.environ.get("FIREFOX", "/usr/bin/firefox-esr")
WEBKIT_DRIVER = os.environ.get("WEBKIT_DRIVER", "/usr/bin/WebKitWebDriver")
MINIBROWSER = os.environ.get("MINIBROWSER",
                             "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser")


def wait_for(what, condition, timeout=20.0):
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


# Where an element is, in the viewport; and the page's own marks a scenario waits on.
RECT = """const e = document.getElementById(arguments[0]); const r = e.getBoundingClientRect();
return {left: r.left, top: r.top, width: r.width, height: r.height};"""


class Page:
    """One browser with one tab. A screen: width and height in CSS pixels, phone for a touch
    screen at twice the pixels."""

    tells_focus = True
    has_touch = True
    has_zoom = True
    fractional_glyph_advances = True
    has_accessibility_tree = True
    has_media_emulation = True

    def open(self, url):
        self.navigate(url)
        self.wait_until_loaded()

    def reload(self):
        self.refresh()
        self.wait_until_loaded()

    def wait_until_loaded(self):
        wait_for("the page's module", lambda: self.js(
            "return document.readyState === 'complete' && !!window.Module &&"
            " !!window.Module._power_product_click"))

    def rect(self, element_id):
        return self.js(RECT, element_id)

    def point(self, element_id, x=0.5, y=0.5):
        r = self.rect(element_id)
        return r["left"] + r["width"] * x, r["top"] + r["height"] * y

    def focused(self):
        return self.js("return document.activeElement && document.activeElement.id")

    def value(self, element_id):
        return self.js("return document.getElementById(arguments[0]).value", element_id)

    def chosen(self, element_id):
        return self.js(
            "return [...document.getElementById(arguments[0]).querySelectorAll("
            "'[aria-selected=true]')].map((o) => o.textContent)", element_id)

    def report_open(self):
        return self.js("return document.getElementById('report').open")

    def select_all(self):
        self.key("a", modifiers=2)


class ChromiumPage(Page):
    def __init__(self, url, width=800, height=600, phone=False, fonts=None):
        self.profile = tempfile.TemporaryDirectory(prefix="power-product-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless", "--disable-gpu", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", f"--user-data-dir={self.profile.name}",
                         f"--window-size={width},{height}", "--force-renderer-accessibility"):
            options.add_argument(argument)
        if os.getuid() == 0:
            options.add_argument("--no-sandbox")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = ChromeService(CHROMEDRIVER,
                                env=dict(os.environ, **({"FONTCONFIG_FILE": fonts} if fonts else {})))
        self.driver = webdriver.Chrome(options=options, service=service)
        self.screen(width, height, phone)
        self.cdp("Accessibility.enable")
        self.open(url)

    def cdp(self, method, parameters=None):
        return self.driver.execute_cdp_cmd(method, parameters or {})

    def screen(self, width, height, phone=False, scale=1):
        """scale: the browser's zoom, which makes a CSS pixel that many device pixels."""
        self.phone = phone
        self.cdp("Emulation.setDeviceMetricsOverride", {
            "width": round(width / scale), "height": round(height / scale),
            "deviceScaleFactor": (2 if phone else 1) * scale, "mobile": phone})
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": phone, "maxTouchPoints": 5})

    def media(self, **features):
        """prefers-color-scheme, prefers-contrast, forced-colors: as the system would set them."""
        self.cdp("Emulation.setEmulatedMedia", {
            "features": [{"name": name.replace("_", "-"), "value": value}
                         for name, value in features.items()]})

    def navigate(self, url):
        self.driver.get(url)

    def refresh(self):
        self.driver.refresh()

    def close(self):
        self.driver.quit()
        self.profile.cleanup()

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def js_async(self, script, *arguments):
        return self.driver.execute_async_script(script, *arguments)

    def title(self):
        return self.driver.title

    # --- input, as Chromium's own events ----------------------------------------------------
    def click(self, element_id, x=0.5, y=0.5):
        px, py = self.point(element_id, x, y)
        self.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": px, "y": py})
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", {
                "type": kind, "x": px, "y": py, "button": "left", "clickCount": 1})
        time.sleep(0.1)

    def tap(self, element_id, x=0.5, y=0.5):
        px, py = self.point(element_id, x, y)
        self.cdp("Input.dispatchTouchEvent", {
            "type": "touchStart", "touchPoints": [{"x": px, "y": py}]})
        time.sleep(0.05)
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.2)

    def swipe(self, element_id, dy, x=0.5, y=0.5):
        """A finger laid on the element and drawn up by dy pixels (down for a negative dy)."""
        px, py = self.point(element_id, x, y)
        self.cdp("Input.dispatchTouchEvent", {
            "type": "touchStart", "touchPoints": [{"x": px, "y": py}]})
        steps = 10
        for step in range(1, steps + 1):
            time.sleep(0.016)
            self.cdp("Input.dispatchTouchEvent", {
                "type": "touchMove", "touchPoints": [{"x": px, "y": py - dy * step / steps}]})
        self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.5)

    KEYS = {
        "Down": ("ArrowDown", "ArrowDown", 40), "Up": ("ArrowUp", "ArrowUp", 38),
        "Return": ("Enter", "Enter", 13), "space": (" ", "Space", 32),
        "Tab": ("Tab", "Tab", 9), "BackSpace": ("Backspace", "Backspace", 8),
        "End": ("End", "End", 35), "Home": ("Home", "Home", 36),
        "Escape": ("Escape", "Escape", 27),
    }

    def key(self, name, modifiers=0, held=0):
        """A key pressed and released; held: that many repeats of its press before the release,
        as a held key gives."""
        # A character's key: a letter's or digit's virtual key code is its capital's; other
        # characters come as text alone (46, a point's code, is the Delete key).
        key, code, keycode = self.KEYS.get(
            name, (name, "", ord(name.upper()) if len(name) == 1 and name.isalnum() else 0))
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": keycode,
                "modifiers": modifiers}
        if name == "Return":
            down["text"] = "\r"
        elif name == "space":
            down["text"] = " "
        elif len(name) == 1 and not modifiers & ~8:
            down["text"] = name
        if name == "a" and modifiers == 2:
            down["commands"] = ["selectAll"]
            down.pop("text", None)
        self.cdp("Input.dispatchKeyEvent", down)
        for _ in range(held):
            time.sleep(0.04)
            self.cdp("Input.dispatchKeyEvent", dict(down, autoRepeat=True))
        self.cdp("Input.dispatchKeyEvent", {
            "type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": keycode,
            "modifiers": modifiers})
        time.sleep(0.05)

    def type(self, text):
        """At a pupil's pace, one key at a time."""
        for character in text:
            self.key(character)
            time.sleep(0.05)

    # --- what a screen reader finds ---------------------------------------------------------
    def accessibility_tree(self):
        """Every node a screen reader is given, with its box (the DOM node's border box, where
        the browser tells the screen reader the control is)."""
        nodes = self.cdp("Accessibility.getFullAXTree")["nodes"]
        found = []
        for node in nodes:
            if node.get("ignored"):
                continue
            properties = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
            entry = {
                "role": node.get("role", {}).get("value"),
                "name": node.get("name", {}).get("value", ""),
                "value": node.get("value", {}).get("value"),
                "properties": properties,
                "id": node["nodeId"], "children": node.get("childIds", []),
                "dom": node.get("backendDOMNodeId"),
            }
            found.append(entry)
        return found

    def box(self, node):
        """The node's box as the browser gives it to a screen reader, in CSS pixels."""
        if not node.get("dom"):
            return None
        try:
            quad = self.cdp("DOM.getBoxModel", {"backendNodeId": node["dom"]})["model"]["border"]
        except Exception:
            return None
        xs, ys = quad[0::2], quad[1::2]
        return {"left": min(xs), "top": min(ys), "width": max(xs) - min(xs),
                "height": max(ys) - min(ys)}

    def element_id(self, node):
        if not node.get("dom"):
            return None
        try:
            described = self.cdp("DOM.describeNode", {"backendNodeId": node["dom"]})["node"]
        except Exception:
            return None
        attributes = described.get("attributes", [])
        return dict(zip(attributes[0::2], attributes[1::2])).get("id")

    def accessible_focus(self):
        """The node a screen reader is told has the focus: the focused element, or its active
        descendant where it names one."""
        nodes = self.cdp("Accessibility.getFullAXTree")["nodes"]
        for node in nodes:
            properties = {p["name"]: p["value"] for p in node.get("properties", [])}
            if properties.get("focused", {}).get("value") and \
                    node.get("role", {}).get("value") != "RootWebArea":
                related = properties.get("activedescendant", {}).get("relatedNodes")
                if related:
                    target = related[0]["backendDOMNodeId"]
                    node = next(n for n in nodes if n.get("backendDOMNodeId") == target)
                return {"role": node.get("role", {}).get("value"),
                        "name": node.get("name", {}).get("value", "")}
        return None

    def console_warnings(self):
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] in ("WARNING", "SEVERE")]


class FirefoxPage(Page):
    tells_focus = False

    KEYS = {
        "Down": "\ue015", "Up": "\ue013", "Return": "\ue006", "space": " ",
        "Tab": "\ue004", "BackSpace": "\ue003", "End": "\ue010", "Home": "\ue011",
        "Escape": "\ue00c",
    }
    # The DevTools protocol's modifier bits, which the scenarios pass, and their keys.
    MODIFIERS = ((1, "\ue00a"), (2, "\ue009"), (4, "\ue03d"), (8, "\ue008"))

    # The accessible tree the browser's own process keeps of the page, as a screen reader is
    # given it, in the shape of Chromium's: roles as ARIA names them, boxes in CSS pixels of
    # the viewport.
    TREE = """() => {
      const service = Cc['@mozilla.org/accessibilityService;1']
        .getService(Ci.nsIAccessibilityService);
      const states = Ci.nsIAccessibleStates;
      const browser = gBrowser.selectedBrowser;
      const nodes = [];
      const x = {}, y = {}, w = {}, h = {};
      const add = (accessible) => {
        const state = {}, extra = {};
        accessible.getState(state, extra);
        const node = {role: accessible.computedARIARole, name: accessible.name ?? '',
                      value: accessible.value, properties: {}, id: nodes.length, children: [],
                      element: null};
        try { node.element = accessible.attributes.getStringProperty('id'); } catch (e) {}
        if (state.value & states.STATE_SELECTABLE)
          node.properties.selected = !!(state.value & states.STATE_SELECTED);
        if (state.value & states.STATE_READONLY) node.properties.readonly = true;
        if (state.value & states.STATE_FOCUSED) node.properties.focused = true;
        try {
          accessible.getBoundsInCSSPixels(x, y, w, h);
          node.screen = [x.value, y.value, w.value, h.value];
        } catch (e) {}
        nodes.push(node);
        for (let child = accessible.firstChild; child; child = child.nextSibling)
          node.children.push(add(child));
        return node.id;
      };
      const page = service.getAccessibleFor(browser);
      if (page) add(page);
      return JSON.stringify(nodes);
    }"""

    def __init__(self, url, width=800, height=600, phone=False, fonts=None, prefs=None):
        # Focus as in a window the pupil is at: headless, the browser window never has it.
        all_prefs = {"focusmanager.testmode": True, **(prefs or {})}
        if phone:
            all_prefs.update(self.TOUCH)
        environment = {"FONTCONFIG_FILE": fonts} if fonts else {}
        self.browser = bidi.Firefox(FIREFOX, all_prefs, system_access=True,
                                    environment=environment)
        try:
            self.context = self.browser.contexts()[0]["context"]
            [self.chrome] = [c["context"] for c in self.browser.contexts("chrome")
                             if c["url"] == "chrome://browser/content/browser.xhtml"]
            # The browser's window has the focus, as the one a pupil is at: headless, nothing
            # gives it, and a page without it takes no key on its buttons.
            self.browser.call(self.chrome,
                              "() => { window.focus(); gBrowser.selectedBrowser.focus(); }")
            self.phone = False
            self.screen(width, height, phone)
            # Started before the page opens, so that its tree is kept from the start.
            self.accessibility_tree()
            self.open(url)
        except Exception:
            self.close()
            raise

    # A touch screen, as a phone's: touch events, and a coarse pointer the page's media
    # queries see; and a mouse's, as the desktop's.
    TOUCH = {"dom.w3c_touch_events.enabled": 1, "dom.maxtouchpoints.testing.value": 5,
             "ui.primaryPointerCapabilities": 1, "ui.allPointerCapabilities": 1}
    MOUSE = {"dom.w3c_touch_events.enabled": 0, "dom.maxtouchpoints.testing.value": 0,
             "ui.primaryPointerCapabilities": 6, "ui.allPointerCapabilities": 6}

    def screen(self, width, height, phone=False, scale=1):
        if phone != self.phone:
            self.set_prefs(**(self.TOUCH if phone else self.MOUSE))
        self.phone = phone
        viewport = {"context": self.context,
                    "viewport": {"width": round(width / scale), "height": round(height / scale)},
                    "devicePixelRatio": (2 if phone else 1) * scale}
        self.browser.command("browsingContext.setViewport", viewport)

    def zoom(self, factor):
        """The browser's own zoom, as Ctrl and + give it."""
        self.browser.call(self.chrome, "(factor) => ZoomManager.setZoomForBrowser("
                          "gBrowser.selectedBrowser, factor)", [factor])
        time.sleep(0.3)

    def set_prefs(self, **prefs):
        script = "(prefs) => { for (const [k, v] of Object.entries(JSON.parse(prefs))) " \
                 "typeof v === 'boolean' ? Services.prefs.setBoolPref(k, v) : " \
                 "typeof v === 'string' ? Services.prefs.setStringPref(k, v) : " \
                 "Services.prefs.setIntPref(k, v); }"
        self.browser.call(self.chrome, script, [json.dumps(prefs)])
        time.sleep(0.3)

    # The system's colour settings as Firefox takes them: its own colours over the page's, as
    # under Windows' high contrast; a dark or light theme; the accessibility theme, which is
    # what makes prefers-contrast: more match.
    MEDIA = {
        # A high-contrast palette, as Windows' "Night sky" gives: the page must take the
        # system's colours, whose contrast is the palette's.
        ("forced_colors", "active"): {"browser.display.document_color_use": 2,
                                      "ui.useAccessibilityTheme": 1,
                                      "browser.display.background_color": "#000000",
                                      "browser.display.foreground_color": "#ffffff",
                                      "ui.highlight": "#d6b4fd", "ui.highlighttext": "#2b2b2b",
                                      "ui.buttonface": "#000000", "ui.buttontext": "#ffffff",
                                      "ui.window": "#000000", "ui.windowtext": "#ffffff",
                                      "ui.-moz-field": "#000000",
                                      "ui.-moz-fieldtext": "#ffffff"},
        ("prefers_color_scheme", "dark"): {"layout.css.prefers-color-scheme.content-override": 0},
        ("prefers_color_scheme", "light"): {"layout.css.prefers-color-scheme.content-override": 1},
        ("prefers_contrast", "more"): {"ui.useAccessibilityTheme": 1},
    }

    def media(self, **features):
        for feature in features.items():
            self.set_prefs(**self.MEDIA[feature])

    def navigate(self, url):
        self.browser.command("browsingContext.navigate",
                             {"context": self.context, "url": url, "wait": "complete"})

    def refresh(self):
        self.browser.command("browsingContext.reload",
                             {"context": self.context, "wait": "complete"})

    def close(self):
        self.browser.close()

    def js(self, script, *arguments):
        return self.browser.call(self.context, f"function () {{\n{script}\n}}", arguments)

    def js_async(self, script, *arguments):
        """A script that calls its last argument with its result, as Selenium's do."""
        return self.browser.call(
            self.context,
            f"(...a) => new Promise((done) => (function () {{\n{script}\n}})(...a, done))",
            arguments, await_promise=True)

    def title(self):
        return self.js("return document.title")

    # --- input, as Firefox's own events, through input.performActions ------------------------
    def actions(self, *sources):
        self.browser.command("input.performActions",
                             {"context": self.context, "actions": list(sources)})

    def pointer(self, kind, element_id, x, y, held=0):
        px, py = self.point(element_id, x, y)
        press = [{"type": "pointerDown", "button": 0}]
        if held:
            press.append({"type": "pause", "duration": held})
        self.actions({"type": "pointer", "id": kind, "parameters": {"pointerType": kind},
                      "actions": [{"type": "pointerMove", "x": round(px), "y": round(py)},
                                  *press, {"type": "pointerUp", "button": 0}]})

    def click(self, element_id, x=0.5, y=0.5):
        self.pointer("mouse", element_id, x, y)
        time.sleep(0.1)

    def tap(self, element_id, x=0.5, y=0.5):
        self.pointer("touch", element_id, x, y, held=50)
        time.sleep(0.2)

    # A finger on the screen, as the system hands it to the browser: BiDi's touch reaches the
    # page's events but not the browser's own scrolling, which native touch points do.
    SWIPE = """(x, y, dy) => new Promise((done) => {
      const utils = window.windowUtils;
      const content = gBrowser.selectedBrowser.getBoundingClientRect();
      const scale = window.devicePixelRatio;
      const sx = (window.mozInnerScreenX + content.left + x) * scale;
      const sy = (window.mozInnerScreenY + content.top + y) * scale;
      const steps = 10;
      let step = 0;
      utils.sendNativeTouchPoint(7, utils.TOUCH_CONTACT, sx, sy, 1, 90, null);
      const move = () => {
        ++step;
        utils.sendNativeTouchPoint(7, step > steps ? utils.TOUCH_REMOVE : utils.TOUCH_CONTACT,
                                   sx, sy - dy * scale * Math.min(step, steps) / steps, 1, 90,
                                   null);
        if (step > steps) done(); else setTimeout(move, 16);
      };
      setTimeout(move, 16);
    })"""

    def swipe(self, element_id, dy, x=0.5, y=0.5):
        px, py = self.point(element_id, x, y)
        self.browser.call(self.chrome, self.SWIPE, [px, py, dy], await_promise=True)
        time.sleep(0.5)

    def key(self, name, modifiers=0, held=0):
        value = self.KEYS.get(name, name)
        pressed = [key for bit, key in self.MODIFIERS if modifiers & bit]
        steps = [{"type": "keyDown", "value": key} for key in pressed]
        steps.append({"type": "keyDown", "value": value})
        for _ in range(held):
            # A key pressed again while down is a repeat.
            steps += [{"type": "pause", "duration": 40}, {"type": "keyDown", "value": value}]
        steps.append({"type": "keyUp", "value": value})
        steps += [{"type": "keyUp", "value": key} for key in reversed(pressed)]
        self.actions({"type": "key", "id": "keyboard", "actions": steps})
        time.sleep(0.05)

    def type(self, text):
        for character in text:
            self.key(character)
            time.sleep(0.05)

    # --- what a screen reader finds ---------------------------------------------------------
    def accessibility_tree(self):
        nodes = json.loads(self.browser.call(self.chrome, self.TREE))
        # Screen boxes are the browser's window's; the viewport's origin in it is the page's
        # own mozInnerScreen place.
        origin = self.js("return [window.mozInnerScreenX, window.mozInnerScreenY]")
        for node in nodes:
            if "screen" in node:
                sx, sy, sw, sh = node.pop("screen")
                node["box"] = {"left": sx - origin[0], "top": sy - origin[1], "width": sw,
                               "height": sh}
        return nodes

    def box(self, node):
        return node.get("box")

    def element_id(self, node):
        return node.get("element")

    def accessible_focus(self):
        return None

    def console_warnings(self):
        return []


class WebKitPage(Page):
    """MiniBrowser, WebKitGTK's own browser, under an Xvfb of the page's own. Its WebDriver
    offers no touch, no media emulation, no zoom and no accessibility tree: those scenarios run
    in Chromium and Firefox."""

    tells_focus = False
    has_touch = False
    has_zoom = False
    fractional_glyph_advances = False
    has_accessibility_tree = False
    has_media_emulation = False

    def __init__(self, url, width=800, height=600, phone=False, fonts=None):
        read_end, write_end = os.pipe()
        self.display = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        self.profile = tempfile.TemporaryDirectory(prefix="power-product-webkit-",
                                                   ignore_cleanup_errors=True)
        environment = dict(os.environ, DISPLAY=":" + number,
                           XDG_CACHE_HOME=os.path.join(self.profile.name, "cache"),
                           XDG_DATA_HOME=os.path.join(self.profile.name, "data"),
                           XDG_CONFIG_HOME=os.path.join(self.profile.name, "config"))
        environment.pop("WAYLAND_DISPLAY", None)
        if fonts:
            environment["FONTCONFIG_FILE"] = fonts
        self.environment = environment
        options = WebKitOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        try:
            self.driver = webdriver.WebKitGTK(
                options=options, service=WebKitService(executable_path=WEBKIT_DRIVER,
                                                       env=environment))
            self.screen(width, height, phone)
            self.open(url)
        except Exception:
            self.close()
            raise

    def screen(self, width, height, phone=False, scale=1):
        self.phone = phone
        # The window's frame around the viewport, measured once.
        self.driver.set_window_size(width, height)
        inner = self.js("return [innerWidth, innerHeight]")
        self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])

    def navigate(self, url):
        self.driver.get(url)

    def refresh(self):
        self.driver.refresh()

    def close(self):
        driver = getattr(self, "driver", None)
        if driver:
            driver.quit()
        self.display.terminate()
        self.display.wait(10)
        self.profile.cleanup()

    def js(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def js_async(self, script, *arguments):
        return self.driver.execute_async_script(script, *arguments)

    def title(self):
        return self.driver.title

    KEYS = {
        "Down": Keys.ARROW_DOWN if webdriver else None, "Up": Keys.ARROW_UP if webdriver else None,
        "Return": Keys.ENTER if webdriver else None, "space": " ",
        "Tab": Keys.TAB if webdriver else None, "BackSpace": Keys.BACKSPACE if webdriver else None,
        "End": Keys.END if webdriver else None, "Home": Keys.HOME if webdriver else None,
        "Escape": Keys.ESCAPE if webdriver else None,
    }
    MODIFIERS = ((1, Keys.ALT), (2, Keys.CONTROL), (4, Keys.META), (8, Keys.SHIFT)) \
        if webdriver else ()

    def click(self, element_id, x=0.5, y=0.5):
        px, py = self.point(element_id, x, y)
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(round(px), round(py))
        actions.pointer_action.click()
        actions.perform()
        time.sleep(0.1)

    def key(self, name, modifiers=0, held=0):
        value = self.KEYS.get(name, name)
        actions = ActionBuilder(self.driver)
        pressed = [key for bit, key in self.MODIFIERS if modifiers & bit]
        for key in pressed:
            actions.key_action.key_down(key)
        actions.key_action.key_down(value)
        for _ in range(held):
            actions.key_action.pause(0.04)
            actions.key_action.key_down(value)
        actions.key_action.key_up(value)
        for key in reversed(pressed):
            actions.key_action.key_up(key)
        actions.perform()
        time.sleep(0.05)

    def type(self, text):
        for character in text:
            self.key(character)
            time.sleep(0.05)

    # Waits, in the page, until its worker has taken it and kept its files, then asks the server
    # for a mark of its own.
    KEPT = """
    navigator.serviceWorker.ready
      .then(() => new Promise((done) => setTimeout(done, 1500)))
      .then(() => caches.keys())
      .then((names) => Promise.all(names.map((name) => caches.open(name).then((c) => c.keys()))))
      .then((kept) => fetch('/visited?kept=' + kept.flat().length));
    """

    def first_visit(self, server, timeout=30):
        """What a first visit asks the server for, in a MiniBrowser of a profile of its own:
        its automation sessions keep no cache on disk, which Safari's do and a worker's install
        reads. Ends when the page's worker has kept its files."""
        folder = tempfile.TemporaryDirectory(prefix="power-product-visit-", ignore_cleanup_errors=True)
        script = os.path.join(folder.name, "kept.js")
        with open(script, "w", encoding="utf-8") as file:
            file.write(self.KEPT)
        environment = dict(self.environment, XDG_CACHE_HOME=os.path.join(folder.name, "cache"),
                           XDG_DATA_HOME=os.path.join(folder.name, "data"),
                           XDG_CONFIG_HOME=os.path.join(folder.name, "config"))
        browser = subprocess.Popen(
            [MINIBROWSER, f"--profile-dir={folder.name}/profile", f"--user-script-at-end={script}",
             server.url], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_for("the visit's files to be kept", lambda: any(
                path.startswith("/visited?kept=") for _, path, _ in server.requests()), timeout)
        finally:
            browser.terminate()
            browser.wait(10)
            folder.cleanup()
        return [r for r in server.requests() if not r[1].startswith("/visited?")]

    def accessible_focus(self):
        return None

    def console_warnings(self):
        return []


PAGES = {"chromium": ChromiumPage, "firefox": FirefoxPage, "webkit": WebKitPage}


def missing(browser):
    """What the browser needs and this machine lacks, or None."""
    if browser in ("chromium", "webkit") and webdriver is None:
        return "python3-selenium"
    if browser == "firefox" and bidi.websocket is None:
        return "python3-websocket"
    tools = {"chromium": (CHROMIUM, CHROMEDRIVER), "firefox": (FIREFOX,),
             "webkit": (WEBKIT_DRIVER, MINIBROWSER, "/usr/bin/Xvfb")}[browser]
    for tool in tools:
        if not os.access(tool, os.X_OK):
            return tool
    return None

