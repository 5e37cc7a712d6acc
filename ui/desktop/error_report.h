// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace runtime {
class OverflowError;
}

namespace ui {

// The error message of a run-time error that left a click handler: a message box in Bulgarian
// naming the error, titled with the window's caption, modal to the window. Returns at once, with
// the message box up; the pupil dismisses it later, and the keyboard then goes back to the window.
void ShowErrorReport(QWidget* window, const runtime::OverflowError& error);

// Whether the window's message box is up, and with it the window holds back everything asked of
// it: what the pupil does in it and what a client of the accessibility bus asks of its
// controls.
bool IsInputHeld(const QWidget* window);

}  // namespace ui
