// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ui {

// Gives the toolkit's own texts (a text box's context menu, the error message box's button) in
// Bulgarian, whatever the process locale, from Qt's Bulgarian translation where Qt keeps its
// translations. Call once, after the QApplication exists. False where the translation is not
// installed: the texts stay in English.
bool UseBulgarianToolkitTexts();

}  // namespace ui
