#pragma once

#include <QFont>

namespace ui {

// The window's font from its description, which every control uses. Where the face asked
// for is missing, its metric-compatible stand-in with Cyrillic glyphs answers.
QFont DesignFont();

// Makes the design font the application's, so the error report and the toolkit's own
// dialogs use it too. Call once, after the QApplication exists and before any widget does:
// line edits lay their text out in the font they were created with, and a widget made
// before this would load the toolkit's default face as well.
void UseDesignFontForApplication();

}  // namespace ui
