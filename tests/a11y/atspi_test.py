# SPDX-License-Identifier: GPL-3.0-or-later
"""The program as a screen reader sees it, through the accessibility bus (AT-SPI).

Started by run.sh inside a private D-Bus session. Each test is one scenario on a program of its
own: it walks the program's accessible tree and drives it with the keyboard, finding controls
by their accessible names, and checks roles (as Atspi.Role values, never by their names, which
differ between at-spi2-core releases), states, values and extents against
tests/data/window_layout.tsv, where the focus is, and what a screen reader is told.
"""

import os
import sys
import unittest

from gi.repository import GLib

from desktop_session import (CAPTION_END, WINDOW, Atspi, BusNamedOnDisplay, Events, Failure,
                             Program, Session, a11y_status, application, bus_is_running, describe,
                             descendants, main, pump, states, text_of, wait_for, window_layout)

ROLES = {"window": Atspi.Role.FRAME, "label": Atspi.Role.LABEL, "list": Atspi.Role.LIST,
         "text": Atspi.Role.TEXT, "button": Atspi.Role.PUSH_BUTTON}
# What the window shows: (role, name, (x, y, width, height) in the window's client area).
CONTROLS = [(ROLES[row.kind], row.name, row.pixels) for row in window_layout()[1:] if row.shown]
HIDDEN = [row.name for row in window_layout() if not row.shown]
BASES = ["2", "4", "8", "16", "32", "64"]
APHORISM_START = "Неприятното в това"
WINDOW_AT = (120, 70)
READ_ONLY_BOXES = ("Основа на резултата", "Степенен показател на резултата", "Задание")
COMPUTE, CLEAR = "Изчисли", "Изчисти"
# The program's own messages about what it does for screen readers, as Qt writes them.
PROGRAM_CATEGORY = "power-product.accessibility: "


def as_tuple(rect):
    return (rect.x, rect.y, rect.width, rect.height)


def children(accessible):
    return [accessible.get_child_at_index(i) for i in range(accessible.get_child_count())]


def frame_of(app):
    frames = children(app)
    if len(frames) != 1:
        raise Failure("the application has %d top-level objects" % len(frames))
    return frames[0]


def is_(accessible, role, name):
    return accessible.get_role() == role and accessible.get_name() == name


def find(frame, name, role):
    """The one control of the window with that accessible name and role."""
    found = [child for child in children(frame) if is_(child, role, name)]
    if len(found) != 1:
        raise Failure("%d objects %s %r in the window" % (len(found), role.value_nick, name))
    return found[0]


def focused_objects(app):
    return [accessible for accessible in descendants(app) if "focused" in states(accessible)]


class SwitchQuestions:
    """Watches the session bus for questions about the desktop's accessibility switch that ask
    for one property of org.a11y.Status and wait for the answer, as Qt's bridge asks them; gives
    how many came from a process."""

    def __init__(self):
        from gi.repository import Gio
        address = Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None)
        self.monitor = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.senders = []
        self.monitor.add_filter(self._seen)
        self.monitor.call_sync(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Monitoring",
            "BecomeMonitor",
            GLib.Variant("(asu)", (["type='method_call',member='Get',path='/org/a11y/bus'"], 0)),
            None, Gio.DBusCallFlags.NONE, 10000, None)

    def _seen(self, connection, message, incoming):
        if message.get_member() != "Get":
            return message
        body = message.get_body()
        if body is not None and body.unpack()[0] == "org.a11y.Status":
            self.senders.append(message.get_sender())
        return None

    def close(self):
        self.monitor.close_sync(None)

    def asked_by(self, pid):
        from gi.repository import Gio
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def pid_of(sender):
            return bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                 "org.freedesktop.DBus", "GetConnectionUnixProcessID",
                                 GLib.Variant("(s)", (sender,)), GLib.VariantType("(u)"),
                                 0, 10000, None).unpack()[0]
        pids = {sender: pid_of(sender) for sender in set(self.senders)}
        return sum(1 for sender in self.senders if pids[sender] == pid)


class Keyboard:
    """Presses keys in the program and follows the focus as a screen reader's focus events tell
    it."""

    def __init__(self, program):
        self.program = program
        self.focus = Events("object:state-changed:focused")

    def press(self, key, moves_focus=True):
        self.focus.clear()
        self.program.key(key)
        if not moves_focus:
            return None
        event = self.focus.wait(lambda kind, source, detail, data: detail == 1, 10,
                                "the focus to move after %s" % key)
        return event[1]

    def tab_to(self, role, name):
        """Presses Tab until the focus is on the wanted object, a full round at most."""
        for _ in range(len(CONTROLS)):
            if is_(self.press("Tab"), role, name):
                return
        raise Failure("Tab never reached %s %r" % (role.value_nick, name))

    def moved(self):
        """What the focus moved to since the last key."""
        return [describe(source) for kind, source, detail, data in self.focus.seen if detail]


class ProgramTest(unittest.TestCase):
    """Each test on a program of its own, started once accessibility is on."""

    def setUp(self):
        a11y_status(True)
        self.program = Program(Session.program_path)
        self.addCleanup(self.program.close)
        self.app = wait_for(lambda: application(self.program.pid), 20, "the program on the bus")
        self.frame = frame_of(self.app)

    def control(self, name, role):
        return find(self.frame, name, role)

    def box(self, name):
        return find(self.frame, name, Atspi.Role.TEXT)

    def chosen_bases(self, name):
        """The names of the list's chosen items."""
        listbox = self.control(name, Atspi.Role.LIST)
        return [child.get_name() for child in children(listbox) if "selected" in states(child)]

    def assertOnlyFocused(self, role, name):
        focused = focused_objects(self.app)
        self.assertTrue(len(focused) == 1 and is_(focused[0], role, name),
                        "the focused objects are %s, not only %s %r"
                        % ([describe(f) for f in focused], role.value_nick, name))

    def press_button(self, name):
        """Presses a button through its action, as a switch or voice control does, and returns
        once the press has run its course."""
        button = self.control(name, Atspi.Role.PUSH_BUTTON)
        Atspi.Action.do_action(button, 0)
        self.wait_for_release(button)

    @staticmethod
    def wait_for_release(button):
        """A press through the action holds the button down and clicks as it lets it go, a
        tenth of a second later."""
        wait_for(lambda: "pressed" not in states(button), 10,
                 "%s to be let go" % describe(button))


class JoiningLate(unittest.TestCase):
    """A screen reader that comes up after the program, both ways a desktop brings it up. First
    of all tests: the first needs a session whose accessibility bus has not started yet. The
    program finds Qt's own parts by their names for this, and says on standard error when it
    cannot."""

    def start_program(self, name):
        program = Program(Session.program_path,
                          errors_to=os.path.join(os.environ["HOME"], name + "-errors.txt"))
        self.addCleanup(program.close)
        return program

    def assertFoundQtsParts(self, program, on_the_bus=True):
        """No warning of the program's own so far. On the bus, checked once the program has
        answered a question asked now, which it does only after what it had queued before, its
        look-ups of Qt's parts among them; off it, after whatever wait came before."""
        if on_the_bus:
            wait_for(lambda: application(program.pid), 20, "the program on the bus").get_name()
        warnings = [line for line in program.errors().splitlines()
                    if line.startswith(PROGRAM_CATEGORY)]
        self.assertEqual(warnings, [], "the program's warnings")

    def test_bus_started_after_the_program(self):
        self.assertFalse(bus_is_running(), "the accessibility bus was running already")
        program = self.start_program("bus-later")
        Atspi.get_desktop(0)
        a11y_status(True)
        wait_for(lambda: application(program.pid), 20,
                 "the program to join the accessibility bus started after it")
        self.assertFoundQtsParts(program)

    def test_accessibility_switched_on_after_the_program(self):
        # The bus runs already, as a desktop session starts it at login: named on the display
        # too where the session started its launcher with the display (GNOME's), or only on the
        # session bus.
        for named_on_display in (False, True):
            with self.subTest(named_on_display=named_on_display):
                a11y_status(False)
                if named_on_display:
                    named = BusNamedOnDisplay()
                    self.addCleanup(named.close)
                program = self.start_program("switched-later-%s" % named_on_display)
                a11y_status(True)
                wait_for(lambda: application(program.pid), 20,
                         "the program to join once accessibility was switched on after it started")
                # What the program's watch made of the switches, the one off before it started
                # among them.
                self.assertFoundQtsParts(program)
                program.close()

    def test_the_switch_off_costs_no_waiting(self):
        """With the bus running and accessibility off, as on most desktops, the program asks
        the switch once as it starts, one question for each of its two properties (Qt's own
        check); the watch for a later screen reader reads it without waiting, and has Qt
        look again only once it is on."""
        a11y_status(False)
        questions = SwitchQuestions()
        self.addCleanup(questions.close)
        program = self.start_program("switched-off")
        # Off the bus the program answers nothing that would show it has looked: the start-up's
        # questions are given the time a start takes.
        pump(2)
        self.assertLessEqual(questions.asked_by(program.pid), 2,
                             "questions about the switch that waited for their answer")
        self.assertFoundQtsParts(program, on_the_bus=False)


class Tree(ProgramTest):
    """What the window offers a screen reader before anything is pressed."""

    def test_window_is_a_frame_named_by_its_caption(self):
        self.assertEqual(self.frame.get_role(), Atspi.Role.FRAME,
                         "the window's role is %s" % self.frame.get_role_name())
        self.assertTrue(self.frame.get_name().endswith(" " + CAPTION_END),
                        "the window is named %r" % self.frame.get_name())

    def test_extents_follow_the_layout(self):
        self.program.move_window(*WINDOW_AT)

        def at_place():
            extents = self.frame.get_extents(Atspi.CoordType.SCREEN)
            return (extents.x, extents.y) == WINDOW_AT
        wait_for(at_place, 10, "the window to be at %s on the screen" % (WINDOW_AT,))
        in_window = self.frame.get_extents(Atspi.CoordType.WINDOW)
        self.assertEqual(as_tuple(in_window), WINDOW.pixels,
                         "the window's own window-relative extents")
        for role, name, place in CONTROLS:
            alike = [c for c in children(self.frame) if is_(c, role, name)]
            places = [as_tuple(c.get_extents(Atspi.CoordType.WINDOW)) for c in alike]
            self.assertIn(place, places, "%s %r in the window" % (role.value_nick, name))
            screen = alike[places.index(place)].get_extents(Atspi.CoordType.SCREEN)
            self.assertEqual((screen.x, screen.y), (WINDOW_AT[0] + place[0],
                                                    WINDOW_AT[1] + place[1]),
                             "%s %r on the screen" % (role.value_nick, name))

    def test_controls_roles_names_states(self):
        seen = sorted((int(c.get_role()), c.get_name()) for c in children(self.frame))
        self.assertEqual(seen, sorted((int(role), name) for role, name, _ in CONTROLS),
                         "the window's children (role values, names)")
        for accessible in children(self.frame):
            self.assertLessEqual({"showing", "visible", "enabled"}, states(accessible),
                                 describe(accessible))

    def test_controls_come_in_reading_order(self):
        # Reading by object (a screen reader's flat review) follows the children's order, which
        # is the window's from top to bottom and each line from the left, not the tab order.
        self.assertEqual([c.get_name() for c in children(self.frame)],
                         [name for _, name, _ in CONTROLS], "the window's children in order")

    def test_lists_offer_the_bases_with_2_chosen(self):
        for name in ("Основа 1", "Основа 2"):
            items = [(c.get_role(), c.get_name(), "selected" in states(c))
                     for c in children(self.control(name, Atspi.Role.LIST))]
            self.assertEqual(items, [(Atspi.Role.LIST_ITEM, base, base == "2") for base in BASES],
                             "the items of %s" % name)

    def test_lists_tell_their_item_count_and_each_items_place(self):
        # As object attributes, which a screen reader takes before counting the items it sees.
        total = str(len(BASES))
        for name in ("Основа 1", "Основа 2"):
            listed = self.control(name, Atspi.Role.LIST)
            self.assertEqual(listed.get_attributes().get("setsize"), total, name)
            places = [(c.get_attributes().get("posinset"), c.get_attributes().get("setsize"))
                      for c in children(listed)]
            self.assertEqual(places, [(str(n), total) for n in range(1, len(BASES) + 1)],
                             "the items' places in %s" % name)

    def test_boxes_hold_the_opening_values(self):
        for name in ("Степенен показател 1", "Степенен показател 2"):
            box = self.box(name)
            self.assertEqual(text_of(box), "1", name)
            self.assertIn("editable", states(box), name)
            self.assertNotIn("read-only", states(box), name)
        for name in ("Основа на резултата", "Степенен показател на резултата"):
            self.assertEqual(text_of(self.box(name)), "", name)
        assignment = self.box("Задание")
        self.assertTrue(text_of(assignment).startswith(
            "Основа и степенен показател\nДа се състави проект"), text_of(assignment)[:60])
        self.assertIn("multi-line", states(assignment))

    def test_never_shown_box_is_not_exposed(self):
        for accessible in descendants(self.app):
            self.assertNotIn(accessible.get_name(), HIDDEN, "the hidden box is in the tree")
            if "Text" in accessible.get_interfaces():
                self.assertNotIn(APHORISM_START, text_of(accessible),
                                 "the hidden box's text is in %s" % describe(accessible))

    def test_read_only_boxes_do_not_claim_to_be_editable(self):
        for name in READ_ONLY_BOXES:
            box = self.box(name)
            self.assertIn("read-only", states(box), name)
            self.assertNotIn("editable", states(box), name)
            self.assertNotIn("EditableText", box.get_interfaces(), name)


class Editing(ProgramTest):
    """What a screen reader's own edits do."""

    def assertEditsRefused(self):
        for name in READ_ONLY_BOXES:
            box = self.box(name)
            before = text_of(box)
            # The calls reach the program even where the interface is not offered, and it
            # answers.
            for edit in (lambda: Atspi.EditableText.set_text_contents(box, "99"),
                         lambda: Atspi.EditableText.insert_text(box, 0, "7", 1),
                         lambda: Atspi.EditableText.delete_text(box, 0, 1)):
                edit()
                pump()
                self.assertEqual(text_of(box), before, "%s was changed through AT-SPI" % name)

    def test_read_only_boxes_refuse_edits(self):
        self.assertEditsRefused()

    def test_read_only_boxes_refuse_edits_with_a_result_shown(self):
        self.press_button(COMPUTE)
        wait_for(lambda: text_of(self.box("Степенен показател на резултата")) == "2", 10,
                 "the result 2^2")
        self.assertEditsRefused()

    def test_a_value_is_one_attribute_run(self):
        box = self.box("Степенен показател 1")
        for value in ("2", "18"):
            Atspi.EditableText.set_text_contents(box, value)
            wait_for(lambda: text_of(box) == value, 5, "the exponent box to hold %r" % value)
            for offset in range(len(value)):
                _, start, end = Atspi.Text.get_attribute_run(box, offset, False)
                self.assertEqual((start, end), (0, len(value)),
                                 "the attribute run at %d of %r" % (offset, value))
        assignment = self.box("Задание")
        count = Atspi.Text.get_character_count(assignment)
        _, start, end = Atspi.Text.get_attribute_run(assignment, 5, False)
        self.assertTrue(start <= 5 < end and end - start > 1,
                        "the assignment's attribute run at 5 is %d..%d of %d"
                        % (start, end, count))


class KeyboardTest(ProgramTest):
    """Each test with the window active and the keyboard followed."""

    def setUp(self):
        super().setUp()
        self.keyboard = Keyboard(self.program)
        self.keyboard.focus.clear()
        self.program.focus_window()
        self.keyboard.focus.wait(lambda kind, source, detail, data: detail == 1, 10,
                                 "the focus to arrive when the window is activated")


class Focus(KeyboardTest):
    """Where the focus is, and what a screen reader is told, as a pupil works with the keyboard."""

    def test_one_focused_object_when_the_window_opens(self):
        self.assertOnlyFocused(Atspi.Role.TEXT, "Задание")

    def test_focus_entering_a_list_goes_to_its_chosen_base(self):
        entered = self.keyboard.press("Tab")
        self.assertTrue(is_(entered, Atspi.Role.LIST_ITEM, "2")
                        and is_(entered.get_parent(), Atspi.Role.LIST, "Основа 1"),
                        "focus entering the list went to %s" % describe(entered))
        self.assertOnlyFocused(Atspi.Role.LIST_ITEM, "2")
        moved = self.keyboard.press("Down")
        self.assertTrue(is_(moved, Atspi.Role.LIST_ITEM, "4"),
                        "the arrow key moved the focus to %s" % describe(moved))
        self.assertOnlyFocused(Atspi.Role.LIST_ITEM, "4")

    def press_and_hear(self, button):
        """Presses the focused button with Space; gives what a screen reader is then asked to
        announce: an announcement where Qt has them, else the button's changed description."""
        described = Events("object:announcement", "object:property-change:accessible-description")
        self.keyboard.press("space", moves_focus=False)
        event = described.wait(lambda kind, source, detail, data: data and is_(
            source, Atspi.Role.PUSH_BUTTON, button), 10, "an announcement on %s" % button)
        return event[3]

    def test_the_result_is_announced_after_compute(self):
        # 4 to the power 3, times 2 to the power 1: 2 to the power 7.
        self.keyboard.press("Tab")
        self.keyboard.press("Down")
        self.keyboard.tab_to(Atspi.Role.TEXT, "Степенен показател 1")
        self.program.key("ctrl+a", "3")
        wait_for(lambda: text_of(self.box("Степенен показател 1")) == "3", 10,
                 "the exponent 3 to be typed")
        self.keyboard.tab_to(Atspi.Role.PUSH_BUTTON, COMPUTE)
        announcement = self.press_and_hear(COMPUTE)
        result = (text_of(self.box("Основа на резултата")),
                  text_of(self.box("Степенен показател на резултата")))
        self.assertEqual(result, ("2", "7"), "the result boxes")
        self.assertEqual(announcement, "4 на степен 3, по 2 на степен 1, е равно на 2 на степен 7")
        self.assertEqual(self.keyboard.moved(), [], "the focus moved on %s" % COMPUTE)
        self.assertOnlyFocused(Atspi.Role.PUSH_BUTTON, COMPUTE)

    def test_the_clearing_is_announced_after_clear(self):
        # Other bases than 2 first, 4 and 8, which clearing puts back on 2.
        for tabs, downs, base in ((1, 1, "4"), (2, 2, "8")):
            for _ in range(tabs):
                self.keyboard.press("Tab")
            for _ in range(downs):
                moved = self.keyboard.press("Down")
            self.assertTrue(is_(moved, Atspi.Role.LIST_ITEM, base),
                            "the arrow key moved the focus to %s" % describe(moved))
        self.keyboard.tab_to(Atspi.Role.PUSH_BUTTON, CLEAR)
        announcement = self.press_and_hear(CLEAR)
        self.assertEqual(announcement, "Въведените данни и резултатите са изтрити")
        wait_for(lambda: text_of(self.box("Степенен показател 1")) == "", 10,
                 "the entries to be cleared")
        self.assertEqual([self.chosen_bases(name) for name in ("Основа 1", "Основа 2")],
                         [["2"], ["2"]], "the bases after clearing")
        # Clearing puts both lists back on "2" without taking the focus from the button. Any
        # focus event it sent came before the announcement, which is sent last.
        self.assertEqual(self.keyboard.moved(), [], "clearing moved the focus")
        self.assertOnlyFocused(Atspi.Role.PUSH_BUTTON, CLEAR)


class Choosing(ProgramTest):
    """Voice control and switch access choose a base through the list's Selection and an item's
    action, under the one-base rule."""

    def chosen(self, listbox):
        count = Atspi.Selection.get_n_selected_children(listbox)
        self.assertEqual(count, 1, "the bases chosen in %s" % listbox.get_name())
        return Atspi.Selection.get_selected_child(listbox, 0).get_name()

    def test_bases_chosen_through_selection_and_an_action_give_2_to_the_18(self):
        first = self.control("Основа 1", Atspi.Role.LIST)
        second = self.control("Основа 2", Atspi.Role.LIST)
        self.assertIn("Selection", first.get_interfaces())

        self.assertTrue(Atspi.Selection.select_child(first, 2), "choosing 8 was refused")
        wait_for(lambda: self.chosen(first) == "8", 5, "8 to be chosen through Selection")
        self.assertTrue(Atspi.Selection.is_child_selected(first, 2))
        # Neither clearing nor deselecting leaves the list without a base.
        self.assertFalse(Atspi.Selection.clear_selection(first), "clearing was accepted")
        self.assertFalse(Atspi.Selection.deselect_child(first, 2), "deselecting was accepted")
        # Asked after the refusals, the list answers once what they may have queued has run.
        self.assertEqual(self.chosen(first), "8")

        sixteen = second.get_child_at_index(3)
        self.assertGreaterEqual(Atspi.Action.get_n_actions(sixteen), 1, "16 offers no action")
        self.assertTrue(Atspi.Action.do_action(sixteen, 0), "16's default action was refused")
        wait_for(lambda: self.chosen(second) == "16", 5, "16 to be chosen by its action")

        for name, value in (("Степенен показател 1", "2"), ("Степенен показател 2", "3")):
            box = self.box(name)
            Atspi.EditableText.set_text_contents(box, value)
            wait_for(lambda: text_of(box) == value, 5, "%s to hold %s" % (name, value))
        self.press_button(COMPUTE)
        wait_for(lambda: text_of(self.box("Степенен показател на резултата")) == "18", 5,
                 "the result 2 to the power 18")
        self.assertEqual(text_of(self.box("Основа на резултата")), "2")


class Report(KeyboardTest):
    """The overflow report as a screen reader finds it: the toolkit's own button in Bulgarian,
    and a window behind it that no request gets through to."""

    def reports(self):
        return [window for window in children(self.app)
                if window is not None and not is_(window, Atspi.Role.FRAME,
                                                  self.frame.get_name())]

    def report(self):
        shown = self.reports()
        return shown[0] if shown else None

    def overflow(self):
        """Types an exponent too large and presses Изчисли with Space; gives the report."""
        self.keyboard.tab_to(Atspi.Role.TEXT, "Степенен показател 1")
        self.program.key("ctrl+a", *"99999")
        wait_for(lambda: text_of(self.box("Степенен показател 1")) == "99999", 10,
                 "the exponent 99999 to be typed")
        self.keyboard.tab_to(Atspi.Role.PUSH_BUTTON, COMPUTE)
        self.program.key("space")
        return wait_for(self.report, 10, "the report in the accessible tree")

    def dismiss(self):
        self.program.key("Return")
        wait_for(lambda: self.report() is None, 10, "the report to close")

    def test_the_overflow_report_is_in_bulgarian(self):
        shown = self.overflow()
        buttons = [a.get_name() for a in descendants(shown)
                   if a.get_role() == Atspi.Role.PUSH_BUTTON]
        self.assertEqual(buttons, ["Добре"], "the report's buttons")
        texts = [a.get_name() for a in descendants(shown) if a.get_role() == Atspi.Role.LABEL]
        self.assertTrue(any("Препълване" in text for text in texts), "the report says %s" % texts)
        self.dismiss()

    def test_the_reports_button_gives_no_key_name_for_a_mnemonic(self):
        # A key binding is "mnemonic;sequence;shortcut": a screen reader takes its first part, if any,
        # for the one letter that mnemonic is.
        shown = self.overflow()
        button = [a for a in descendants(shown) if a.get_role() == Atspi.Role.PUSH_BUTTON][0]
        bindings = [Atspi.Action.get_key_binding(button, i)
                    for i in range(Atspi.Action.get_n_actions(button))]
        self.assertEqual([binding for binding in bindings if len(binding.split(";")[0]) > 1], [],
                         "the button's key bindings %s" % bindings)
        self.dismiss()

    def test_requests_behind_the_report_do_nothing(self):
        """What voice control or switch access asks of the window while the report is up:
        each request would change the window if it got through. The result shown before the
        overflow is gone from behind the report."""
        self.press_button(COMPUTE)
        wait_for(lambda: text_of(self.box("Степенен показател на резултата")) == "2", 10,
                 "the result 2^2")
        self.overflow()
        first = self.control("Основа 1", Atspi.Role.LIST)
        second = self.control("Основа 2", Atspi.Role.LIST)
        buttons = [self.control(name, Atspi.Role.PUSH_BUTTON) for name in (CLEAR, COMPUTE)]
        Atspi.Action.do_action(buttons[0], 0)
        self.assertFalse(Atspi.Selection.select_child(first, 2), "choosing 8 was accepted")
        Atspi.Action.do_action(second.get_child_at_index(3), 0)
        Atspi.EditableText.set_text_contents(self.box("Степенен показател 2"), "3")
        # With a second exponent of 3 let through, this would give 2^99... or a second report.
        Atspi.Action.do_action(buttons[1], 0)
        for button in buttons:
            self.wait_for_release(button)
        window = {name: text_of(self.box(name)) for name in (
            "Степенен показател 1", "Степенен показател 2", "Основа на резултата",
            "Степенен показател на резултата")}
        self.assertEqual(window, {"Степенен показател 1": "99999", "Степенен показател 2": "1",
                                  "Основа на резултата": "", "Степенен показател на резултата": ""},
                         "the boxes behind the report")
        self.assertEqual((self.chosen_bases("Основа 1"), self.chosen_bases("Основа 2")), (["2"], ["2"]),
                         "the bases behind the report")
        self.assertEqual(len(self.reports()), 1, "the report windows")
        self.dismiss()

        # The window answers again once the report is gone: 8^2 * 2^1 = 2^7.
        self.assertTrue(Atspi.Selection.select_child(first, 2), "choosing 8 was refused")
        Atspi.EditableText.set_text_contents(self.box("Степенен показател 1"), "2")
        wait_for(lambda: text_of(self.box("Степенен показател 1")) == "2", 5,
                 "the exponent 2 to be set")
        self.press_button(COMPUTE)
        wait_for(lambda: text_of(self.box("Степенен показател на резултата")) == "7", 5,
                 "the result 2 to the power 7")
        self.assertIsNone(self.report(), "a report after a calculation that fits")


def load_tests(loader, tests, pattern):
    """JoiningLate first, its bus test while the accessibility bus has not started; then the
    rest."""
    suite = unittest.TestSuite([JoiningLate("test_bus_started_after_the_program"),
                                JoiningLate("test_accessibility_switched_on_after_the_program"),
                                JoiningLate("test_the_switch_off_costs_no_waiting")])
    for case in (Tree, Editing, Focus, Choosing, Report):
        suite.addTests(loader.loadTestsFromTestCase(case))
    return suite


if __name__ == "__main__":
    sys.exit(main())
