// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/coloured_button.h"

#include <qdrawutil.h>

#include <QKeyEvent>
#include <QPainter>

#include "focus_frame.h"

namespace ui {

namespace {

// The focus frame lies just inside the 3D edge, clear of the caption.
constexpr int kFocusInset = 2;

}  // namespace

ColouredButton::ColouredButton(const QString& text, const QColor& face, QWidget* parent)
    : QPushButton(text, parent), face_(face) {}

void ColouredButton::SetFocusFrameColour(const QColor& colour) {
  focus_frame_colour_ = colour;
  update();
}

void ColouredButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool sunken = isDown();
  const QBrush face(face_);
  qDrawWinButton(&painter, rect(), palette(), sunken, &face);

  // A pressed button's caption moves with its face.
  const QRect caption = sunken ? rect().translated(1, 1) : rect();
  painter.setPen(palette().color(QPalette::ButtonText));
  painter.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, text());

  if (hasFocus()) {
    DrawFocusFrame(&painter, rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset),
                   FocusFrameColourOf(this, focus_frame_colour_, QPalette::ButtonText));
  }
}

// Qt presses a focused button on Enter only when it is an auto-default one, and an auto-default
// button in a plain window becomes the default button whenever it has focus.
void ColouredButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    if (!event->isAutoRepeat()) click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace ui
