// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace ui {

// Whether a client's request to change the control is refused now: while the control's window
// holds back the pupil's input (HoldRequestsWhile in accessibility.h).
bool RequestsHeld(const QWidget* control);

}  // namespace ui
