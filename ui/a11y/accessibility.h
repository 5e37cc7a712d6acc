#pragma once

class QString;

namespace ui {

// Lets the program join the accessibility bus whenever one is there, also when a screen reader
// (and with it the bus) comes up after the program started. Qt 6.4 looks at the desktop's
// "accessibility enabled" setting once, at start-up, and never notices it being switched on
// later, so a reader started afterwards found the program missing. Native programs always
// join the bus; so does this one. Call before the QApplication is made.
void JoinAccessibilityBusWhenAvailable();

// The window's accessibility where Qt 6.4's own falls short: the program's interfaces for its
// window, text boxes and lists, and the focus events a reader must (or must not) receive.
// Installed once, before the first interface is asked for; a second call does nothing.
void InstallAccessibility();

// Has the screen reader speak text without moving the focus: it becomes, for as long as the
// focus stays where it is, the description of the focused control, and a reader presents a
// change of the focused object's description at once.
void Announce(const QString& text);

}  // namespace ui
