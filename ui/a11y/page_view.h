// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

namespace ui {

// In a web browser, Qt 6.8's WebAssembly accessibility starts only after a hidden English
// button is pressed, and then gives the text boxes no names and no values and the lists no
// items: a screen reader finds nothing to use. The program lays its windows' accessible tree
// out in the page itself instead, as hidden HTML elements a screen reader reads and acts on,
// kept up to date with each change, and speaks announcements through a live region. Call
// before the program's own update handler is installed: the events come to this one last.
void MirrorAccessibilityInPage();
void AnnounceInPage(const QString& text);

}  // namespace ui
