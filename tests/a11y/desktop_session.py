# SPDX-License-Identifier: GPL-3.0-or-later
"""A private X display and the program under test, for the accessibility tests.

Runs inside a private D-Bus session (run.sh starts it). Every wait is bounded: it ends as soon
as what it waits for has happened, or fails the test after its timeout.
"""

import csv
import os
import subprocess
import sys
import time
import unittest

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

LAYOUT_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                           "window_layout.tsv")


class LayoutRow:
    """One row of tests/data/window_layout.tsv: the window, or one of its controls."""

    def __init__(self, fields):
        (self.control, self.kind, left, top, width, height, tab, colour, shown,
         self.name) = fields
        # Twips, 15 to a pixel.
        self.pixels = tuple(int(value) // 15 for value in (left, top, width, height))
        self.tab = None if tab == "-" else int(tab)
        self.colour = None if colour == "-" else int(colour, 16)
        self.shown = shown == "yes"


def window_layout():
    """The window's layout as the tests expect it: the window's row first, then each control."""
    with open(LAYOUT_FILE, encoding="utf-8", newline="") as file:
        rows = [fields for fields in csv.reader(file, delimiter="\t", quoting=csv.QUOTE_NONE)
                if fields and not fields[0].startswith("#")]
    return [LayoutRow(fields) for fields in rows]


WINDOW = window_layout()[0]
CAPTION_END = WINDOW.name


class Failure(AssertionError):
    """A check that failed; an AssertionError, so that unittest counts it as a failure."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def pump(seconds=0.0):
    """Delivers pending accessibility events, for at most the given time."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= deadline:
            return
        time.sleep(0.01)


def wait_for(condition, timeout, what):
    """Polls condition (delivering events meanwhile) until it gives something true."""
    deadline = time.monotonic() + timeout
    while True:
        pump()
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure("timed out after %g s waiting for %s" % (timeout, what))
        time.sleep(0.02)


class Display:
    def __init__(self):
        read_end, write_end = os.pipe()
        # -noreset: the server would reset as the last client leaves, and refuse the next
        # test's program if it connected meanwhile.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", "-noreset"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        check(number, "Xvfb did not start")
        os.environ["DISPLAY"] = ":" + number

    def close(self):
        self.process.terminate()
        self.process.wait(10)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, text=True,
                          timeout=20).stdout


class Program:
    """The program in its own process, started the way a desktop starts it."""

    def __init__(self, path, extra_environment=None, errors_to=None):
        """errors_to: a file to take the program's standard error, which errors() reads."""
        environment = dict(os.environ)
        # Whatever the program needs to reach the accessibility bus it must do itself.
        for name in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY", "QT_QPA_PLATFORM",
                     "AT_SPI_BUS_ADDRESS"):
            environment.pop(name, None)
        environment.update(extra_environment or {})
        self._errors_to = errors_to
        errors = open(errors_to, "wb") if errors_to else None
        try:
            self.process = subprocess.Popen([path], env=environment, stderr=errors)
        finally:
            if errors:
                errors.close()
        self.window = wait_for(self._mapped_window, 20, "the program's window to be mapped")

    def _mapped_window(self):
        check(self.process.poll() is None, "the program exited with %s" % self.process.returncode)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                str(self.process.pid)], capture_output=True, text=True)
        windows = found.stdout.split()
        return windows[-1] if windows else None

    @property
    def pid(self):
        return self.process.pid

    def errors(self):
        """What the program has written on standard error so far."""
        with open(self._errors_to, encoding="utf-8", errors="replace") as file:
            return file.read()

    def focus_window(self):
        xdotool("windowfocus", "--sync", self.window)

    def move_window(self, x, y):
        xdotool("windowmove", "--sync", self.window, str(x), str(y))

    def key(self, *keys):
        xdotool("key", "--clearmodifiers", *keys)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(10)


def a11y_status(enabled):
    """Switches the desktop's accessibility on or off, as a screen reader does when it starts."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                         GLib.Variant("b", enabled))),
                  None, Gio.DBusCallFlags.NONE, 10000, None)


def bus_address():
    """The accessibility bus's address, asked of its launcher, which starts the bus if need be."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                          GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 10000, None)
    return reply.unpack()[0]


class BusNamedOnDisplay:
    """The accessibility bus named on the X display's root window (its AT_SPI_BUS property), as
    the session's bus launcher names it when the session starts it with the display: GNOME's
    session does at login. A program reads the name as it starts. Here the bus was started by the
    test's own calls, whose launcher knows no display, so the test names it itself."""

    def __init__(self):
        subprocess.run(["xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS",
                        bus_address()], check=True, timeout=20)

    def close(self):
        subprocess.run(["xprop", "-root", "-remove", "AT_SPI_BUS"], check=True, timeout=20)


def bus_is_running():
    """Whether the session's accessibility bus has been started."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", ("org.a11y.Bus",)),
                          GLib.VariantType("(b)"), Gio.DBusCallFlags.NONE, 10000, None)
    return reply.unpack()[0]


def application(pid):
    """The program's accessible application, once it is on the bus; None before."""
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        try:
            if app is not None and app.get_process_id() == pid:
                # States and texts change under the test: read them fresh every time.
                app.set_cache_mask(Atspi.Cache.NONE)
                return app
        except GLib.Error:
            continue
    return None


def descendants(accessible):
    yield accessible
    for index in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(index)
        if child is not None:
            yield from descendants(child)


def states(accessible):
    state_set = accessible.get_state_set()
    return {Atspi.StateType(value).value_nick for value in range(Atspi.StateType.LAST_DEFINED)
            if state_set.contains(value)}


def text_of(accessible):
    return Atspi.Text.get_text(accessible, 0, Atspi.Text.get_character_count(accessible))


def describe(accessible):
    try:
        return "%s %r" % (accessible.get_role_name(), accessible.get_name())
    except GLib.Error as error:
        return "<gone: %s>" % error.message


class Events:
    """Records the accessibility events of the given types, as a screen reader receives them."""

    def __init__(self, *types):
        self.seen = []
        self._listener = Atspi.EventListener.new(self._record)
        for event_type in types:
            self._listener.register(event_type)

    def _record(self, event):
        any_data = event.any_data
        self.seen.append((event.type, event.source, event.detail1, any_data))

    def clear(self):
        pump()
        self.seen.clear()

    def wait(self, predicate, timeout, what):
        def found():
            for event in self.seen:
                if predicate(*event):
                    return event
            return None
        return wait_for(found, timeout, what)


class Session:
    """The display and the program under test, shared by a whole test module."""
    display = None
    program_path = None


def main():
    """Runs the calling module's tests on the program named on the command line."""
    Session.program_path = sys.argv.pop(1)
    Session.display = Display()
    try:
        result = unittest.main(module="__main__", exit=False, verbosity=2).result
    finally:
        Session.display.close()
    return 0 if result.wasSuccessful() else 1
