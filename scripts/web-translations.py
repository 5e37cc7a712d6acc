#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Qt's Bulgarian texts for the web build: qtbase_bg.qm cut down to the texts the window, its
report and their menus can show.

    python3 scripts/web-translations.py LCONVERT qtbase_bg.qm OUTPUT.qm

The whole file is 165 KB of 119 classes' texts: file and print dialogs, networking, databases,
XML. Built into the program, every byte of it was fetched and laid into memory before the first
frame, some 7 ms of it in a browser. Kept: the texts of the controls the window has (line edits,
the read-only box, scroll bars, their menus and the key names in them), of the report and its
buttons, of accessibility's actions, and the layout direction.
"""

import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

KEPT = {
    "QGuiApplication",  # QT_LAYOUT_DIRECTION
    "QApplication",
    "QCoreApplication",
    "QWidget",
    "QDialog",
    "QMessageBox",
    "QDialogButtonBox",
    "QPlatformTheme",  # the report's "Добре"
    "QLineEdit",
    "QWidgetTextControl",
    "QUnicodeControlCharacterMenu",
    "QShortcut",  # the key names in the menus
    "QScrollBar",
    "QAccessibleActionInterface",
    "QWhatsThisAction",
    "CloseButton",
}


def main():
    if len(sys.argv) != 4:
        sys.exit(f"usage: {sys.argv[0]} LCONVERT qtbase_bg.qm OUTPUT.qm")
    lconvert, source, output = sys.argv[1:]
    with tempfile.TemporaryDirectory() as work:
        whole = os.path.join(work, "whole.ts")
        kept = os.path.join(work, "kept.ts")
        subprocess.run([lconvert, "-i", source, "-o", whole], check=True)
        tree = ElementTree.parse(whole)
        root = tree.getroot()
        found = set()
        for context in root.findall("context"):
            name = context.findtext("name")
            if name in KEPT:
                found.add(name)
            else:
                root.remove(context)
        # A class renamed in a later Qt would otherwise lose its texts unseen.
        if found != KEPT:
            sys.exit(f"{source}: no texts for {', '.join(sorted(KEPT - found))}")
        tree.write(kept, encoding="utf-8", xml_declaration=True)
        subprocess.run([lconvert, "-i", kept, "-o", output], check=True)


if __name__ == "__main__":
    main()
