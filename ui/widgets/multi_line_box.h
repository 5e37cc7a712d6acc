// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPlainTextEdit>

namespace ui {

// A multi-line text box that shows the program's focus frame around its text while it has the
// focus: read-only, it has only a blinking cursor to show it by, and some styles draw nothing
// else.
class MultiLineBox : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit MultiLineBox(QWidget* parent = nullptr);

  // The focus frame's colour, chosen to stand out from the base; the text's until then.
  void SetFocusFrameColour(const QColor& colour);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  QColor focus_frame_colour_;
};

}  // namespace ui
