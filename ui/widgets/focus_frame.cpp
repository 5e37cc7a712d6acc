// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus_frame.h"

#include <QPainter>
#include <QWidget>

namespace ui {

// The top and bottom strips take the corners and the side strips only the inner height, so no
// pixel is filled twice.
void DrawFocusFrame(QPainter* painter, const QRect& outer, const QColor& colour,
                    const QMargins& widths) {
  if (outer.isEmpty()) return;
  const QRect inner = outer.marginsRemoved(widths);
  painter->fillRect(QRect(outer.left(), outer.top(), outer.width(), widths.top()), colour);
  // QRect's bottom() is its last row: for rows 0 to 19 and widths of 2, inner ends at 17 and this
  // fills 18 and 19.
  painter->fillRect(
      QRect(outer.left(), inner.bottom() + 1, outer.width(), outer.bottom() - inner.bottom()),
      colour);
  painter->fillRect(QRect(outer.left(), inner.top(), widths.left(), inner.height()), colour);
  painter->fillRect(
      QRect(inner.right() + 1, inner.top(), outer.right() - inner.right(), inner.height()), colour);
}

QColor FocusFrameColourOf(const QWidget* widget, const QColor& chosen,
                          QPalette::ColorRole fallback) {
  // A default-constructed QColor is invalid, which marks a colour never set.
  return chosen.isValid() ? chosen : widget->palette().color(QPalette::Active, fallback);
}

}  // namespace ui
