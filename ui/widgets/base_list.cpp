// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/base_list.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

#include "focus_frame.h"

namespace ui {

// A vertical scroll bar no wider than its list can spare: the list lays its bar out at the
// bar's size hint.
class NarrowScrollBar : public QScrollBar {
 public:
  explicit NarrowScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

  // True where the width allowed changed.
  bool SetWidestAllowed(int width) {
    if (width == widest_) return false;
    widest_ = width;
    updateGeometry();
    return true;
  }

  QSize sizeHint() const override {
    QSize hint = QScrollBar::sizeHint();
    if (widest_ > 0) hint.setWidth(std::min(hint.width(), widest_));
    return hint;
  }

 private:
  int widest_ = 0;
};

namespace {

// Below this a scroll bar is too thin to hit.
constexpr int kThinnestScrollBar = 10;

// The chosen base drawn in the list's own highlight, focused or not. Styles that take a chosen
// row from the platform's theme ignore the palette: the Windows build's own style draws it
// #CCE8FF-like with focus and #F2F2F2 without, on a white list. The style still draws the row's
// text and its focus frame.
class ChosenRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    if (!(option.state & QStyle::State_Selected)) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem chosen = option;
    initStyleOption(&chosen, index);
    // A list without focus draws in the inactive colours, as the styles do.
    const QPalette::ColorGroup group = !(chosen.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : chosen.state & QStyle::State_Active   ? QPalette::Active
                                                                               : QPalette::Inactive;
    painter->fillRect(chosen.rect, chosen.palette.brush(group, QPalette::Highlight));
    chosen.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
    chosen.backgroundBrush = Qt::NoBrush;
    chosen.palette.setBrush(QPalette::Text, chosen.palette.brush(group, QPalette::HighlightedText));
    const QWidget* widget = chosen.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &chosen, painter, widget);
  }
};

}  // namespace

BaseList::BaseList(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setItemDelegate(new ChosenRowDelegate(this));
  // A base is short; cutting it to "…" would leave a list of dots.
  setTextElideMode(Qt::ElideNone);
}

void BaseList::SetFocusFrameColours(const QColor& over_rows, const QColor& over_chosen_row) {
  focus_frame_colour_ = over_rows;
  chosen_focus_frame_colour_ = over_chosen_row;
  viewport()->update();
}

void BaseList::ChooseRow(int row) {
  if (row < 0 || row >= count()) {
    choosing_none_ = true;
    clearSelection();
    setCurrentRow(-1);
    choosing_none_ = false;
    return;
  }
  setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  // The current row may not have changed, and only a change scrolls by itself.
  scrollToItem(item(row));
}

// Every gesture that would select picks the base under it alone; gestures that would only
// deselect (Ctrl+click or Ctrl+Space on the chosen base, a click below the last one) do
// nothing.
QItemSelectionModel::SelectionFlags BaseList::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
  const QItemSelectionModel::SelectionFlags asked = QListWidget::selectionCommand(index, event);
  if (!index.isValid() || asked == QItemSelectionModel::NoUpdate) {
    return QItemSelectionModel::NoUpdate;
  }
  return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

// The guard behind the gestures: whatever else reaches the selection model (an accessibility
// client, a future gesture) cannot leave the list with no base or with two.
void BaseList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QListWidget::selectionChanged(selected, deselected);
  if (choosing_none_) return;
  const QModelIndexList chosen = selectionModel()->selectedRows();
  if (chosen.isEmpty() && !deselected.isEmpty()) {
    selectionModel()->select(deselected.indexes().first(),
                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  } else if (chosen.size() > 1) {
    const QModelIndex keep = selected.isEmpty() ? chosen.first() : selected.indexes().first();
    selectionModel()->select(keep, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
}

void BaseList::changeEvent(QEvent* event) {
  QListWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    FitScrollBar();
  }
}

void BaseList::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  FitScrollBar();
}

void BaseList::rowsInserted(const QModelIndex& parent, int start, int end) {
  QListWidget::rowsInserted(parent, start, end);
  FitScrollBar();
}

// The list keeps its designed width; where the font or the style leaves too little room for
// the widest base beside the style's scroll bar, the bar gives up the difference.
void BaseList::FitScrollBar() {
  if (count() == 0) return;
  const QFontMetricsF metrics(font());
  qreal widest_text = 0;
  for (int row = 0; row < count(); ++row) {
    // Summed glyph by glyph: a few digits need no shaping, which would cost more at start-up
    // than the rest of the list.
    qreal text_width = 0;
    for (QChar glyph : item(row)->text()) text_width += metrics.horizontalAdvance(glyph);
    widest_text = std::max(widest_text, text_width);
  }
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  // The item's text starts this far in; its right margin may be spent, as nothing is elided,
  // but not the room of the focus frame drawn along the rows' right end.
  const int text_margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  const int needed =
      2 * frame + text_margin + static_cast<int>(std::ceil(widest_text)) + 1 + kFocusFrameWidth;
  const int widest_allowed = std::max(kThinnestScrollBar, width() - needed);
  // Where the style's own bar fits, it stays: replacing it costs a good part of the list's
  // making, before the first frame in a browser.
  if (!scroll_bar_) {
    if (verticalScrollBar()->sizeHint().width() <= widest_allowed) return;
    scroll_bar_ = new NarrowScrollBar(this);
    setVerticalScrollBar(scroll_bar_);
  }
  if (scroll_bar_->SetWidestAllowed(widest_allowed)) {
    // The scroll area lays out its bars when its margins are set.
    setViewportMargins(0, 0, 0, 0);
  }
}

void BaseList::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  if (!hasFocus()) return;
  QPainter painter(viewport());
  DrawFocusFrame(&painter, viewport()->rect(),
                 FocusFrameColourOf(this, focus_frame_colour_, QPalette::Text));
  for (const QModelIndex& chosen : selectionModel()->selectedRows()) {
    painter.setClipRect(visualRect(chosen));
    DrawFocusFrame(&painter, viewport()->rect(),
                   FocusFrameColourOf(this, chosen_focus_frame_colour_, QPalette::HighlightedText));
  }
}

// The frame goes round all the rows, not only the current one a style repaints.
void BaseList::focusInEvent(QFocusEvent* event) {
  QListWidget::focusInEvent(event);
  viewport()->update();
}

void BaseList::focusOutEvent(QFocusEvent* event) {
  QListWidget::focusOutEvent(event);
  viewport()->update();
}

// Scrolling moves the drawn rows, and the frame drawn over them with them.
void BaseList::scrollContentsBy(int dx, int dy) {
  QListWidget::scrollContentsBy(dx, dy);
  if (hasFocus()) viewport()->update();
}

}  // namespace ui
