#pragma once

class QAccessibleEvent;

namespace ui {

// Corrections to what Qt 6.4's bridge to the Linux accessibility bus (AT-SPI) tells a reader.
// Nothing here is needed, or does anything, where the program is not on that bus.

// Qt gives a control's window-relative extents the right corner but a size grown by the
// window's position on the screen. Once the program is on the bus, those requests are
// answered here and everything else still by Qt.
void CorrectWindowRelativeExtents();

// Qt announces a changed name or description with a reference to the object in place of the
// new text, which a reader (Orca 43) cannot present. This sends the change with its text
// instead. Returns false, and sends nothing, for any other event or while the program is not
// on the bus; the caller then hands the event to Qt.
bool SendPropertyChange(QAccessibleEvent* event);

}  // namespace ui
