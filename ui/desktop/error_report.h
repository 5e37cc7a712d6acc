// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace runtime {
class OverflowError;
}

namespace ui {

// The report of a run-time error that left a click handler: a modal message box in Bulgarian
// naming the error, titled with the window's caption. Returns when it is dismissed.
void ShowErrorReport(QWidget* window, const runtime::OverflowError& error);

}  // namespace ui
