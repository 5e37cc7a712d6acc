#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The design font's stand-in for the web page: Liberation Serif cut down to the characters a
pupil reads in the window or may type into it, under a name of its own, as a web font.

    python3 scripts/web-design-font.py LiberationSerif-Regular.ttf OUTPUT.woff2

The whole font is 394 KB, mostly glyphs no window of the program shows; a phone without a font
of its own fetches it. Its licence (SIL OFL 1.1) reserves the name "Liberation" for the font as
published, so the cut-down copy is renamed; its copyright and licence entries are kept as they
are. Outlines, metrics and kerning are unchanged, so the text is laid out as in the whole font;
the hinting, which browsers apply on few systems, is left out. Written as WOFF2 (with
python3-brotli) where OUTPUT ends in .woff2.
"""

import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Power Product Serif"
POSTSCRIPT_NAME = "PowerProductSerif-Regular"

# Latin with its supplement and Extended-A, combining accents (a stress mark over a Bulgarian
# vowel), Greek (a pupil's alpha or pi) and Cyrillic; punctuation, super- and subscripts,
# currency, letter-like symbols, arrows and mathematical operators. A character outside these
# is still drawn, in the browser's fallback font.
RANGES = (
    (0x0020, 0x007E),
    (0x00A0, 0x017F),
    (0x0300, 0x036F),
    (0x0370, 0x03FF),
    (0x0400, 0x04FF),
    (0x2000, 0x206F),
    (0x2070, 0x209F),
    (0x20A0, 0x20CF),
    (0x2100, 0x214F),
    (0x2190, 0x21FF),
    (0x2200, 0x22FF),
)

# name table entries that carry the family's name: 1 family, 4 full name (the regular style's is
# the family's), 16 typographic family, 21 WWS family. 3, the unique identifier, and 6, the
# PostScript name, are renamed each in its own form.
FAMILY_NAMES = (1, 4, 16, 21)


def main():
    if len(sys.argv) != 3:
        sys.exit(f"usage: {sys.argv[0]} LiberationSerif-Regular.ttf OUTPUT.woff2")
    source, output = sys.argv[1:]
    # The source's own time stamp is kept, so that the same source makes the same file.
    font = TTFont(source, recalcTimestamp=False)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["FFTM"]
    options.hinting = False
    if output.endswith(".woff2"):
        options.flavor = "woff2"
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[c for first, last in RANGES for c in range(first, last + 1)])
    subsetter.subset(font)

    names = font["name"]
    original = names.getDebugName(4)
    for record in names.names:
        if record.nameID in FAMILY_NAMES:
            record.string = FAMILY
        elif record.nameID == 6:
            record.string = POSTSCRIPT_NAME
        elif record.nameID == 3:
            record.string = f"{FAMILY}: a subset of {original}"
    font.flavor = options.flavor
    font.save(output)


if __name__ == "__main__":
    main()
