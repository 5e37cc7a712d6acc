// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/multi_line_box.h"

#include <QPainter>

#include "focus_frame.h"

namespace ui {

MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent) {}

void MultiLineBox::SetFocusFrameColour(const QColor& colour) {
  focus_frame_colour_ = colour;
  viewport()->update();
}

void MultiLineBox::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(viewport());
  DrawFocusFrame(&painter, viewport()->rect(),
                 FocusFrameColourOf(this, focus_frame_colour_, QPalette::Text));
}

// The box itself repaints only the cursor's line when the focus comes or goes.
void MultiLineBox::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  viewport()->update();
}

void MultiLineBox::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  viewport()->update();
}

// Scrolling moves the drawn text, and the frame drawn over it with it.
void MultiLineBox::scrollContentsBy(int dx, int dy) {
  QPlainTextEdit::scrollContentsBy(dx, dy);
  if (hasFocus()) viewport()->update();
}

}  // namespace ui
