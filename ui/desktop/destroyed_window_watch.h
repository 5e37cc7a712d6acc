// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace ui {

// Ends the program, as closing it would, when another client destroys the window's X window
// (xdotool windowclose, a crashed window manager's clean-up): the toolkit would otherwise
// carry on without a window. Call once the window is shown. Does nothing off X11.
void EndWhenDestroyedFromOutside(QWidget* window);

}  // namespace ui
