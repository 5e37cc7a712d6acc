// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QMargins>
#include <QPalette>
#include <QRect>

class QPainter;
class QWidget;

namespace ui {

// The program's own sign of keyboard focus, the same on every control whatever the style: a
// solid band along the inside of `outer`. Two pixels wide, so that drawn inside a control's
// edge it still covers more than a one-pixel line around the whole control would.
inline constexpr int kFocusFrameWidth = 2;

// `widths` narrows a side where something the frame must not cover lies closer.
void DrawFocusFrame(QPainter* painter, const QRect& outer, const QColor& colour,
                    const QMargins& widths = QMargins(kFocusFrameWidth, kFocusFrameWidth,
                                                      kFocusFrameWidth, kFocusFrameWidth));

// The colour the form chose for `widget`'s focus frame, or, where none was chosen, `fallback`
// from the widget's palette, which reads on the surface it is drawn over.
QColor FocusFrameColourOf(const QWidget* widget, const QColor& chosen,
                          QPalette::ColorRole fallback);

}  // namespace ui
