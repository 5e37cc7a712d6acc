#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page in a browser, driven through real input events.

    python3 tests/web/web_test.py SITE_FOLDER [--browser chromium|firefox|webkit]
        [--server serve.py|apache|nginx] [unittest options]

Each scenario opens the page in a browser of its own with a fresh profile (browsers.py), served
by the project's own server, Debian's Apache or Debian's nginx (servers.py). What the page
shows is read from its elements; what a screen reader is given from the browser's accessibility
tree (Chromium's and Firefox's). The window's places, names and tab order come from
tests/data/window_layout.tsv, written apart from the program's description.
"""

import os
import re
import sys
import tempfile
import time
import unittest

import browsers
import servers
from browsers import wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
SITE = None
PAGE = None
SERVER = None
TWIPS_PER_PIXEL = 15


def read_layout():
    layout = {}
    with open(os.path.join(SOURCE, "tests", "data", "window_layout.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            control, kind, left, top, width, height, tab, colour, shown, name = line.rstrip(
                "\n").split("\t")
            layout[control] = {
                "kind": kind, "name": name, "shown": shown == "yes",
                "tab": None if tab == "-" else int(tab),
                "colour": None if colour == "-" else int(colour, 16),
                "left": int(left) / TWIPS_PER_PIXEL, "top": int(top) / TWIPS_PER_PIXEL,
                "width": int(width) / TWIPS_PER_PIXEL, "height": int(height) / TWIPS_PER_PIXEL,
            }
    return layout


LAYOUT = read_layout()
FORM = LAYOUT["MainForm"]
CAPTION_END = FORM["name"]
CONTROLS = {control: place for control, place in LAYOUT.items() if control != "MainForm"}
# The controls the keyboard visits, in the window's tab order.
TAB_ORDER = [control for control, place in sorted(CONTROLS.items(), key=lambda c: c[1]["tab"])
             if place["shown"] and place["kind"] != "label"]
BASES = ["2", "4", "8", "16", "32", "64"]
OVERFLOW_TEXT = "Грешка по време на изпълнение '6':\n\nПрепълване"
CLEARED = "Въведените данни и резултатите са изтрити"
# The smallest target a finger is given (WCAG 2.2), in CSS pixels.
MINIMUM_TARGET = 24


def element(control):
    """The page's element of a control: "Text2_3" for Text2(3)."""
    return re.sub(r"\((\d+)\)", r"_\1", control)


def name(control):
    return LAYOUT[control]["name"]


def colour(value):
    """A description's 0x00BBGGRR as the browser's rgb()."""
    return f"rgb({value & 0xFF}, {(value >> 8) & 0xFF}, {(value >> 16) & 0xFF})"


# Every element with text, its text's colour and the colour behind it, and the contrast ratio
# between them (WCAG's (L1 + 0.05) / (L2 + 0.05)).
CONTRASTS = """
const parse = (c) => { const m = c.match(/[\\d.]+/g).map(Number); return m; };
const luminance = ([r, g, b]) => {
  const f = (v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; };
  return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
};
const behind = (e) => {
  for (; e; e = e.parentElement) {
    const c = parse(getComputedStyle(e).backgroundColor);
    if (c.length < 4 || c[3] > 0) return c.slice(0, 3);
  }
  return parse(getComputedStyle(document.documentElement).backgroundColor || 'rgb(255,255,255)');
};
const found = [];
const form = document.getElementById('MainForm');
for (const e of form.querySelectorAll('.label, input, textarea, button, [role=option]')) {
  const fore = parse(getComputedStyle(e).color).slice(0, 3);
  const back = behind(e);
  const [a, b] = [luminance(fore), luminance(back)].sort((x, y) => y - x);
  found.push({id: e.id || e.parentElement.id + ':' + e.textContent, ratio: (a + 0.05) / (b + 0.05),
              fore: fore.join(','), back: back.join(',')});
}
return found;
"""


class WebTest(unittest.TestCase):
    width, height, phone = 800, 600, False

    def setUp(self):
        self.server = SERVER(SITE)
        self.addCleanup(self.server.close)
        self.page = self.open_page()

    def open_page(self, **options):
        page = PAGE(self.server.url, options.pop("width", self.width),
                    options.pop("height", self.height), options.pop("phone", self.phone),
                    **options)
        self.addCleanup(page.close)
        return page

    def choose(self, control, steps):
        """Clicks the list's first item, then steps down to the wanted one with the keys."""
        self.page.click(element(control), 0.4, 0.1)
        for _ in range(steps):
            self.page.key("Down")

    def enter_exponent(self, control, text):
        self.page.click(element(control))
        self.page.select_all()
        self.page.type(text)

    def wait_for_value(self, control, value):
        wait_for(f"{control} to read {value!r}",
                 lambda: self.page.value(element(control)) == value, 5)

    def assert_result(self, base, exponent):
        self.wait_for_value("Text2(3)", exponent)
        self.assertEqual(self.page.value(element("Text2(2)")), base)

    def count_clicks(self):
        """From now on the page counts the clicks that reach the form's logic."""
        # The module's export may replace itself at its first call (emscripten's lazy exports):
        # the count stands in front of whatever it is set to.
        self.page.js("window.clicks = 0; let click = Module._power_product_click;"
                     "Object.defineProperty(Module, '_power_product_click', {configurable: true,"
                     " get: () => (i) => { ++window.clicks; click(i); },"
                     " set: (f) => { click = f; }});")

    def listen_to_announcements(self):
        """From now on the page keeps each text its live region holds, in turn, as speech has
        it: without the no-break space every other one ends in (page.js says why)."""
        self.page.js("window.heard = []; const region = document.getElementById('announcement');"
                     "new MutationObserver(() => heard.push(region.textContent.replace(/\u00a0$/,"
                     " '')))"
                     ".observe(region, {childList: true, characterData: true, subtree: true});")

    def targets(self):
        """Each place a finger can aim at: the bases, the boxes, the buttons."""
        return self.page.js(
            "return [...document.querySelectorAll('#MainForm [role=option], #MainForm .control:"
            "not(.list), #report-button')].filter((e) => e.getClientRects().length)"
            ".map((e) => { const r = e.getBoundingClientRect();"
            " return [e.id || e.textContent, r.width, r.height]; })")

    def assert_fits_the_width(self, width):
        self.assertLessEqual(self.page.js("return document.documentElement.scrollWidth"), width)
        form = self.page.rect("MainForm")
        self.assertGreaterEqual(form["left"], -0.5)
        self.assertLessEqual(form["left"] + form["width"], width + 0.5)

    def assert_targets_at_least(self, size):
        small = [t for t in self.targets() if t[1] < size - 0.01 or t[2] < size - 0.01]
        self.assertEqual(small, [], f"targets smaller than {size}x{size}")

    def assert_every_control_where_designed(self, scale):
        form = self.page.rect("MainForm")
        self.assertAlmostEqual(form["width"], FORM["width"] * scale, delta=0.5)
        self.assertAlmostEqual(form["height"], FORM["height"] * scale, delta=0.5)
        for control, place in CONTROLS.items():
            if not place["shown"]:
                continue
            with self.subTest(control=control):
                box = self.page.rect(element(control))
                for side in ("left", "top"):
                    self.assertAlmostEqual(box[side] - form[side], place[side] * scale, delta=0.5)
                for side in ("width", "height"):
                    self.assertAlmostEqual(box[side], place[side] * scale, delta=0.5)


class TheWindow(WebTest):
    def test_the_page_is_bulgarian_with_the_caption_and_the_icon(self):
        page = self.page
        self.assertEqual(page.js("return document.documentElement.lang"), "bg")
        self.assertTrue(page.title().endswith(" " + CAPTION_END), page.title())
        self.assertEqual(page.js("return document.querySelector('link[rel=icon]').href"),
                         self.server.url + "favicon.ico")
        words = re.findall(r"[A-Za-z]{2,}", page.js("return document.body.innerText"))
        self.assertEqual(words, [], "English in the page")
        # A browser compiles a module as it arrives only as application/wasm.
        types = page.js_async(
            "const done = arguments[arguments.length - 1];"
            "Promise.all(['power-product.wasm', 'manifest.webmanifest', 'sw.js',"
            " 'design-font.woff2', './'].map((file) => fetch(file, {cache: 'no-store'})"
            ".then((r) => r.headers.get('Content-Type')))).then(done);")
        self.assertEqual(types[0], "application/wasm")
        self.assertTrue(types[1].startswith("application/manifest+json"), types[1])
        # Either of JavaScript's types (Debian's nginx gives the older one).
        self.assertRegex(types[2], r"^(text|application)/javascript\b")
        self.assertEqual(types[3], "font/woff2")
        self.assertTrue(types[4].startswith("text/html"), types[4])

    def test_every_control_where_the_window_has_it(self):
        self.assert_every_control_where_designed(1)
        # The box the window never shows is not in the page at all.
        self.assertFalse(self.page.js("return !!document.getElementById('Text1_1')"))
        self.assertNotIn("Неприятното", self.page.js("return document.body.textContent"))

    def test_the_designs_colours_and_texts(self):
        page = self.page
        style = "return getComputedStyle(document.getElementById(arguments[0]))[arguments[1]]"
        self.assertEqual(page.js(style, "MainForm", "backgroundColor"), colour(FORM["colour"]))
        for control, place in CONTROLS.items():
            if not place["shown"] or place["colour"] is None:
                continue
            with self.subTest(control=control):
                self.assertEqual(page.js(style, element(control), "backgroundColor"),
                                 colour(place["colour"]))
                # Black captions on the design's fixed colours, on any desktop.
                self.assertEqual(page.js(style, element(control), "color"), "rgb(0, 0, 0)")
                if place["kind"] in ("label", "button"):
                    self.assertEqual(
                        page.js("return document.getElementById(arguments[0]).textContent",
                                element(control)), place["name"])
        self.assertEqual(self.page.chosen("List1_0"), ["2"])
        self.assertEqual(self.page.js(
            "return [...document.querySelectorAll('#List1_1 [role=option]')]"
            ".map((o) => o.textContent)"), BASES)
        self.assertIn("Основа и степенен показател\n", page.value("Text1_0"))
        for box, value in (("Text2(0)", "1"), ("Text2(1)", "1"), ("Text2(2)", ""),
                           ("Text2(3)", "")):
            self.assertEqual(page.value(element(box)), value, box)


class TheDesignFace(WebTest):
    """On a device that has neither the design font nor its stand-in (a phone), the page fetches
    the stand-in as a web font, and lays the window's text out in the design's widths: those of
    Liberation Serif's own glyphs at 12 points (16 pixels)."""

    def design_width(self, text):
        try:
            from fontTools.ttLib import TTFont
        except ImportError:
            self.skipTest("python3-fonttools is not installed")
        font_files = [os.path.join(folder, name) for folder, _, names in os.walk("/usr/share/fonts")
                 for name in names if name == "LiberationSerif-Regular.ttf"]
        if not font_files:
            self.skipTest("Liberation Serif (fonts-liberation2) is not installed")
        font = TTFont(font_files[0])
        cmap, advances = font.getBestCmap(), font["hmtx"].metrics
        return sum(advances[cmap[ord(c)]][0] for c in text) * 16 / font["head"].unitsPerEm

    def test_the_design_face_reaches_a_device_without_it(self):
        heading = self.page.js("return document.getElementById('Label1_0').textContent")
        expected = self.design_width(heading)
        fonts = tempfile.TemporaryDirectory(prefix="power-product-fonts-")
        self.addCleanup(fonts.cleanup)
        config = os.path.join(fonts.name, "fonts.conf")
        with open(config, "w", encoding="utf-8") as file:
            file.write(f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>{fonts.name}</cachedir>
<include ignore_missing="yes">/etc/fonts/conf.d</include></fontconfig>
""")
        bare = self.open_page(fonts=config)
        wait_for("the web font", lambda: bare.js(
            "return [...document.fonts].some((f) => f.family.includes('Power Product Serif') &&"
            " f.status === 'loaded')"), 10)
        self.assertIn("/design-font.woff2", [path for _, path, _ in self.server.requests()])
        # Its glyphs' own widths, without the pairs' kerning the design leaves to the font.
        width = ("const e = document.getElementById('Label1_0'); e.style.fontKerning = 'none';"
                 "const r = document.createRange(); r.selectNodeContents(e);"
                 "return r.getBoundingClientRect().width;")
        # WebKitGTK sets a web font's glyphs at whole pixels, its own hinting's: a little wider,
        # still inside the label.
        delta = 0.5 if bare.fractional_glyph_advances else 0.03 * expected
        drawn = bare.js(width)
        self.assertAlmostEqual(drawn, expected, delta=delta)
        self.assertLessEqual(drawn, bare.rect("Label1_0")["width"])
        # The font the device has would lay it out otherwise: the check tells the fonts apart.
        other = bare.js("const s = document.createElement('span'); s.textContent = arguments[0];"
                        " s.style.font = '16px \"DejaVu Serif\"'; s.style.fontKerning = 'none';"
                        " document.body.append(s); return s.getBoundingClientRect().width;",
                        heading)
        self.assertGreater(abs(other - expected), 5)


class Keyboard(WebTest):
    def test_the_window_opens_with_the_focus_in_the_assignment(self):
        self.assertEqual(self.page.focused(), "Text1_0")
        if self.page.tells_focus:
            self.assertEqual(self.page.accessible_focus(),
                             {"role": "textbox", "name": name("Text1(0)")})

    def test_tab_visits_the_controls_in_the_windows_order(self):
        page = self.page
        self.assertEqual(page.focused(), element(TAB_ORDER[0]))
        for control in TAB_ORDER[1:]:
            page.key("Tab")
            self.assertEqual(page.focused(), element(control))
        for control in reversed(TAB_ORDER[:-1]):
            page.key("Tab", modifiers=8)
            self.assertEqual(page.focused(), element(control))

    def test_an_exponent_box_the_keyboard_enters_is_selected(self):
        page = self.page
        for _ in range(TAB_ORDER.index("Text2(0)")):
            page.key("Tab")
        self.assertEqual(page.focused(), "Text2_0")
        page.type("7")
        self.assertEqual(page.value("Text2_0"), "7")

    def test_a_box_left_shows_its_value_from_the_start(self):
        page = self.page
        scrolled = "return document.getElementById('Text2_0').scrollLeft"
        self.enter_exponent("Text2(0)", "123456789" * 3)
        self.assertGreater(page.js(scrolled), 0, "typing did not scroll the box to its end")
        page.key("Tab")
        self.assertEqual(page.focused(), "List1_1")
        self.assertEqual(page.js(scrolled), 0)

    def test_return_and_escape_press_no_button_but_the_focused_one(self):
        page = self.page
        self.count_clicks()
        self.enter_exponent("Text2(0)", "3")
        for key in ("Return", "Escape"):
            page.key(key)
        self.choose("List1(1)", 1)
        for key in ("Return", "Escape", "space"):
            page.key(key)
        time.sleep(0.3)
        self.assertEqual(page.js("return window.clicks"), 0)
        self.assertEqual(page.value("Text2_3"), "")
        page.click("Command1_0")
        self.assert_result("2", "5")
        # The focused button, pressed from the keyboard as the browser does: Return, space.
        page.key("Tab")
        self.assertEqual(page.focused(), "Command1_1")
        page.key("Return")
        self.assert_result("", "")
        page.key("Tab", modifiers=8)
        page.key("space")
        self.assert_result("2", "0")
        self.assertEqual(page.js("return window.clicks"), 3)

    def test_a_held_return_presses_once_and_leaves_the_report_up(self):
        page = self.page
        self.count_clicks()
        page.click("Command1_0")
        self.assert_result("2", "2")
        page.key("Return", held=8)
        time.sleep(0.3)
        self.assertEqual(page.js("return window.clicks"), 2)
        self.enter_exponent("Text2(0)", "40000")
        page.key("Tab")
        page.key("Tab")
        page.key("Tab")
        page.key("Tab")
        self.assertEqual(page.focused(), "Command1_0")
        # The press that brings the report up, held on: its repeats reach the report's button,
        # which takes only a fresh press.
        page.key("Return", held=12)
        time.sleep(0.3)
        self.assertTrue(page.report_open(), "the held key dismissed the report")
        self.assertEqual(page.focused(), "report-button")
        self.assertEqual(page.js("return window.clicks"), 3)
        page.key("Return")
        wait_for("the report to go", lambda: not page.report_open(), 5)
        self.assertEqual(page.focused(), "Command1_0")


class PupilSession(WebTest):
    def test_the_pupils_session(self):
        page = self.page
        self.assertEqual(page.chosen("List1_0"), ["2"])
        self.choose("List1(0)", 2)
        self.enter_exponent("Text2(0)", "2")
        self.choose("List1(1)", 3)
        self.enter_exponent("Text2(1)", "3")
        self.assertEqual(page.chosen("List1_0"), ["8"])
        self.assertEqual(page.chosen("List1_1"), ["16"])
        self.wait_for_value("Text2(1)", "3")
        self.assertEqual(page.value("Text2_0"), "2")
        page.click("Command1_0")
        self.assert_result("2", "18")
        # A typed exponent changes nothing until the next click.
        self.enter_exponent("Text2(0)", "5")
        time.sleep(0.2)
        self.assert_result("2", "18")

        page.click("Command1_1")
        self.wait_for_value("Text2(3)", "")
        for box in ("Text2_0", "Text2_1", "Text2_2"):
            self.assertEqual(page.value(box), "", box)
        self.assertEqual(page.chosen("List1_0"), ["2"])
        self.assertEqual(page.chosen("List1_1"), ["2"])
        # The list shows its chosen base again.
        self.assertEqual(page.js("return document.getElementById('List1_0').scrollTop"), 0)
        # From the keyboard: from the second exponent on to "Изчисли", and space.
        page.click("Text2_1")
        for _ in range(TAB_ORDER.index("Command1(0)") - TAB_ORDER.index("Text2(1)")):
            page.key("Tab")
        self.assertEqual(page.focused(), "Command1_0")
        page.key("space")
        self.assert_result("2", "0")

    def test_the_exponents_as_the_desktop_reads_them(self):
        page = self.page
        for first, second, result in (("-3", "1", "-2"), ("2.5", "0", "2"), ("7xyz", "0", "7"),
                                      ("abc", "", "0"), ("32767.4", "0", "32767")):
            with self.subTest(first=first, second=second):
                self.enter_exponent("Text2(0)", first)
                self.enter_exponent("Text2(1)", second)
                if second == "":
                    page.key("BackSpace")
                page.click("Command1_0")
                self.assert_result("2", result)

    def test_the_result_boxes_take_no_typing(self):
        page = self.page
        page.click("Command1_0")
        self.assert_result("2", "2")
        for box in ("Text2(2)", "Text2(3)", "Text1(0)"):
            page.click(element(box))
            page.type("9")
        self.assert_result("2", "2")
        self.assertNotIn("9", page.value("Text1_0"))


class Overflow(WebTest):
    def test_the_report_and_the_window_after_it(self):
        page = self.page
        page.click("Command1_0")
        self.assert_result("2", "2")
        wait_for("the equation", lambda: page.js(
            "return document.getElementById('announcement').textContent"), 5)
        self.listen_to_announcements()
        self.enter_exponent("Text2(0)", "40000")
        page.click("Command1_0")
        wait_for("the report", page.report_open, 5)
        self.assertEqual(page.focused(), "report-button")
        self.assertEqual(page.js("return document.getElementById('report-text').textContent"),
                         OVERFLOW_TEXT)
        self.assertEqual(page.js("return document.getElementById('report-button').textContent"),
                         "Добре")
        self.assertEqual(page.js("return document.getElementById('report-caption').textContent"),
                         page.title())
        # As on the desktop: no earlier result stands beside the exponents as typed.
        self.assertEqual(page.value("Text2_3"), "")
        self.assertEqual(page.value("Text2_2"), "")
        self.assertEqual(page.value("Text2_0"), "40000")
        # While it is up, the window takes nothing: no click, no key, no press through the
        # page's elements (as a screen reader's action would come).
        page.click("Command1_1")
        page.click("List1_0-2")
        page.click("Text2_0")
        page.key("5")
        page.js("document.getElementById('Command1_1').click()")
        time.sleep(0.3)
        self.assertTrue(page.report_open())
        self.assertEqual(page.focused(), "report-button")
        self.assertEqual(page.value("Text2_0"), "40000")
        self.assertEqual(page.chosen("List1_0"), ["2"])
        self.assertEqual(page.js("return window.heard"), [])
        page.key("Return")
        wait_for("the report to go", lambda: not page.report_open(), 5)
        self.assertEqual(page.focused(), "Command1_0")
        # Every overflow is reported, also the second.
        page.key("space")
        wait_for("the report again", page.report_open, 5)
        page.key("Escape")
        wait_for("the report to go again", lambda: not page.report_open(), 5)
        self.assertEqual(page.focused(), "Command1_0")
        self.enter_exponent("Text2(0)", "7")
        page.click("Command1_0")
        self.assert_result("2", "8")


class Announcements(WebTest):
    def test_each_equation_and_the_clearing_are_announced(self):
        page = self.page
        self.listen_to_announcements()
        self.choose("List1(0)", 2)
        self.enter_exponent("Text2(0)", "2")
        self.choose("List1(1)", 3)
        self.enter_exponent("Text2(1)", "3")
        equation = "8 на степен 2, по 16 на степен 3, е равно на 2 на степен 18"
        page.click("Command1_0")
        wait_for("the equation", lambda: page.js("return window.heard") == [equation], 5)
        # The same equation again is heard again: the region is emptied between.
        page.click("Command1_0")
        wait_for("the equation again",
                 lambda: page.js("return window.heard") == [equation, "", equation], 5)
        page.click("Command1_1")
        wait_for("the clearing", lambda: page.js("return window.heard")[-2:] == ["", CLEARED], 5)
        self.assertEqual(page.js("return document.getElementById('announcement')"
                                 ".getAttribute('aria-live')"), "polite")


class Phone(WebTest):
    width, height, phone = 360, 640, True

    def setUp(self):
        if not PAGE.has_touch:
            self.skipTest("this browser's driver has no touch")
        super().setUp()

    def test_every_target_a_finger_can_hit_and_nothing_cut_off(self):
        self.assert_fits_the_width(self.width)
        self.assert_targets_at_least(44)

    def test_a_swipe_scrolls_a_list_and_a_tap_chooses_64(self):
        page = self.page
        before = page.js("return document.getElementById('List1_0').scrollTop")
        # Up from near the list's foot, as far as a finger reaches: to the list's end.
        page.swipe("List1_0", 180, y=0.95)
        after = page.js("return document.getElementById('List1_0').scrollTop")
        self.assertGreater(after, before + 20, "the swipe did not scroll the list")
        # 64 is then in sight, whole, for the finger.
        last, shown = page.rect("List1_0-5"), page.rect("List1_0")
        self.assertGreaterEqual(last["top"], shown["top"] - 0.5)
        self.assertLessEqual(last["top"] + last["height"], shown["top"] + shown["height"] + 0.5)
        self.assertEqual(page.chosen("List1_0"), ["2"])
        self.assertEqual(page.js("return document.documentElement.scrollTop"), 0,
                         "the swipe scrolled the page, not the list")
        page.tap("List1_0-5")
        wait_for("64 to be chosen", lambda: page.chosen("List1_0") == ["64"], 5)
        page.tap("Text2_0")
        self.assertEqual(page.focused(), "Text2_0")
        self.assertEqual(page.js("return document.activeElement.inputMode"), "decimal")
        page.select_all()
        page.type("4")
        self.wait_for_value("Text2(0)", "4")
        page.tap("Command1_0")
        self.assert_result("2", "25")

    def test_the_report_fits_the_phone(self):
        page = self.page
        page.tap("Text2_0")
        page.select_all()
        page.type("99999")
        page.tap("Command1_0")
        wait_for("the report", page.report_open, 5)
        self.assert_targets_at_least(44)
        caption = page.js("const e = document.getElementById('report-caption');"
                          "return [e.scrollWidth, e.clientWidth];")
        self.assertLessEqual(caption[0], caption[1], "the report's caption is cut short")
        report = page.rect("report")
        self.assertGreaterEqual(report["left"], 0)
        self.assertLessEqual(report["left"] + report["width"], self.width)
        page.tap("report-button")
        wait_for("the report to go", lambda: not page.report_open(), 5)


class Screens(WebTest):
    def test_resizing_fits_the_window_again(self):
        page = self.page
        for width in (400, 1024, 320):
            with self.subTest(width=width):
                page.screen(width, 600)
                time.sleep(0.3)
                # A browser's window may not narrow that far (MiniBrowser's toolbar): the page
                # fits the width it has.
                width = page.js("return document.documentElement.clientWidth")
                self.assert_fits_the_width(width)
                self.assert_every_control_where_designed(min(1, width / FORM["width"]))

    def test_zoom_after_load(self):
        page = self.page
        if not page.has_zoom:
            self.skipTest("this browser's driver cannot zoom")
        for zoom in (2, 3):
            with self.subTest(zoom=zoom):
                if hasattr(page, "zoom"):
                    page.zoom(zoom)
                else:
                    page.screen(self.width, self.height, scale=zoom)
                time.sleep(0.3)
                width = page.js("return document.documentElement.clientWidth")
                self.assertLess(width, self.width / zoom + 1)
                self.assert_fits_the_width(width)
                self.assert_every_control_where_designed(min(1, width / FORM["width"]))
                # What does not fit below is reached by scrolling down.
                bottom = page.rect("Text1_0")
                page.js("document.getElementById('Text1_0').scrollIntoView()")
                self.assertGreaterEqual(page.js("return document.documentElement.scrollHeight"),
                                        bottom["top"] + bottom["height"] - 0.5)

    def test_rotating_a_phone(self):
        if not PAGE.has_touch:
            self.skipTest("this browser's driver has no touch")
        page = self.page
        for width, height in ((844, 390), (390, 844), (844, 390)):
            with self.subTest(width=width, height=height):
                page.screen(width, height, phone=True)
                time.sleep(0.3)
                self.assert_fits_the_width(width)
                self.assert_targets_at_least(MINIMUM_TARGET)
        page.tap("Command1_0")
        self.assert_result("2", "2")


class Colours(WebTest):
    def setUp(self):
        if not PAGE.has_media_emulation:
            self.skipTest("this browser's driver cannot set the system's colours")
        super().setUp()

    def contrasts(self):
        return self.page.js(CONTRASTS)

    def assert_readable(self):
        poor = [c for c in self.contrasts() if c["ratio"] < 4.5]
        self.assertEqual(poor, [], "text under 4.5:1")

    def system_colour(self, name):
        return self.page.js("const e = document.createElement('div');"
                            "e.style.background = arguments[0]; document.body.append(e);"
                            "const c = getComputedStyle(e).backgroundColor; e.remove(); return c;",
                            name)

    def test_forced_colours(self):
        page = self.page
        page.media(forced_colors="active")
        time.sleep(0.2)
        self.assertTrue(page.js("return matchMedia('(forced-colors: active)').matches"))
        self.assert_readable()
        self.assertEqual(page.js("return getComputedStyle(document.getElementById('List1_0-0'))"
                                 ".backgroundColor"), self.system_colour("Highlight"))
        self.assertEqual(page.js("return getComputedStyle(document.getElementById('MainForm'))"
                                 ".backgroundColor"), self.system_colour("Canvas"))

    def test_forced_colours_keep_the_pupils_own_selection_colours(self):
        # A palette whose selection stands out little from its boxes is still the pupil's own:
        # under forced colours the page does not make it readable its own way.
        page = self.page
        if not hasattr(page, "set_prefs"):
            self.skipTest("this browser's palette cannot be set here")
        palette = dict(page.MEDIA[("forced_colors", "active")], **{"ui.highlight": "#202020",
                                                                  "ui.highlighttext": "#ffffff"})
        page.set_prefs(**palette)
        self.assertTrue(page.js("return matchMedia('(forced-colors: active)').matches"))
        self.assertEqual(page.js("return getComputedStyle(document.getElementById('List1_0-0'))"
                                 ".backgroundColor"), self.system_colour("Highlight"))
        self.assertEqual(self.system_colour("Highlight"), "rgb(32, 32, 32)")

    def test_a_dark_desktop(self):
        page = self.page
        light = page.js("return getComputedStyle(document.getElementById('Text2_0'))"
                        ".backgroundColor")
        page.media(prefers_color_scheme="dark")
        time.sleep(0.2)
        self.assert_readable()
        dark = page.js("return getComputedStyle(document.getElementById('Text2_0'))"
                       ".backgroundColor")
        self.assertNotEqual(dark, light)
        self.assertEqual(dark, self.system_colour("Field"))
        # The window's own surface keeps the design's colour, as on a dark desktop.
        self.assertEqual(page.js("return getComputedStyle(document.getElementById('MainForm'))"
                                 ".backgroundColor"), colour(FORM["colour"]))

    def test_more_contrast(self):
        page = self.page
        page.media(prefers_contrast="more")
        time.sleep(0.2)
        self.assert_readable()
        self.assertEqual(page.js("return getComputedStyle(document.getElementById('Text2_0'))"
                                 ".borderTopColor"), self.system_colour("CanvasText"))


class Offline(WebTest):
    @staticmethod
    def wait_until_kept(page):
        wait_for("the service worker to take the page",
                 lambda: page.js("return !!navigator.serviceWorker.controller"), 20)
        wait_for("the page's files kept", lambda: page.js_async(
            "const done = arguments[arguments.length - 1];"
            "caches.keys().then((names) => Promise.all(names.map((n) => caches.open(n)"
            ".then((c) => c.keys())))).then((all) => done(all.flat().length))") >= 3, 20)

    def test_reload_and_a_link_with_a_query_without_the_network(self):
        page = self.page
        self.wait_until_kept(page)
        names = page.js_async("caches.keys().then(arguments[arguments.length - 1])")
        self.assertEqual(len(names), 1)
        # The cache is named after the build's content, as the worker's script says.
        self.assertRegex(names[0], r"^power-product-[0-9a-f]{16}$")
        self.server.stop()
        page.reload()
        page.click("Command1_0")
        self.assert_result("2", "2")
        page.open(self.server.url + "?from=a-link")
        page.click("Command1_0")
        self.assert_result("2", "2")

    def test_a_first_visit_downloads_nothing_twice(self):
        page = self.page
        if hasattr(page, "first_visit"):
            server = SERVER(SITE)
            self.addCleanup(server.close)
            requests = page.first_visit(server)
        else:
            self.wait_until_kept(page)
            # Long enough for a worker that fetched again to have asked.
            time.sleep(1)
            requests = self.server.requests()
        paths = [path for _, path, _ in requests]
        twice = sorted({path for path in paths if paths.count(path) > 1})
        self.assertEqual(twice, [], f"asked twice: {requests}")
        self.assertEqual([r for r in requests if r[2] not in ("200", "304")], [])
        for needed in ("/", "/power-product.js", "/power-product.wasm", "/sw.js"):
            self.assertIn(needed, paths)
        # Nor anything the page did not need: the web font, where the font is installed.
        self.assertNotIn("/design-font.woff2", paths)


class ScreenReader(WebTest):
    def setUp(self):
        if not PAGE.has_accessibility_tree:
            self.skipTest("this browser's driver gives no accessibility tree")
        super().setUp()

    def named(self, tree, role, name):
        matches = [n for n in tree if n["role"] == role and n["name"] == name]
        self.assertEqual(len(matches), 1, f"{len(matches)} {role} named {name!r}")
        return matches[0]

    def test_every_control_by_its_name_role_and_value(self):
        tree = self.page.accessibility_tree()
        roles = {"list": "listbox", "text": "textbox", "button": "button"}
        by_id = {n["id"]: n for n in tree}
        for control, place in CONTROLS.items():
            role = roles.get(place["kind"])
            if not role or not place["shown"]:
                continue
            with self.subTest(control=control):
                node = self.named(tree, role, place["name"])
                if role == "listbox":
                    options = [by_id[i] for i in node["children"]]
                    self.assertEqual([o["name"] for o in options], BASES)
                    self.assertEqual([o["name"] for o in options if o["properties"].get(
                        "selected")], ["2"])
                elif role == "textbox":
                    self.assertEqual(node["value"] or "", self.page.value(element(control)))
                    self.assertEqual(bool(node["properties"].get("readonly")),
                                     control in ("Text2(2)", "Text2(3)", "Text1(0)"))
        self.assertFalse([n for n in tree if n["name"] == name("Text1(1)")],
                         "the box never shown is in the page")
        unnamed = [n for n in tree if n["role"] in ("textbox", "listbox", "button", "option")
                   and not n["name"]]
        self.assertEqual(unnamed, [])
        self.assertFalse([n for n in tree if n["role"] in ("Canvas", "canvas")])

    def test_every_node_lies_where_its_control_is_drawn(self):
        self.assert_boxes_over_controls()

    def assert_boxes_over_controls(self):
        page = self.page
        checked = 0
        for node in page.accessibility_tree():
            element_id = page.element_id(node)
            if not element_id or not re.match(r"^(Label1|List1|Text1|Text2|Command1)_", element_id):
                continue
            box = page.box(node)
            drawn = page.rect(element_id)
            with self.subTest(element=element_id, role=node["role"]):
                self.assertIsNotNone(box)
                for side in ("left", "top", "width", "height"):
                    self.assertAlmostEqual(box[side], drawn[side], delta=1.01)
            checked += 1
        # The fifteen controls and twelve bases, each found.
        self.assertGreaterEqual(checked, 15 + 12)

    def test_the_equation_is_in_the_tree(self):
        page = self.page
        page.click("Command1_0")
        self.assert_result("2", "2")
        equation = "2 на степен 1, по 2 на степен 1, е равно на 2 на степен 2"
        wait_for("the equation in the tree", lambda: any(
            equation in (n["name"] or "") for n in page.accessibility_tree()), 5)

    def test_the_focus_a_screen_reader_is_told(self):
        page = self.page
        if not page.tells_focus:
            self.skipTest("this browser's page never has the focus here")

        def overflow():
            self.enter_exponent("Text2(0)", "40000")
            page.click("Command1_0")

        steps = (
            ("the page opened", lambda: None, {"role": "textbox", "name": name("Text1(0)")}),
            ("Tab to the first list", lambda: page.key("Tab"), {"role": "option", "name": "2"}),
            ("Down in the list", lambda: page.key("Down"), {"role": "option", "name": "4"}),
            ("a click into an exponent box", lambda: page.click("Text2_1"),
             {"role": "textbox", "name": name("Text2(1)")}),
            ("the overflow report", overflow, {"role": "button", "name": "Добре"}),
            ("Return on the report", lambda: page.key("Return"),
             {"role": "button", "name": "Изчисли"}),
        )
        for moment, act, expected in steps:
            with self.subTest(moment=moment):
                act()
                try:
                    wait_for(moment, lambda: page.accessible_focus() == expected, 5)
                except AssertionError:
                    self.assertEqual(page.accessible_focus(), expected)


class ScreenReaderOnAPhone(ScreenReader):
    width, height, phone = 360, 640, True

    def setUp(self):
        if not PAGE.has_touch:
            self.skipTest("this browser's driver has no touch")
        super().setUp()


def main():
    global SITE, PAGE, SERVER
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SITE = sys.argv.pop(1)
    chosen = {"--browser": "chromium", "--server": "serve.py"}
    for option in chosen:
        if option in sys.argv[1:-1]:
            at = sys.argv.index(option)
            chosen[option] = sys.argv[at + 1]
            del sys.argv[at:at + 2]
    browser, server = chosen["--browser"], chosen["--server"]
    if browser not in browsers.PAGES:
        sys.exit(f"--browser {browser}: one of {', '.join(browsers.PAGES)}")
    if server not in servers.SERVERS:
        sys.exit(f"--server {server}: one of {', '.join(servers.SERVERS)}")
    PAGE, SERVER = browsers.PAGES[browser], servers.SERVERS[server]
    lacking = browsers.missing(browser) or servers.missing(server)
    if lacking:
        print(f"SKIP: {lacking} is not installed")
        sys.exit(77)
    if not os.path.isfile(os.path.join(SITE, "index.html")):
        sys.exit(f"{SITE}: no index.html; build the site first (scripts/build-web.sh)")
    unittest.main()


if __name__ == "__main__":
    main()
