// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPushButton>

namespace ui {

// A push button whose face is filled with exactly its back colour. Styles draw button faces
// as gradients or ignore the palette altogether, so this one paints a classic flat face with
// a 3D edge itself, and the program's focus frame inside the edge: a style's own frame hardly
// shows on a green or red face. Return and the keypad's Enter press it while it has focus, as
// Space does, without its becoming a default button.
class ColouredButton : public QPushButton {
  Q_OBJECT

 public:
  ColouredButton(const QString& text, const QColor& face, QWidget* parent = nullptr);

  // The focus frame's colour, chosen to stand out from the face; the caption's until then.
  void SetFocusFrameColour(const QColor& colour);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QColor face_;
  QColor focus_frame_colour_;
};

}  // namespace ui
