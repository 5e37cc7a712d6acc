// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QMargins>

class QStyleOptionFrame;

namespace ui {

// A one-line box for a value, in the design's narrow width. Styles pad a box inside its frame
// (Adwaita by 11 pixels a side, where Fusion pads by 1), and a 49-pixel box then shows
// "-2000" as "000": the sign is out of sight. Where a value needs more room than the style
// leaves, the box gives up, only as far as the value needs, first the style's padding, then
// what lies inside the frame the style draws, then the frame's outer part down to a one-pixel
// edge at the sides, so a value that fits in Fusion fits in every style, focused or not; the
// box keeps its size. A value longer than the box shows its start once the box has lost focus,
// as a classic edit box does. With the focus, the box shows the program's focus frame inside the
// style's frame, clear of the value: a read-only box shows no cursor, and some styles draw
// nothing else.
class ValueBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit ValueBox(QWidget* parent = nullptr);

  // The focus frame's colour, chosen to stand out from the base; the text's until then.
  void SetFocusFrameColour(const QColor& colour);

 protected:
  void initStyleOption(QStyleOptionFrame* option) const override;
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // How the style lays out one side of the box, in the box's pixels from its edge.
  struct Side {
    int contents = 0;  // where the style's contents begin
    int frame = 0;     // where the frame the style draws ends: the first pixel of the base
  };
  struct Layout {
    Side left;
    Side right;
    int frame_top = 0;  // the frame's rows above and below the base
    int frame_bottom = 0;
  };

  // Measures the style's layout, without focus and with it.
  void MeasureStyle();
  Layout MeasuredLayout(const QStyleOptionFrame& option) const;
  Layout MeasurePanel(const QStyleOptionFrame& option, qreal scale) const;
  // Gives up the room the current value needs, in the current focus state.
  void Refit();
  void ShowStartUnlessFocused();

  Layout layout_[2];
  // The style's own padding, as it set it when it polished the box.
  QMargins padding_;
  // The margins this box set last, and how far its frame is drawn past its sides.
  QMargins applied_;
  int spill_left_ = 0;
  int spill_right_ = 0;
  // Where the text's room begins on each side, as last given.
  int room_left_ = 0;
  int room_right_ = 0;
  QColor focus_frame_colour_;
};

}  // namespace ui
