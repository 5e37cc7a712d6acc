// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QAccessibleEvent;

// What the program does only because Qt's own accessibility falls short, gathered here so that
// raising the minimum Qt is a list to go through. Each fence is the Qt version measured to
// behave right without its workaround (Qt 6.4.2 and 6.8.2 are the versions measured); a fault
// still seen on Qt 6.8.2 has no fence.
//
// Faults still seen on Qt 6.8.2, answered by the program's own interfaces:
// - a plain top-level widget is a "filler" to a reader, not a frame (accessible_window);
// - a control never shown is still in the tree and its events reach the reader
//   (accessible_window, and the event correction in accessibility.cpp);
// - a line edit reports an empty attribute run at every offset, so a reader splits "18" into
//   "1" and "8", and EditableText rewrites a read-only box (accessible_text_box);
// - a list's current item claims the focus wherever the keyboard focus is, and code changing
//   the current item moves the reader's focus (accessible_list, the event correction);
// - a box's selection changes are sent before its focus and after it has lost it, and a reader
//   speaks them as news (the event correction);
// - a dialog's default button gives its accelerator, "Enter", bare as the key of its focus
//   action, where a reader expects a mnemonic first, and Orca 48 says the last letter, "r"
//   (the bus correction in qt_faults.cpp).

// Qt 6.4's bridge reads the desktop's accessibility switch only when the bus appears: a reader
// switched on later, with the bus already running, never hears the program.
#define POWER_PRODUCT_QT_MISSES_LATE_READER (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
// Qt 6.4 answers window-relative extents with the right corner but a size grown by the
// window's position on the screen.
#define POWER_PRODUCT_QT_GROWS_WINDOW_EXTENTS (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
// Qt 6.4 sends a changed name or description with an object reference in place of the new
// text, which a reader (Orca 43) cannot present.
#define POWER_PRODUCT_QT_SENDS_PROPERTY_WITHOUT_TEXT (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
// Before Qt 6.5 there is no selection interface, so the bridge offers a list no AT-SPI
// Selection.
#define POWER_PRODUCT_QT_LACKS_SELECTION (QT_VERSION < QT_VERSION_CHECK(6, 5, 0))
// Before Qt 6.8 an object has no attributes of its own to give a reader (a list item's place
// in its list, for one).
#define POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
// Before Qt 6.8 there is no announcement event: a reader is told through the focused
// control's description instead.
#define POWER_PRODUCT_QT_LACKS_ANNOUNCEMENT (QT_VERSION < QT_VERSION_CHECK(6, 8, 0))
// From Qt 6.8 (measured on 6.8.2) the bridge warns on standard error of what a reader asks and
// it cannot handle, once for each: a subscription to window:destroy, which it does not know
// (Orca 48 makes one for every script it starts), a question about an object already gone,
// and a text event of its own for an interface not yet valid (a message box setting its
// texts). None of it is the program's to mend, and none tells a pupil anything.
#define POWER_PRODUCT_QT_WARNS_OF_READER_REQUESTS (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

namespace ui {

class AccessibleList;

// Nothing below is needed, or does anything, where the program is not on the Linux
// accessibility bus (AT-SPI).

// Has Qt's bridge join the accessibility bus when a reader switches accessibility on after the
// program started. Call once the QApplication exists and before any widget does.
void JoinWhenAReaderAppears();

// Once the program is on the bus, answers the requests for window-relative extents itself,
// leaves everything else to Qt, and offers the lists' Selection where Qt cannot.
void CorrectBusRequests();

// Keeps the bridge's warnings off standard error where Qt writes them for a reader's every
// request it does not handle. A QT_LOGGING_RULES of the user's still switches them back on.
void QuietBridgeWarnings();

// Sends a changed name or description with its text. Returns false, and sends nothing, for any
// other event or while the program is not on the bus; the caller then hands the event to Qt.
bool SendPropertyChange(QAccessibleEvent* event);

// Hands an event to Qt's bridge. Qt passes an event to its platform bridge only while no
// update handler is installed, so the program's handler steps aside for the moment.
void DeliverToBridge(QAccessibleEvent* event, void (*handler)(QAccessibleEvent*));

}  // namespace ui
