"""The program as a screen reader sees it, through the accessibility bus (AT-SPI).

Started by run.sh inside a private D-Bus session. Walks the program's accessible tree and drives
it with the keyboard, checking roles, names, states, values and extents against the window's
layout, where the focus is, and what a reader is told.
"""

import re
import sys

from desktop_session import (CAPTION_END, Atspi, Events, Failure, Program, a11y_status,
                             application, check, describe, descendants, main, pump, states,
                             text_of, wait_for)

# role, name, x, y, width, height in the window's client area, as the window's table lays out.
CONTROLS = [
    ("label", "Математика - основа и степенен показател", 64, 0, 305, 25),
    ("list", "Основа 1", 16, 64, 41, 80),
    ("label", "^", 56, 56, 25, 25),
    ("text", "Степенен показател 1", 80, 56, 49, 27),
    ("label", "*", 144, 96, 25, 25),
    ("list", "Основа 2", 184, 64, 41, 80),
    ("label", "^", 224, 56, 25, 25),
    ("text", "Степенен показател 2", 248, 56, 49, 27),
    ("label", "=", 304, 96, 25, 25),
    ("text", "Основа на резултата", 336, 96, 33, 27),
    ("label", "^", 368, 72, 25, 25),
    ("text", "Степенен показател на резултата", 392, 72, 65, 27),
    ("push button", "Изчисли", 48, 160, 113, 25),
    ("push button", "Изчисти", 256, 160, 113, 25),
    ("text", "Задание", 8, 192, 449, 121),
]
WINDOW_SIZE = (473, 345)
WINDOW_AT = (120, 70)
BASES = ["2", "4", "8", "16", "32", "64"]
APHORISM_START = "Неприятното в това"


def as_tuple(rect):
    return (rect.x, rect.y, rect.width, rect.height)


def frame_of(app):
    frames = [app.get_child_at_index(i) for i in range(app.get_child_count())]
    check(len(frames) == 1, "the application has %d top-level objects" % len(frames))
    return frames[0]


def control(frame, role, name):
    found = [child for child in (frame.get_child_at_index(i) for i in range(frame.get_child_count()))
             if child.get_role_name() == role and child.get_name() == name]
    check(len(found) == 1, "%d objects %s %r in the window" % (len(found), role, name))
    return found[0]


def focused_objects(app):
    return [accessible for accessible in descendants(app) if "focused" in states(accessible)]


def only_focused(app):
    focused = focused_objects(app)
    return focused[0] if len(focused) == 1 else None


def check_focus(app, role, name):
    focused = focused_objects(app)
    check(len(focused) == 1 and focused[0].get_role_name() == role
          and focused[0].get_name() == name,
          "the focused objects are %s, not only %s %r" % ([describe(f) for f in focused], role,
                                                        name))


class Keyboard:
    """Presses keys in the program and follows the focus as the reader's focus events tell it."""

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

    def tab_to(self, wanted):
        """Presses Tab until the focus is on the wanted object, a full round at most."""
        for _ in range(len(CONTROLS)):
            if describe(self.press("Tab")) == wanted:
                return
        raise Failure("Tab never reached %s" % wanted)


def joins_after_start_up(path):
    """A reader that comes up after the program, both ways a desktop brings it up."""
    # Nothing of accessibility is running yet when the program starts; a reader then starts the
    # bus and switches accessibility on.
    first = Program(path)
    try:
        Atspi.get_desktop(0)
        a11y_status(True)
        wait_for(lambda: application(first.pid), 20,
                 "the program to join the accessibility bus started after it")
    finally:
        first.close()

    # The bus is running but accessibility is off when the program starts; it is switched on
    # later.
    a11y_status(False)
    second = Program(path)
    a11y_status(True)
    wait_for(lambda: application(second.pid), 20,
             "the program to join once accessibility was switched on after it started")
    return second


def check_window(app):
    frame = frame_of(app)
    check(frame.get_role_name() == "frame", "the window's role is %s" % frame.get_role_name())
    check(frame.get_name().endswith(" " + CAPTION_END), "the window is named %r" % frame.get_name())


def check_extents(app, program):
    """Where the window and its controls are, on the screen and in the window."""
    program.move_window(*WINDOW_AT)
    frame = frame_of(app)

    def at_place():
        extents = frame.get_extents(Atspi.CoordType.SCREEN)
        return (extents.x, extents.y) == WINDOW_AT
    wait_for(at_place, 10, "the window to be at %s on the screen" % (WINDOW_AT,))
    in_window = frame.get_extents(Atspi.CoordType.WINDOW)
    check((in_window.x, in_window.y, in_window.width, in_window.height) == (0, 0) + WINDOW_SIZE,
          "the window's own window-relative extents are %s" % (as_tuple(in_window),))
    children = [frame.get_child_at_index(i) for i in range(frame.get_child_count())]
    for role, name, x, y, width, height in CONTROLS:
        alike = [c for c in children if (c.get_role_name(), c.get_name()) == (role, name)]
        places = [as_tuple(c.get_extents(Atspi.CoordType.WINDOW)) for c in alike]
        check((x, y, width, height) in places,
              "%s %r lies at %s in the window, not at %s" % (role, name, places,
                                                            (x, y, width, height)))
        accessible = alike[places.index((x, y, width, height))]
        screen = accessible.get_extents(Atspi.CoordType.SCREEN)
        check((screen.x, screen.y) == (WINDOW_AT[0] + x, WINDOW_AT[1] + y),
              "%s %r lies at %s on the screen" % (role, name, (screen.x, screen.y)))


def check_controls(app):
    """Roles, names, states and values of the controls the window shows."""
    frame = frame_of(app)
    children = [frame.get_child_at_index(i) for i in range(frame.get_child_count())]
    seen = sorted((c.get_role_name(), c.get_name()) for c in children)
    check(seen == sorted((role, name) for role, name, *_ in CONTROLS),
          "the window's children are %s" % seen)
    for accessible in children:
        role, name = accessible.get_role_name(), accessible.get_name()
        check({"showing", "visible", "enabled"} <= states(accessible),
              "%s %r has states %s" % (role, name, states(accessible)))

    for name in ("Основа 1", "Основа 2"):
        items = [(c.get_role_name(), c.get_name(), "selected" in states(c))
                 for c in (control(frame, "list", name).get_child_at_index(i) for i in range(6))]
        check(items == [("list item", base, base == "2") for base in BASES],
              "the items of %s are %s" % (name, items))

    for name in ("Степенен показател 1", "Степенен показател 2"):
        box = control(frame, "text", name)
        check(text_of(box) == "1", "%s holds %r" % (name, text_of(box)))
        check("editable" in states(box) and "read-only" not in states(box),
              "%s has states %s" % (name, states(box)))
    assignment = control(frame, "text", "Задание")
    check(text_of(assignment).startswith("Основа и степенен показател\nДа се състави проект"),
          "the assignment reads %r" % text_of(assignment)[:60])
    check("multi-line" in states(assignment), "the assignment is not multi-line")


def check_hidden_box(app):
    """The second assignment box is never shown, so no reader may find it."""
    for accessible in descendants(app):
        check(accessible.get_name() != "Афоризъм", "the hidden box is in the tree")
        if "Text" in accessible.get_interfaces():
            check(APHORISM_START not in text_of(accessible),
                  "the hidden box's text is in %s" % describe(accessible))


READ_ONLY_BOXES = ("Основа на резултата", "Степенен показател на резултата", "Задание")


def check_read_only_claims(frame):
    """Neither state nor interface offers the read-only boxes for editing."""
    for name in READ_ONLY_BOXES:
        box = control(frame, "text", name)
        check("read-only" in states(box) and "editable" not in states(box),
              "%s has states %s" % (name, states(box)))
        check("EditableText" not in box.get_interfaces(),
              "%s offers EditableText" % name)


def check_read_only(frame):
    """No call through the accessibility bus changes a read-only box."""
    for name in READ_ONLY_BOXES:
        box = control(frame, "text", name)
        before = text_of(box)
        # The calls reach the program even where the interface is not offered, and it answers.
        for edit in (lambda: Atspi.EditableText.set_text_contents(box, "99"),
                     lambda: Atspi.EditableText.insert_text(box, 0, "7", 1),
                     lambda: Atspi.EditableText.delete_text(box, 0, 1)):
            edit()
            pump()
            check(text_of(box) == before, "%s was changed to %r through AT-SPI" % (name,
                                                                                  text_of(box)))


def check_attribute_runs(frame):
    """A value of one character or more is one attribute run, so a reader speaks it whole."""
    box = control(frame, "text", "Степенен показател 1")
    for value in ("2", "18"):
        Atspi.EditableText.set_text_contents(box, value)
        wait_for(lambda: text_of(box) == value, 5, "the exponent box to hold %r" % value)
        for offset in range(len(value)):
            attributes, start, end = Atspi.Text.get_attribute_run(box, offset, False)
            check((start, end) == (0, len(value)),
                  "the attribute run at %d of %r is %d..%d" % (offset, value, start, end))
    assignment = control(frame, "text", "Задание")
    count = Atspi.Text.get_character_count(assignment)
    _, start, end = Atspi.Text.get_attribute_run(assignment, 5, False)
    check(start <= 5 < end and end - start > 1,
          "the assignment's attribute run at 5 is %d..%d of %d" % (start, end, count))


def check_opening_focus(app, keyboard):
    keyboard.focus.clear()
    keyboard.program.focus_window()
    keyboard.focus.wait(lambda kind, source, detail, data: detail == 1, 10,
                        "the focus to arrive when the window is activated")
    check_focus(app, "text", "Задание")


def check_list_entry(app, keyboard):
    """Into the first list: its chosen base is the focused object, as an arrow key makes it."""
    entered = keyboard.press("Tab")
    check(describe(entered) == "list item '2'" and describe(entered.get_parent()) ==
          "list 'Основа 1'", "focus entering the list went to %s" % describe(entered))
    check_focus(app, "list item", "2")
    moved = keyboard.press("Down")
    check(describe(moved) == "list item '4'", "the arrow key moved the focus to %s" %
          describe(moved))
    check_focus(app, "list item", "4")


def check_compute_announcement(app, frame, keyboard):
    """Base 4 (picked above) to the power 3, times 2 to the power 1: 2 to the power 7."""
    keyboard.tab_to("text 'Степенен показател 1'")
    keyboard.program.key("ctrl+a", "3")
    wait_for(lambda: text_of(control(frame, "text", "Степенен показател 1")) == "3", 10,
             "the exponent 3 to be typed")
    keyboard.tab_to("push button 'Изчисли'")
    described = Events("object:property-change:accessible-description")
    keyboard.press("space", moves_focus=False)
    event = described.wait(lambda kind, source, detail, data: describe(source) ==
                           "push button 'Изчисли'" and data, 10,
                           "the result to be announced on Изчисли")
    base = text_of(control(frame, "text", "Основа на резултата"))
    exponent = text_of(control(frame, "text", "Степенен показател на резултата"))
    check((base, exponent) == ("2", "7"), "the result boxes hold %r and %r" % (base, exponent))
    check(event[3] == "2 на степен 7", "the announcement was %r" % (event[3],))
    check(not [e for e in keyboard.focus.seen if e[2] == 1], "the focus moved on Изчисли")
    check_focus(app, "push button", "Изчисли")


def check_clear_announcement(app, frame, keyboard):
    keyboard.tab_to("push button 'Изчисти'")
    described = Events("object:property-change:accessible-description")
    keyboard.press("space", moves_focus=False)
    event = described.wait(lambda kind, source, detail, data: describe(source) ==
                           "push button 'Изчисти'" and data, 10,
                           "the clearing to be announced on Изчисти")
    check(event[3] == "Въведените данни и резултатите са изтрити",
          "the announcement was %r" % (event[3],))
    wait_for(lambda: text_of(control(frame, "text", "Степенен показател 1")) == "", 10,
             "the entries to be cleared")
    # Clearing puts the first list back on "2" without taking the focus from the button. Any
    # focus event it sent came before the announcement, which is sent last.
    moved = [describe(source) for kind, source, detail, data in keyboard.focus.seen if detail]
    check(not moved, "clearing moved the focus to %s" % moved)
    check_focus(app, "push button", "Изчисти")


def test(path):
    results = []

    def run(what, check_function, *arguments):
        try:
            check_function(*arguments)
            results.append((what, None))
        except Failure as failure:
            results.append((what, str(failure)))

    program = None
    try:
        try:
            program = joins_after_start_up(path)
            results.append(("joins the bus when a reader comes up after it", None))
        except Failure as failure:
            results.append(("joins the bus when a reader comes up after it", str(failure)))
            # The other checks still tell what they can, on a program that found the bus on.
            a11y_status(True)
            program = Program(path, {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
            wait_for(lambda: application(program.pid), 20, "the program on the bus")
        app = application(program.pid)
        frame = frame_of(app)
        keyboard = Keyboard(program)
        run("the window is a frame named by its caption", check_window, app)
        run("window-relative and screen extents follow the layout", check_extents, app,
            program)
        run("controls: roles, names, states, values", check_controls, app)
        run("the never-shown box is not exposed", check_hidden_box, app)
        run("read-only boxes do not claim to be editable", check_read_only_claims, frame)
        run("read-only boxes refuse edits", check_read_only, frame)
        run("one focused object when the window opens", check_opening_focus, app, keyboard)
        run("focus entering a list goes to its chosen base", check_list_entry, app, keyboard)
        run("the result is announced after Изчисли", check_compute_announcement, app, frame,
            keyboard)
        run("read-only boxes refuse edits with a result shown", check_read_only, frame)
        run("the clearing is announced after Изчисти", check_clear_announcement, app, frame,
            keyboard)
        run("a value is one attribute run", check_attribute_runs, frame)
    finally:
        if program:
            program.close()
    for what, failure in results:
        print("%s: %s%s" % ("FAIL" if failure else "PASS", what, " -- " + failure if failure
                                                                       else ""))
    failed = sum(1 for _, failure in results if failure)
    print("%d passed, %d failed" % (len(results) - failed, failed))
    if failed:
        raise Failure("%d of %d checks failed" % (failed, len(results)))


if __name__ == "__main__":
    sys.exit(main(test))
