// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

namespace ui {

// Lets a screen reader that comes up after the program started hear it, as a native program
// is heard, without joining the accessibility bus before anyone listens: with the bus running
// and no reader, the start costs what a plain Qt window's does. Call once the QApplication
// exists, before any widget is made.
void JoinAccessibilityBusWhenAvailable();

// The window's accessibility where Qt 6.4's own falls short: the program's interfaces for its
// window, text boxes and lists, and the focus events a reader must (or must not) receive.
// Installed once, before the first interface is asked for; a second call does nothing.
void InstallAccessibility();

// Has the screen reader speak text without moving the focus: it becomes, for as long as the
// focus stays where it is, the description of the focused control, and a reader presents a
// change of the focused object's description at once.
void Announce(const QString& text);

// Has the program's interfaces refuse a client's requests to change a control (a base chosen,
// a box's text changed) while held(window) says the control's window holds back the pupil's
// input: what voice control or switch access asks must not get past a report that the mouse
// and the keyboard cannot get past.
void HoldRequestsWhile(bool (*held)(const QWidget* window));

}  // namespace ui
