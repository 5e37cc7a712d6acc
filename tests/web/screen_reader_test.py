# SPDX-License-Identifier: GPL-3.0-or-later
"""The exercise done in a web browser with the Orca screen reader, reading what Orca says from
its debug log, as the desktop's Orca test does (tests/a11y/orca_test.py, whose Orca it uses).
The browsers speak Bulgarian too (chromium-l10n, firefox-esr-l10n-bg).

    tests/web/screen_reader_run.sh SITE [--browser chromium|firefox] [unittest options]

Started by screen_reader_run.sh inside a private D-Bus session, in a process namespace of its
own. The browser runs as a pupil's does, not headless, under an Xvfb of the test's own, on the
session's accessibility bus: Chromium with its renderer's accessibility on, Firefox with GNOME's
accessibility switch. Orca speaks Bulgarian (bg_BG.UTF-8), as a Bulgarian pupil's does, with no
synthesiser, so that it logs every utterance. Keys are the X server's own (xdotool), each
pressed once Orca has said what the last one brought.

Each test is one scenario with an Orca and a browser of its own. What is checked is what a pupil
needs to hear: each control's name once as the keyboard reaches it, the chosen base and its
place, the values, the equation after every "Изчисли", the report's text and "Добре" at every
overflow and the window's control after it; and, of everything Orca says, nothing in English
(the browser's name and the publisher's address in the caption aside), no "canvas", and nothing
said twice for one key.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "a11y"))

from desktop_session import Display, Failure, wait_for  # noqa: E402
from orca_test import Orca, has_phrase, orca_release  # noqa: E402

import servers  # noqa: E402

SITE = None
BROWSER = None
DISPLAY = None
CHROMIUM = os.environ.get("CHROMIUM", "/usr/bin/chromium")
FIREFOX = os.environ.get("FIREFOX", "/usr/bin/firefox-esr")
PUBLISHER_ADDRESS = "www.example.org"

BASES = ["2", "4", "8", "16", "32", "64"]
# The window's controls as the keyboard reaches them, from the opening focus on.
TAB_ORDER = ["Задание", "Основа 1", "Степенен показател 1", "Основа 2", "Степенен показател 2",
             "Основа на резултата", "Изчисли", "Изчисти", "Степенен показател на резултата"]
# The report's text, as Orca logs its utterance.
REPORT_TEXT = re.compile(r"SPEECH OUTPUT: '.*Грешка по време на изпълнение '6'")
# Orca's echo of the keys the scenarios press, in Bulgarian and as Orca 43 says some in English.
KEY_ECHOES = {"табулация", "интервал", "return", "ляв shift", "left shift", "shift", "tab",
              "space", "enter", "escape"} | set("0123456789")
OPENING_FOCUS = re.compile(r"Changing locus\s?of\s?focus from .* to \[[^\]]*Задание", re.I)
# What a page's loading and Orca's own modes bring, which the desktop has no counterpart of:
# not a control's name, so never a repetition of one.
ORCA_MESSAGES = re.compile(r"^(Зареждане, изчакайте\.|Зареждането на .* приключи\.|"
                           r"Режим на (фокус|разглеждане)|Екранният четец е включен\.)$")


# "12:00:00.000000 - SPEECH OUTPUT: 'Задание поле за писане.'{'established': False}"; an
# utterance that holds a line break (Orca 48 reads a multi-line box's line with its end) goes on
# over the log's next lines, to the quote that closes it.
SPEECH_START = re.compile(r"SPEECH OUTPUT: '(.*)$")
SPEECH_END = re.compile(r"^(.*?)' ?(\{.*\})?$")


class PageOrca(Orca):
    """Orca, with its utterances read whole from its log, line breaks and all."""

    def spoken(self):
        with self._lock:
            lines = self._lines[self._from:]
        utterances, pending = [], None
        for line in lines:
            if pending is None:
                start = SPEECH_START.search(line)
                if not start:
                    continue
                pending, line = "", start.group(1)
            else:
                pending += "\n"
            end = SPEECH_END.match(line)
            if end:
                utterances.append(pending + end.group(1))
                pending = None
            else:
                pending += line
        return utterances

    def wait_to_hear(self, what, heard, timeout=20):
        def found():
            self._check_running()
            return any(heard(utterance) for utterance in self.spoken())
        try:
            wait_for(found, timeout, f"Orca to say {what}")
        except Failure as failure:
            raise Failure(f"{failure}; it said {self.spoken()}") from None


def pupil_words(utterance):
    """The words of an utterance a pupil hears as English: Latin letters, without the
    publisher's address and the browsers' names that the window's frame carries."""
    text = utterance.replace(PUBLISHER_ADDRESS, " ")
    text = re.sub(r"\b(Chromium|Mozilla Firefox|Firefox)\b", " ", text)
    return re.findall(r"[A-Za-z]{2,}", text)


class Browser:
    """One browser window on the page, as a pupil opens it from a link."""

    def __init__(self, kind, url, folder):
        self.profile = os.path.join(folder, f"{kind}-profile")
        os.makedirs(self.profile)
        environment = dict(os.environ)
        if kind == "chromium":
            # A pupil's Chromium offers no translation of a page in its own language.
            os.makedirs(os.path.join(self.profile, "Default"))
            with open(os.path.join(self.profile, "Default", "Preferences"), "w") as file:
                json.dump({"translate": {"enabled": False},
                           "intl": {"accept_languages": "bg"}}, file)
            command = [CHROMIUM, "--force-renderer-accessibility", "--no-first-run",
                       "--no-default-browser-check", "--disable-gpu", "--password-store=basic",
                       f"--user-data-dir={self.profile}", "--window-size=1000,760",
                       "--window-position=0,0"]
            if os.getuid() == 0:
                command.append("--no-sandbox")
        else:
            # Firefox as a pupil has used it before: no first run's pages or tabs beside the
            # page.
            prefs = {"browser.shell.checkDefaultBrowser": False,
                     "datareporting.policy.dataSubmissionEnabled": False,
                     "datareporting.policy.firstRunURL": "",
                     "browser.startup.homepage_override.mstone": "ignore",
                     "startup.homepage_welcome_url": "",
                     "startup.homepage_welcome_url.additional": "",
                     "browser.startup.page": 0,
                     "browser.newtabpage.enabled": False,
                     "toolkit.telemetry.reportingpolicy.firstRun": False,
                     "browser.aboutwelcome.enabled": False,
                     "trailhead.firstrun.didSeeAboutWelcome": True,
                     "intl.accept_languages": "bg"}
            with open(os.path.join(self.profile, "user.js"), "w") as file:
                for name, value in prefs.items():
                    file.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
            command = [FIREFOX, "--no-remote", "--profile", self.profile, "--width", "1000",
                       "--height", "760"]
            environment.update(GNOME_ACCESSIBILITY="1", MOZ_CRASHREPORTER_DISABLE="1")
        self.errors = open(os.path.join(folder, f"{kind}-errors.txt"), "wb")
        self.process = subprocess.Popen(command + [url], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=self.errors)
        self.window = wait_for(self._window, 60, "the browser's window")

    def _window(self):
        if self.process.poll() is not None:
            raise Failure(f"the browser exited with {self.process.returncode}")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(self.process.pid)], capture_output=True, text=True)
        windows = found.stdout.split()
        return windows[-1] if windows else None

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True, timeout=20)

    def type(self, text):
        for character in text:
            self.key(character)
            time.sleep(0.2)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)
        self.errors.close()


class ScreenReaderTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="power-product-orca-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.server = servers.ProjectServer(SITE)
        self.addCleanup(self.server.close)
        self.orca = PageOrca(self.folder, self.id())
        self.addCleanup(self.orca.close)
        self.heard_per_key = []
        self.browser = Browser(BROWSER, self.server.url, self.folder)
        self.addCleanup(self.browser.close)
        # The page has loaded, with the keyboard in the assignment, once Orca has taken the
        # focus there (its log's words for it: Orca 43's, Orca 48's). What Orca says as a page
        # opens is its own, with nothing of the pupil's first key in it.
        self.orca.wait_for_line(OPENING_FOCUS.search, 60, "Orca to take the opening focus")
        # The module arrives beside the page, a moment after it.
        time.sleep(1)
        self.addCleanup(self.check_everything_heard)

    # --- what Orca says -----------------------------------------------------------------------
    def heard(self):
        """What Orca said since the last key, without its echo of the keys."""
        return [text.strip() for text in self.orca.spoken()
                if text.strip().lower() not in KEY_ECHOES]

    def wait_until_orca_is_quiet(self, quiet=0.6, timeout=10):
        """As a pupil who listens out: until Orca has logged nothing for a while. Orca 48
        switches to its focus mode only after it has spoken a list's base, and a Down pressed
        before takes it into browse mode instead of the list."""
        deadline = time.monotonic() + timeout
        count, since = len(self.orca.lines()), time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(0.05)
            now = len(self.orca.lines())
            if now != count:
                count, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return

    def key(self, *keys):
        """Presses keys, once Orca has said what the last one brought; what it says after them
        is what the next waits look at."""
        self.wait_until_orca_is_quiet()
        self.heard_per_key.append(self.heard())
        self.orca.mark()
        self.browser.key(*keys)

    def hear(self, phrase, timeout=20):
        self.orca.wait_to_say(phrase, timeout)

    def assertHeardFirst(self, name):
        """The control's name before anything else since the key, and only once."""
        self.hear(name)
        heard = [text for text in self.heard() if not ORCA_MESSAGES.match(text)]
        self.assertTrue(heard and has_phrase(heard[0], name), f"Orca said {heard} before {name!r}")
        self.assertEqual(len([text for text in heard if has_phrase(text, name)]), 1,
                         f"{name!r} heard more than once: {heard}")

    def tab_to(self, *names, back=False):
        for name in names:
            self.key("shift+Tab" if back else "Tab")
            self.assertHeardFirst(name)

    def assertValueHeardOnce(self, name, value):
        """A box's value, with its name or after it, once: no second reading as news of its
        selection."""
        self.orca.wait_to_say_value(name, value)
        time.sleep(1)
        values = [text for text in self.heard() if has_phrase(text.replace(name, " "), value)]
        self.assertEqual(len(values), 1, f"the value was heard as {self.heard()}")

    def check_everything_heard(self):
        self.heard_per_key.append(self.heard())
        everything = [text for heard in self.heard_per_key for text in heard]
        english = [text for text in everything if pupil_words(text)]
        self.assertEqual(english, [], "English in what Orca said")
        canvas = [text for text in everything if re.search(r"canvas|канава", text, re.I)]
        self.assertEqual(canvas, [], "a canvas in what Orca said")
        for heard in self.heard_per_key:
            said = [text for text in heard if not ORCA_MESSAGES.match(text)]
            twice = sorted({text for text in said if said.count(text) > 1})
            self.assertEqual(twice, [], f"said twice for one key: {heard}")

    # --- the scenarios --------------------------------------------------------------------------
    def test_each_control_is_heard_once_in_the_windows_order(self):
        for name in TAB_ORDER[1:]:
            self.tab_to(name)
            if name.startswith("Степенен показател ") and name[-1].isdigit():
                self.assertValueHeardOnce(name, "1")
        self.tab_to(*reversed(TAB_ORDER[:-1]), back=True)

    def test_a_list_says_its_chosen_base_its_items_and_the_place(self):
        self.key("Tab")
        self.assertHeardFirst("Основа 1")
        self.hear("2")
        self.assertTrue([text for text in self.heard() if has_phrase(text, str(len(BASES)))],
                        f"no count of {len(BASES)} items in {self.heard()}")
        for key, base in (("Down", "4"), ("Down", "8"), ("End", "64"), ("Home", "2")):
            self.key(key)
            self.hear(base)
        # Where am I: the chosen base's place among the six.
        self.key("Down")
        self.hear("4")
        self.key("KP_Enter")
        self.orca.wait_to_hear("the place 2 of 6", lambda text: re.search(r"\b2\D+6\b", text))

    def test_the_values_are_heard_whole(self):
        self.tab_to("Основа 1", "Степенен показател 1")
        self.orca.wait_to_say_value("Степенен показател 1", "1")
        self.browser.type("18")
        self.orca.wait_to_say("8")
        self.tab_to("Основа 2")
        self.tab_to("Степенен показател 1", back=True)
        self.orca.wait_to_say_value("Степенен показател 1", "18")

    def test_every_equation_is_heard_the_first_after_opening_too(self):
        self.tab_to(*TAB_ORDER[1:TAB_ORDER.index("Изчисли") + 1])
        equation = "2 на степен 1, по 2 на степен 1, е равно на 2 на степен 2"
        for key in ("space", "space", "Return", "Return"):
            self.key(key)
            self.hear(equation)
        self.tab_to("Изчисти")
        self.key("space")
        self.hear("Въведените данни и резултатите са изтрити")
        self.tab_to("Изчисли", back=True)
        self.key("space")
        self.hear("2 на степен 0, по 2 на степен 0, е равно на 2 на степен 0")

    def test_the_report_at_every_overflow_and_the_window_after_it(self):
        self.tab_to("Основа 1", "Степенен показател 1")
        self.browser.type("99999")
        self.orca.wait_to_say("9")
        self.tab_to(*TAB_ORDER[3:TAB_ORDER.index("Изчисли") + 1])
        for number, key in enumerate(("space", "Return", "space", "Return")):
            if number:
                # A pupil who thought a while before pressing again.
                time.sleep(2.5)
            self.key(key)
            try:
                self.orca.wait_for_line(REPORT_TEXT.search, 10,
                                        "Orca to speak the overflow report")
            except Failure as failure:
                raise Failure(f"report {number + 1}, opened with {key}: {failure}; it said "
                              f"{self.orca.spoken()}") from None
            self.hear("Добре")
            self.key("Return")
            self.assertHeardFirst("Изчисли")


def main():
    global SITE, BROWSER, DISPLAY
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    SITE = sys.argv.pop(1)
    BROWSER = "chromium"
    if "--browser" in sys.argv[1:-1]:
        at = sys.argv.index("--browser")
        BROWSER = sys.argv[at + 1]
        del sys.argv[at:at + 2]
    if BROWSER not in ("chromium", "firefox"):
        sys.exit(f"--browser {BROWSER}: chromium or firefox")
    binary = CHROMIUM if BROWSER == "chromium" else FIREFOX
    if not os.access(binary, os.X_OK):
        print(f"SKIP: {binary} is not installed")
        sys.exit(77)
    if not os.path.isfile(os.path.join(SITE, "index.html")):
        sys.exit(f"{SITE}: no index.html; build the site first (scripts/build-web.sh)")
    print(f"Orca {orca_release()} in {BROWSER}", flush=True)
    # Orca, the browser and the page in Bulgarian, as a Bulgarian pupil's desktop has them.
    os.environ["LANG"] = os.environ["LC_ALL"] = "bg_BG.UTF-8"
    os.environ.pop("LANGUAGE", None)
    DISPLAY = Display()
    try:
        result = unittest.main(exit=False, verbosity=2).result
    finally:
        DISPLAY.close()
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
