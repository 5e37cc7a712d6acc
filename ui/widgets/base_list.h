// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

namespace ui {

class NarrowScrollBar;

// The list of bases: once a base is chosen, exactly one stays chosen whatever the pupil does
// with mouse or keyboard (Ctrl or Shift clicks, Ctrl+Space, Ctrl+A, dragging, right clicks),
// every base is drawn whole in the narrow list in any style and font, and the chosen one in the
// palette's highlight in any style, focused or not. With the focus, the list shows the
// program's focus frame around its rows: styles mark only the chosen row, some of them in a
// colour hardly different from the highlight. No one colour stands out from both a light base
// and a highlight dark enough to stand out from it, so the frame takes another colour across
// the chosen row.
class BaseList : public QListWidget {
  Q_OBJECT

 public:
  explicit BaseList(QWidget* parent = nullptr);

  // The one way code chooses: row -1 leaves nothing chosen, as before the load step. The
  // chosen row is scrolled into view.
  void ChooseRow(int row);

  // The focus frame's colours, chosen to stand out from the base and, across the chosen row,
  // from the highlight; the text's and the highlighted text's until then.
  void SetFocusFrameColours(const QColor& over_rows, const QColor& over_chosen_row);

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void FitScrollBar();

  // Made only once the style's own bar leaves the widest base too little room.
  NarrowScrollBar* scroll_bar_ = nullptr;
  QColor focus_frame_colour_;
  QColor chosen_focus_frame_colour_;
  bool choosing_none_ = false;
};

}  // namespace ui
