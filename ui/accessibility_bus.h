#pragma once

namespace ui {

// Lets the program join the accessibility bus whenever one is there, also when a screen reader
// (and with it the bus) comes up after the program started. Qt 6.4 looks at the desktop's
// "accessibility enabled" setting once, at start-up, and never notices it being switched on
// later, so a reader started afterwards found the program missing. Native programs always
// join the bus; so does this one. Call before the QApplication is made.
void JoinAccessibilityBusWhenAvailable();

}  // namespace ui
