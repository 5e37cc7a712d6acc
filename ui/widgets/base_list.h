// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

namespace ui {

// The list of bases: once a base is chosen, exactly one stays chosen whatever the pupil does
// with mouse or keyboard (Ctrl or Shift clicks, Ctrl+Space, Ctrl+A, dragging, right clicks),
// every base is drawn whole in the narrow list in any style and face, and the chosen one in the
// palette's highlight in any style, focused or not.
class BaseList : public QListWidget {
  Q_OBJECT

 public:
  explicit BaseList(QWidget* parent = nullptr);

  // The one way code chooses: row -1 leaves nothing chosen, as before the load step. The
  // chosen row is scrolled into view.
  void ChooseRow(int row);

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event) const override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;

 private:
  void FitScrollBar();

  bool choosing_none_ = false;
};

}  // namespace ui
