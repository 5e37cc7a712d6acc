// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt_fault_fences.h"

class QAccessibleEvent;

// What the program does on the accessibility bus only because Qt's bridge falls short there;
// the faults, their version guards and their tests are in qt_fault_fences.h.

namespace ui {

// Nothing below is needed, or does anything, where the program is not on the Linux
// accessibility bus (AT-SPI).

// Has Qt's bridge join the accessibility bus when a screen reader switches accessibility on
// after the program started. Call once the QApplication exists and before any widget does.
void JoinWhenAScreenReaderAppears();

#if POWER_PRODUCT_QT_MISSES_LATE_SCREEN_READER
// The watch JoinWhenAScreenReaderAppears() installs, on its own: it looks for Qt's watch of the
// switch among the application's objects, by the names Qt 6.4 gives it, and warns as the first
// window is painted if none has them though qt_made_its_bridge() says Qt made its bridge. Tests
// give their own qt_made_its_bridge(), as the offscreen platform has no bridge.
void WatchForALateScreenReader(bool (*qt_made_its_bridge)());
#endif

// The program takes the bus requests for its objects before Qt's handler does only where Qt
// answers some of them wrong.
#define POWER_PRODUCT_CORRECTS_BUS                                              \
  (POWER_PRODUCT_QT_GROWS_WINDOW_EXTENTS || POWER_PRODUCT_QT_LACKS_SELECTION || \
   POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES)

// Once the program is on the bus, answers itself the requests Qt answers wrong (window-relative
// extents, the lists' Selection and their attributes) and leaves everything else to Qt; does
// nothing where POWER_PRODUCT_CORRECTS_BUS is 0.
void CorrectBusRequests();

// Keeps the bridge's warnings off standard error where Qt writes them for a screen reader's
// every request it does not handle. A QT_LOGGING_RULES of the user's still switches them back on.
void QuietBridgeWarnings();

// Sends a changed name or description with its text. Returns false, and sends nothing, for any
// other event or while the program is not on the bus; the caller then hands the event to Qt.
bool SendPropertyChange(QAccessibleEvent* event);

}  // namespace ui
