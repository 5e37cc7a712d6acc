"""The exercise done with the Orca screen reader, reading what Orca says from its debug log.

Started by run.sh inside a private D-Bus session. The program starts first, with no
accessibility running; Orca then starts the accessibility bus itself, as a pupil's desktop does
when the reader is switched on. Orca runs with speech enabled but no speech synthesiser, so it
logs every utterance ("SPEECH OUTPUT: '...'") and says nothing aloud.
"""

import os
import re
import subprocess
import sys
import threading
import tty

from desktop_session import Failure, Program, check, main, wait_for

# Speech stays on, so that messages are logged too, but no synthesiser can be found.
CUSTOMIZATIONS = """
import orca.settings
orca.settings.speechFactoryModules = []
orca.settings.speechServerFactory = "no-speech-server"
orca.settings.enableSpeech = True
"""


# "12:00:00.000000 - SPEECH OUTPUT: 'Изчисли push button.'{'established': False}"
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(\{|$)")


class Orca:
    def __init__(self, folder):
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
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.process = subprocess.Popen(
            ["orca", "--user-prefs", preferences, "--debug-file", os.ttyname(self._slave)],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.mark()
        self.wait_for_line(lambda line: "Startup complete" in line, 60, "Orca to start")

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

    def wait_for_line(self, predicate, timeout, what):
        def found():
            check(self.process.poll() is None, "Orca exited with %s" % self.process.returncode)
            with self._lock:
                for line in self._lines[self._from:]:
                    if predicate(line):
                        return line
            return None
        return wait_for(found, timeout, what)

    def spoken(self):
        with self._lock:
            lines = self._lines[self._from:]
        return [match.group(1) for match in map(SPEECH.search, lines) if match]

    def wait_to_say(self, text, timeout=20):
        """Waits until Orca says exactly text (an utterance ending in it, a final '.' aside)."""
        def said(line):
            match = SPEECH.search(line)
            return match and match.group(1).rstrip(" .") == text.rstrip(" .")
        try:
            self.wait_for_line(said, timeout, "Orca to say %r" % text)
        except Failure as failure:
            raise Failure("%s; it said %s" % (failure, self.spoken())) from None

    def lines(self):
        with self._lock:
            return list(self._lines)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)
        os.close(self._slave)
        os.close(self._master)


def test(path):
    program = Program(path)
    orca = None
    try:
        orca = Orca(os.environ["HOME"])
        orca.mark()
        program.focus_window()
        orca.wait_to_say("Задание read only text")

        # Entering a list names its chosen base.
        orca.mark()
        program.key("Tab")
        orca.wait_to_say("Основа 1")
        orca.wait_to_say("2")

        # A one-character value is spoken whole, and so is a longer one.
        for value in ("2", "18"):
            orca.mark()
            program.key("Tab")
            orca.wait_to_say("Степенен показател 1 text")
            program.key("ctrl+a", *value)
            orca.mark()
            program.key("shift+Tab")
            orca.wait_to_say("Основа 1")
            orca.mark()
            program.key("Tab")
            orca.wait_to_say("Степенен показател 1 text")
            orca.wait_to_say(value + " selected")
            program.key("shift+Tab")
            orca.wait_to_say("Основа 1")

        # On to "Изчисли": 2 to the power 18, times 2 to the power 1.
        for name in ("Степенен показател 1 text", "Основа 2", "Степенен показател 2 text",
                     "Основа на резултата read only text", "Изчисли push button"):
            orca.mark()
            program.key("Tab")
            orca.wait_to_say(name)
        orca.mark()
        program.key("space")
        orca.wait_to_say("2 на степен 19")

        orca.mark()
        program.key("Tab")
        orca.wait_to_say("Изчисти push button")
        orca.mark()
        program.key("space")
        orca.wait_to_say("Въведените данни и резултатите са изтрити")

        # An overflow: the report is spoken, and once it is dismissed the window goes on.
        for name in ("Изчисли push button", "Основа на резултата read only text",
                     "Степенен показател 2 text"):
            orca.mark()
            program.key("shift+Tab")
            orca.wait_to_say(name)
        program.key(*"99999")
        for name in ("Основа на резултата read only text", "Изчисли push button"):
            orca.mark()
            program.key("Tab")
            orca.wait_to_say(name)
        orca.mark()
        program.key("space")
        # The report's text is one utterance over several log lines; its first line will do.
        orca.wait_for_line(
            lambda line: "SPEECH OUTPUT: 'Грешка по време на изпълнение '6':" in line, 20,
            "Orca to speak the overflow report")
        orca.mark()
        program.key("Return")
        orca.wait_to_say("Изчисли push button")
    finally:
        if orca:
            orca.close()
        program.close()
    print("PASS: Orca speaks the window, the chosen bases, whole values, both announcements and the\n      overflow report")
    print("1 passed, 0 failed")


if __name__ == "__main__":
    sys.exit(main(test))
