# SPDX-License-Identifier: GPL-3.0-or-later
"""The exercise done with the Orca screen reader, reading what Orca says from its debug log.

Started by run.sh inside a private D-Bus session. The first program starts with no
accessibility running; Orca then starts the accessibility bus itself, as a pupil's desktop does
when the screen reader is switched on. Orca runs with speech enabled but no speech synthesiser, so it
logs every utterance ("SPEECH OUTPUT: '...'") and says nothing aloud.

Each test is one scenario on a window of its own, under an Orca of its own. What is checked is
what a pupil needs to hear: a control's name, the chosen base, a list's six items and an item's
place among them, a value whole, an announcement, the report's text, and nothing more while
typing. Orca's own words around them (role names) differ from release to release and from
language to language, and are not checked: numbers are.
"""

import importlib.util
import os
import re
import subprocess
import sys
import threading
import time
import tty
import unittest

from desktop_session import (BusNamedOnDisplay, Failure, Program, Session, a11y_status,
                             application, bus_is_running, main, pump, wait_for)

# Speech stays on, so that messages are logged too, but no synthesiser can be found.
CUSTOMIZATIONS = """
import orca.settings
orca.settings.speechFactoryModules = []
orca.settings.speechServerFactory = "no-speech-server"
orca.settings.enableSpeech = True
"""


# "12:00:00.000000 - SPEECH OUTPUT: 'Изчисли push button.'{'established': False}"
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(\{|$)")


# What Qt's accessibility bridge writes on standard error for a screen reader's requests it
# does not handle (Qt 6.8; Qt 6.4 for an object already gone).
BRIDGE_NOISE = ("Could not find accessible on path", "Subscription string not handled",
                "Received text event for invalid interface", "No accessible object found for id")

# Orca 48's "Text unselected", which it says when typing replaces a selected text, whatever the
# toolkit sends (see the typing scenario), in English and in Bulgarian.
ORCA_48_TEXT_UNSELECTED = ("Text unselected.", "Текстът не е избран.")

# The bases each list offers.
BASES = ["2", "4", "8", "16", "32", "64"]

# The pauses between a pupil's keys, in seconds.
PUPIL_PACE = (0.1, 0.25, 0.15, 0.2)

# The first line of the overflow report as Orca logs its utterance.
REPORT_TEXT = "SPEECH OUTPUT: 'Грешка по време на изпълнение '6'"

# The keys that press the button that gives the overflow report, one report each.
REPORT_KEYS = ("Return", "space") * 3

# A pupil's pause before pressing the button again, in seconds: longer than Orca 48 keeps the
# texts it has read (2 s).
REPORT_PAUSE = 2.5

# Orca's "where am I" command (the desktop keyboard layout's).
WHERE_AM_I = "KP_Enter"


# How Orca echoes the keys the tests press (Orca 43 adds a blank).
KEY_ECHOES = {"tab", "left shift", "shift", "space", "return"} | set("0123456789")


def has_phrase(utterance, phrase):
    """Whether the utterance holds the phrase as whole words: "18" is not in "1 8" nor in "182",
    "2" not in "2.5"."""
    return re.search(r"(?<![\w.,-])%s(?![\w]|[.,]\w)" % re.escape(phrase), utterance) is not None


def orca_release():
    """The installed Orca's major version: 43 in Debian 12, 48 in Debian 13. Read from its
    package's files: Orca 48 asked for its version starts the accessibility bus, which the first
    scenario needs not to be running yet."""
    spec = importlib.util.find_spec("orca")
    for folder in (spec.submodule_search_locations or []) if spec else []:
        try:
            with open(os.path.join(folder, "orca_platform.py"), encoding="utf-8") as file:
                match = re.search(r"^version\s*=\s*\"(\d+)\.", file.read(), re.MULTILINE)
        except OSError:
            continue
        if match:
            return int(match.group(1))
    return 0


# What Orca 48 logs as it begins an event, with the number of events still queued, and as it
# finishes one.
QUEUE_SIZE = re.compile(r"START PRIORITY-\d+ OBJECT EVENT .*\(queue size: (\d+)\)")
HANDLED = re.compile(r"\^ FINISHED PRIORITY-\d+ OBJECT EVENT")

# What Orca logs as it enters its event loop, once it has registered its listeners (Orca 43,
# Orca 48).
LISTENING = re.compile(r"ORCA: Starting (ATSPI registry|Atspi main event loop)")


class Orca:
    def __init__(self, folder, name):
        """name: what the kept debug log (ORCA_TEST_LOG) heads this Orca's part with."""
        self._name = name
        preferences = os.path.join(folder, "orca-preferences")
        os.makedirs(preferences, exist_ok=True)
        with open(os.path.join(preferences, "orca-customizations.py"), "w") as file:
            file.write(CUSTOMIZATIONS)
        # Orca writes its debug log line by line only to a terminal. The terminal stays open
        # here too: until Orca opens it, reading would find no one at the other end.
        self._master, self._slave = os.openpty()
        tty.setraw(self._slave)
        self._lines = []
        self._lock = threading.Lock()
        self._left_out = set()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        # What Orca prints is read only when it exits, to say why (Orca refuses to start while
        # another of the same user runs anywhere on the machine, and says so on standard output).
        self._output = os.path.join(folder, "orca-output.txt")
        with open(self._output, "wb") as output:
            self.process = subprocess.Popen(
                ["orca", "--user-prefs", preferences, "--debug-file", os.ttyname(self._slave)],
                stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT)
        self.mark()
        # Orca greets the user ("Screen reader on") before it looks for the active window and
        # registers its listeners. Until it listens, a key would go unheard; and Orca 43 exits
        # on an error if the window it is reading at start-up closes meanwhile.
        try:
            self.wait_for_line(LISTENING.search, 60, "Orca to start listening")
        except BaseException:
            self.close()
            raise

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self._lock:
                self._lines.extend(line.decode("utf-8", "replace") for line in complete)

    def mark(self):
        """Later waits look only at what Orca logs from now on."""
        with self._lock:
            self._from = len(self._lines)

    def _check_running(self):
        if self.process.poll() is not None:
            raise Failure("Orca exited with %s: %s"
                          % (self.process.returncode, self.output()[-2000:]))

    def wait_for_line(self, predicate, timeout, what):
        def found():
            self._check_running()
            with self._lock:
                for line in self._lines[self._from:]:
                    if predicate(line):
                        return line
            return None
        return wait_for(found, timeout, what)

    def wait_for_lines(self, predicate, count, timeout, what):
        """Waits until count lines since the mark are predicate(line)."""
        def found():
            self._check_running()
            with self._lock:
                return sum(1 for line in self._lines[self._from:] if predicate(line)) >= count
        return wait_for(found, timeout, what)

    def spoken(self):
        with self._lock:
            lines = self._lines[self._from:]
        return [match.group(1) for match in map(SPEECH.search, lines) if match]

    def wait_to_hear(self, what, heard, timeout=20):
        """Waits until one utterance since the mark is heard(utterance)."""
        def found(line):
            match = SPEECH.search(line)
            return match and heard(match.group(1))
        try:
            self.wait_for_line(found, timeout, "Orca to say %s" % what)
        except Failure as failure:
            raise Failure("%s; it said %s" % (failure, self.spoken())) from None

    def wait_to_say(self, phrase, timeout=20):
        """Waits until Orca says the phrase, as whole words, within an utterance."""
        self.wait_to_hear(repr(phrase), lambda utterance: has_phrase(utterance, phrase), timeout)

    def wait_to_say_value(self, name, value, timeout=20):
        """Waits until Orca says the value whole, after or apart from the control's name."""
        self.wait_to_hear("the value %r of %r" % (value, name),
                          lambda utterance: has_phrase(utterance.replace(name, " "), value),
                          timeout)

    def wait_to_take_up(self, event_type, timeout=20):
        """Waits until Orca has begun to handle an event of the type since the mark."""
        # "PROCESS OBJECT EVENT object:..." (Orca 43), "START PRIORITY-4 OBJECT EVENT OBJECT:..."
        # (Orca 48).
        taken_up = re.compile(r"OBJECT EVENT %s\b" % re.escape(event_type), re.IGNORECASE)
        self.wait_for_line(taken_up.search, timeout, "Orca to take up %s" % event_type)

    def wait_to_have_handled(self, event_type, count, timeout=20):
        """Waits until Orca has handled count events of the type since the mark."""
        # "^^^^^ PROCESS OBJECT EVENT object:..." (Orca 43), "^^^^^ FINISHED PRIORITY-4 OBJECT
        # EVENT OBJECT:..." (Orca 48).
        handled = re.compile(r"\^ (PROCESS|FINISHED PRIORITY-\d+) OBJECT EVENT %s\b"
                             % re.escape(event_type), re.IGNORECASE)
        self.wait_for_lines(handled.search, count, timeout,
                            "Orca to handle %d events %s" % (count, event_type))

    def wait_to_have_taken_in_typing(self, insertions, timeout=20):
        """Waits until Orca has handled the typing's insertions and everything queued with them,
        as a pupil who hears the digits out before moving on. Orca 48 handles a change of focus
        ahead of text news that came before it: a move of the caret the typing sent, left in its
        queue behind a key that moved the focus, is handled once the pupil is back in the box,
        and Orca then takes the box for the focus already and does not say its name."""
        self.wait_to_have_handled("object:text-changed:insert", insertions, timeout)

        def queue_empty():
            self._check_running()
            with self._lock:
                lines = self._lines[self._from:]
            starts = [index for index, line in enumerate(lines) if QUEUE_SIZE.search(line)]
            # Orca 43 handles each event as it comes, and logs no queue.
            if not starts:
                return True
            last = starts[-1]
            return (QUEUE_SIZE.search(lines[last]).group(1) == "0"
                    and any(HANDLED.search(line) for line in lines[last + 1:]))
        wait_for(queue_empty, timeout, "Orca to have handled the typing's news")

    def wait_to_have_handled_key(self, key, timeout=20):
        """Waits until Orca has handled the key's press and release since the mark."""
        released = "^^^^^ PROCESS ATSPI_KEY_RELEASED_EVENT: '%s'" % key
        self.wait_for_line(lambda line: line.startswith(released), timeout,
                           "Orca to handle the key %s" % key)

    def leave_out(self, utterance):
        """heard() passes over this utterance from now on: a known fault of this Orca's own,
        so that the rest of a scenario is still held to what the pupil should hear."""
        self._left_out.add(utterance)

    def heard(self):
        """What Orca said since the mark, without its echo of the keys pressed."""
        return [text for text in self.spoken()
                if text.strip().lower() not in KEY_ECHOES and text.strip() not in self._left_out]

    def output(self):
        with open(self._output, encoding="utf-8", errors="replace") as file:
            return file.read()

    def lines(self):
        with self._lock:
            return list(self._lines)

    def close(self):
        # ORCA_TEST_LOG=FILE keeps each Orca's whole debug log, to see what it was told.
        if os.environ.get("ORCA_TEST_LOG"):
            with open(os.environ["ORCA_TEST_LOG"], "a", encoding="utf-8") as file:
                file.write("===== %s\n" % self._name + "\n".join(self.lines()) + "\n")
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)
        os.close(self._slave)
        os.close(self._master)


class OrcaTest(unittest.TestCase):
    """Each scenario has an Orca of its own, which sees no program close before its own. Orca 48
    keeps the objects it found dead by their Python hash, that is by address; a new object given
    a dead one's memory is taken for dead and its events dropped, so a program closed under a
    running Orca would leave later scenarios deaf now and then."""

    def start_orca(self):
        self.orca = Orca(os.environ["HOME"], self.id())
        self.addCleanup(self.orca.close)

    def open_window(self, errors_to=None):
        """Orca, then the program, its window brought to the front."""
        self.start_orca()
        program = Program(Session.program_path, errors_to=errors_to)
        self.addCleanup(program.close)
        self.bring_to_front(program)
        return program

    def bring_to_front(self, program):
        """The window brought to the front, as Orca announces it: the focus is in the
        assignment."""
        # A program that Orca did not see join the bus would go unheard.
        wait_for(lambda: application(program.pid), 20, "the program on the accessibility bus")
        self.orca.mark()
        program.focus_window()
        self.orca.wait_to_say("Задание")

    def key(self, program, *keys):
        """Presses keys; what Orca says after them is what the next waits look at."""
        self.orca.mark()
        program.key(*keys)

    def type_at_pupils_pace(self, program, text):
        """Types the text with a pupil's pauses between the keys."""
        for index, key in enumerate(text):
            if index:
                time.sleep(PUPIL_PACE[index % len(PUPIL_PACE)])
            program.key(key)

    def tab_through(self, program, key, *names):
        for name in names:
            self.key(program, key)
            self.orca.wait_to_say(name)

    def assertHeardFirst(self, name):
        """Orca says the control's name before anything else since the key: no value, no news
        of a selection ahead of it."""
        self.orca.wait_to_say(name)
        heard = self.orca.heard()
        self.assertTrue(heard and has_phrase(heard[0], name),
                        "Orca said %s before %r" % (heard, name))

    def heard_after(self, name, value):
        """Orca has said the value with or after the control's name, since the mark."""
        heard = self.orca.heard()
        for index, text in enumerate(heard):
            if has_phrase(text, name):
                rest = [text.replace(name, " ")] + heard[index + 1:]
                return any(has_phrase(later, value) for later in rest)
        return False

    def assertHeardPlace(self, position, total):
        """Orca says an item's place in its list, its position and the number of items, in one
        utterance ("3 of 6" in English)."""
        place = re.compile(r"(?<![\w.])%d\D+%d(?![\w]|[.,]\w)" % (position, total))
        self.orca.wait_to_hear("the place %d of %d" % (position, total),
                               lambda utterance: place.search(utterance) is not None)

    def assertHeardOnce(self, box, value):
        """Heard once on focus: its name first, its role, its value once."""
        self.assertHeardFirst(box)
        self.orca.wait_to_say_value(box, value)
        values = [text for text in self.orca.heard() if has_phrase(text.replace(box, " "), value)]
        self.assertEqual(len(values), 1, "the value was heard as %s" % self.orca.heard())

    def test_each_box_is_heard_once_and_no_selection_news(self):
        # Qt selects a box's text as the focus arrives and clears it as the focus leaves.
        program = self.open_window()
        self.tab_through(program, "Tab", "Основа 1")
        self.key(program, "Tab")
        self.assertHeardOnce("Степенен показател 1", "1")
        # Typing over the selected value: the digit's echo, then the next control's name with
        # nothing of the selection between them.
        self.key(program, "2")
        # The pupil's next key comes once Orca has taken the typing in. Orca 48 handles a text
        # change only after any change of focus that reaches it first, and then no longer knows
        # the removal for typing's: a Tab pressed faster than that would give "Selection
        # deleted" on the way back.
        self.orca.wait_to_take_up("object:text-changed:delete")
        program.key("Tab")
        self.assertHeardFirst("Основа 2")
        # The value the screen reader is given is the one typed.
        self.key(program, "shift+Tab")
        self.assertHeardOnce("Степенен показател 1", "2")
        self.key(program, "Tab")
        self.assertHeardFirst("Основа 2")
        self.key(program, "Tab")
        self.assertHeardOnce("Степенен показател 2", "1")
        self.key(program, "shift+Tab")
        self.assertHeardFirst("Основа 2")

    def test_a_screen_reader_started_later_hears_the_window(self):
        # A screen reader switched on at a desktop where the program is already open, and where no
        # one has needed the accessibility bus yet.
        self.assertFalse(bus_is_running(), "the accessibility bus was running already")
        program = Program(Session.program_path)
        self.addCleanup(program.close)
        self.start_orca()
        self.bring_to_front(program)

    def test_a_screen_reader_started_later_on_a_desktop_whose_bus_runs_hears_the_window(self):
        # As on GNOME: the session starts the accessibility bus at login and names it on the
        # display, accessibility is off, and the screen reader switches it on as it starts.
        named = BusNamedOnDisplay()
        self.addCleanup(named.close)
        a11y_status(False)
        program = Program(Session.program_path)
        self.addCleanup(program.close)
        self.start_orca()
        self.bring_to_front(program)

    def test_entering_a_list_names_its_chosen_base_and_its_six_items(self):
        program = self.open_window()
        self.tab_through(program, "Tab", "Основа 1")
        for name, back in (("Основа 1", None), ("Основа 2", "Степенен показател 1")):
            if back:
                self.tab_through(program, "Tab", back, name)
            self.orca.wait_to_say_value(name, "2")
            counts = [text for text in self.orca.heard() if has_phrase(text, str(len(BASES)))]
            self.assertTrue(counts, "no count of %d items in %s" % (len(BASES),
                                                                  self.orca.heard()))
            # Where am I, on the chosen base and on the last, which the list shows only when
            # scrolled to it.
            self.key(program, WHERE_AM_I)
            self.assertHeardPlace(1, len(BASES))
            for key, base in (("Down", "4"), ("Down", "8")):
                self.key(program, key)
                self.orca.wait_to_say(base)
            self.key(program, WHERE_AM_I)
            self.assertHeardPlace(3, len(BASES))
            self.key(program, "End")
            self.orca.wait_to_say("64")
            self.key(program, WHERE_AM_I)
            self.assertHeardPlace(len(BASES), len(BASES))

    # Orca 48 says "Text unselected" once typing has replaced a selected text, whatever the
    # toolkit sends. It notes a box's selection as the focus arrives (default.py,
    # _save_focused_object_info) and compares the next selection change or caret move with it
    # (on_text_selection_changed, on_caret_moved, through handleTextSelectionChange in
    # script_utilities.py); while the last key was a printable one it takes every text event
    # for typing, and none of its handlers for typing notes the selection anew without speaking.
    # A GTK 3 entry, which sends the removal, the selection change and the caret's moves, is
    # heard as "1", "Text unselected", "2" too. The test keeps what the pupil should hear and
    # is expected to fail there; once an Orca hears only the digits, it fails as an unexpected
    # success.
    def test_typing_over_a_selected_value_speaks_only_the_digits(self):
        self.type_over_selected_values()

    if orca_release() >= 48:
        test_typing_over_a_selected_value_speaks_only_the_digits = unittest.expectedFailure(
            test_typing_over_a_selected_value_speaks_only_the_digits)

        # The same keys with Orca 48's own words passed over and everything else held to what
        # the pupil should hear, so that the expected failure above hides no other fault.
        def test_typing_over_a_selected_value_says_nothing_but_orca_48s_own_words(self):
            self.type_over_selected_values(left_out=ORCA_48_TEXT_UNSELECTED)

    def type_over_selected_values(self, left_out=()):
        program = self.open_window()
        for utterance in left_out:
            self.orca.leave_out(utterance)
        self.tab_through(program, "Tab", "Основа 1")
        # Over the value the focus selected, then over one selected again with Ctrl+A.
        for value, select_all in (("12", False), ("54321", True)):
            self.tab_through(program, "Tab", "Степенен показател 1")
            if select_all:
                self.key(program, "ctrl+a")
                self.orca.wait_to_take_up("object:text-selection-changed")
            self.orca.mark()
            self.type_at_pupils_pace(program, value)
            self.orca.wait_to_have_taken_in_typing(len(value))
            program.key("Tab")
            self.assertHeardFirst("Основа 2")
            # The pupil hears the list out, its chosen base last, before going back: Orca 43
            # says the name, the role and the base as utterances of their own, and a key
            # pressed between them would hear the rest ahead of the box's name.
            wait_for(lambda: self.heard_after("Основа 2", "2"), 20,
                     "Orca to say the list's chosen base after its name")
            self.key(program, "shift+Tab")
            self.assertHeardOnce("Степенен показател 1", value)
            self.tab_through(program, "shift+Tab", "Основа 1")

    def test_values_are_spoken_whole(self):
        program = self.open_window()
        self.tab_through(program, "Tab", "Основа 1")
        for value in ("2", "18"):
            self.tab_through(program, "Tab", "Степенен показател 1")
            # Over the whole value, heard out before the pupil moves on.
            self.orca.mark()
            program.key("ctrl+a")
            self.type_at_pupils_pace(program, value)
            self.orca.wait_to_have_taken_in_typing(len(value))
            self.tab_through(program, "shift+Tab", "Основа 1")
            self.tab_through(program, "Tab", "Степенен показател 1")
            self.orca.wait_to_say_value("Степенен показател 1", value)
            self.tab_through(program, "shift+Tab", "Основа 1")

    def test_the_result_is_announced(self):
        # 2 to the power 18, times 2 to the power 1.
        program = self.open_window()
        self.tab_through(program, "Tab", "Основа 1", "Степенен показател 1")
        program.key("ctrl+a", "1", "8")
        self.tab_through(program, "Tab", "Основа 2", "Степенен показател 2", "Основа на резултата",
                         "Изчисли")
        self.key(program, "space")
        # The whole equation, from the numbers the calculation used.
        self.orca.wait_to_say("2 на степен 18, по 2 на степен 1, е равно на 2 на степен 19")

    def test_the_clearing_is_announced(self):
        program = self.open_window()
        self.tab_through(program, "shift+Tab", "Степенен показател на резултата", "Изчисти")
        self.key(program, "space")
        self.orca.wait_to_say("Въведените данни и резултатите са изтрити")

    def test_the_overflow_report_is_spoken_whole_each_time_and_the_window_goes_on(self):
        program = self.open_window(
            errors_to=os.path.join(os.environ["HOME"], "overflow-errors.txt"))
        self.tab_through(program, "Tab", "Основа 1", "Степенен показател 1")
        program.key("ctrl+a", *"99999")
        self.tab_through(program, "Tab", "Основа 2", "Степенен показател 2", "Основа на резултата",
                         "Изчисли")
        # Each overflow is reported, every one as the first, whichever key presses the button,
        # also after the pupil has thought a while, and Orca has forgotten what it last read.
        for number, key in enumerate(REPORT_KEYS):
            if number:
                time.sleep(REPORT_PAUSE)
            self.key(program, key)
            # The report's text is one utterance over several log lines; its first line will do.
            try:
                self.orca.wait_for_line(lambda line: REPORT_TEXT in line, 10,
                                        "Orca to speak the overflow report")
            except Failure as failure:
                raise Failure("report %d, opened with %s: %s; it said %s"
                              % (number + 1, key, failure, self.orca.spoken())) from None
            # The pupil listens to the report before dismissing it. Orca 48 at times handles a
            # key only once the window it opened or closed has changed, and then takes the focus
            # it finds for known and does not say it: a Return that dismissed the report before
            # Orca had handled the one that opened it left "Изчисли" unheard.
            self.orca.wait_to_have_handled_key(key)
            if number == 0:
                # Where am I on the report's button: its name, and no letter of a key's name
                # taken for the button's mnemonic.
                self.orca.wait_to_say("Добре")
                self.key(program, WHERE_AM_I)
                self.orca.wait_to_say("Добре")
                pump(1)
                letters = [text for text in self.orca.heard()
                           if re.search(r"(?<![\w'])\w\W*$", text)]
                self.assertEqual(letters, [], "where am I ends with a lone letter")
            self.key(program, "Return")
            self.orca.wait_to_say("Изчисли")
        # The screen reader's questions after a report is gone, and the toolkit's answers to
        # them, leave a pupil's terminal quiet.
        pump(3)
        noise = [line for line in program.errors().splitlines()
                 if any(kind in line for kind in BRIDGE_NOISE)]
        self.assertEqual(noise[:5], [], "%d lines of the bridge's warnings" % len(noise))


def load_tests(loader, tests, pattern):
    """The scenario on the program that was there before Orca comes first, while the session's
    accessibility bus has not started yet."""
    names = loader.getTestCaseNames(OrcaTest)
    first = "test_a_screen_reader_started_later_hears_the_window"
    return unittest.TestSuite(OrcaTest(name) for name in [first] + [n for n in names if n != first])


if __name__ == "__main__":
    sys.exit(main())
