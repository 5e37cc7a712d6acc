// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;
class QWidget;

namespace ui {

// Lets a screen reader that comes up after the program started hear it, as a native program
// is heard, without joining the accessibility bus before anyone listens: with the bus running
// and no screen reader, the start costs what a plain Qt window's does. Call once the QApplication
// exists, before any widget is made.
void JoinAccessibilityBusWhenAvailable();

// The window's accessibility where Qt's own falls short, on Qt 6.4 and, for fewer faults, on
// Qt 6.8 too (qt_fault_fences.h lists each fault and the releases it was seen on): the program's
// interfaces for its window, text boxes, lists and the message box's button, and the events a
// screen reader must (or must not) receive. Installed once, before the first interface is asked
// for; a second call does nothing.
void InstallAccessibility();

// Has the screen reader speak text without moving the focus. From Qt 6.8 on, an announcement
// from the focused control; before it, which has no announcements, the text becomes the focused
// control's description for as long as the focus stays there, and a screen reader presents a
// change of the focused object's description at once.
void Announce(const QString& text);

// Has the program's interfaces refuse a client's requests to change a control (a base chosen,
// a text box's text changed) while held(window) says the control's window holds back the pupil's
// input: what voice control or switch access asks must not get past a message box that the mouse
// and the keyboard cannot get past.
void HoldRequestsWhile(bool (*held)(const QWidget* window));

}  // namespace ui
