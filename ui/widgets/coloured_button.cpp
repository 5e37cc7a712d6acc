// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/coloured_button.h"

#include <qdrawutil.h>

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace ui {

namespace {

// The focus frame sits inside the 3D edge, clear of the caption.
constexpr int kFocusInset = 4;

}  // namespace

ColouredButton::ColouredButton(const QString& text, const QColor& face, QWidget* parent)
    : QPushButton(text, parent), face_(face) {}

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
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset);
    focus.backgroundColor = face_;
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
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
