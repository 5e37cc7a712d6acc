// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QString;
class QWidget;

namespace ui {

// The message box of a run-time error that left a click handler, with the text given, titled
// with the window's caption, modal to the window. Returns at once, with the message box up;
// the pupil dismisses it later, dismissed is called, and the keyboard goes back to the window.
void ShowErrorMessage(QWidget* window, const QString& text, std::function<void()> dismissed);

// Whether the window's message box is up, and with it the window holds back everything asked of
// it: what the pupil does in it and what a client of the accessibility bus asks of its
// controls.
bool IsInputHeld(const QWidget* window);

}  // namespace ui
