#pragma once

class QAccessibleEvent;

namespace ui {

// Qt 6.4's bridge announces a changed name or description with a reference to the object in
// place of the new text, and a reader (Orca 43) cannot present that. This sends the change
// with its text on the accessibility bus instead. Returns false, and sends nothing, for any
// other event or while the program is not on the bus; the caller then hands the event to Qt.
bool SendPropertyChange(QAccessibleEvent* event);

}  // namespace ui
