// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace ui {

// The window's font from its description, which every control uses. Where the font asked
// for is missing, its metric-compatible stand-in with Cyrillic glyphs answers.
QFont DesignFont();

// Makes the design font the application's, so the error message box and the toolkit's own
// dialogs use it too. Call once, after the QApplication exists and before any widget does
// (app/main.cpp says why).
void UseDesignFontForApplication();

}  // namespace ui
