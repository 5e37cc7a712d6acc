// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// On Windows the program's folder is all it runs from: Qt's plugins are looked for only there,
// whatever QT_PLUGIN_PATH another program's installer left in the user's environment. Called
// before the QApplication is made, as that loads the platform plugin. When the folder has lost
// the platform plugin, Qt could not even show its own (English) message: this says in
// Bulgarian what is missing, with a plain Windows message box, and returns false; the program
// then ends with status 1.
bool UseOnlyTheProgramFolder();
