// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>
#include <QPalette>

namespace ui {

// WCAG 2's contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast text must have against its background: WCAG's AA for normal text.
inline constexpr double kReadableContrast = 4.5;

// The least contrast a control's state must have against what surrounds it (a list's chosen
// row against the other rows): WCAG's for non-text contrast.
inline constexpr double kStateContrast = 3.0;

// The colours a text box or list draws with, as matching pairs from the desktop's own palette
// (text with base, highlighted text with highlight): kept where the pair already reaches
// kReadableContrast with room for anti-aliased strokes, and otherwise the text (then, if need be,
// the background) moved away from the other until it does. The highlight, a list's chosen row
// focused or not, is moved away from the base too where it does not stand out from it by
// kStateContrast, its text kept readable on it. Never a fixed colour beside a themed one, so dark
// and high-contrast desktops keep their look.
QPalette WithReadableBoxColours(QPalette palette);

// The colour of the program's own focus frame over the colours it is drawn on: `preferred` (the
// desktop's own colour for the place) where it stands out from each of them by a little more
// than kStateContrast, and otherwise the colour nearest to it, towards black or towards white,
// that does. Where none does, the one that stands out most from the least different of them.
QColor FocusFrameColour(const QColor& preferred, const QList<QColor>& covered);

}  // namespace ui
