#include "accessible_list.h"

#include <QListWidget>

namespace ui {

AccessibleList::AccessibleList(QListWidget* list) : QAccessibleWidget(list, QAccessible::List) {}

AccessibleList::~AccessibleList() {
  for (QAccessible::Id id : items_) {
    if (id) QAccessible::deleteAccessibleInterface(id);
  }
}

QListWidget* AccessibleList::list() const { return static_cast<QListWidget*>(widget()); }

QAccessible::State AccessibleList::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  if (list()->currentRow() >= 0) state.focused = false;
  return state;
}

int AccessibleList::childCount() const { return list()->count(); }

QAccessibleInterface* AccessibleList::child(int index) const {
  if (index < 0 || index >= list()->count()) return nullptr;
  if (items_.size() < static_cast<std::size_t>(list()->count())) items_.resize(list()->count());
  QAccessible::Id& id = items_[index];
  if (!id) id = QAccessible::registerAccessibleInterface(new AccessibleListItem(list(), index));
  return QAccessible::accessibleInterface(id);
}

int AccessibleList::indexOfChild(const QAccessibleInterface* child) const {
  const auto* item = dynamic_cast<const AccessibleListItem*>(child);
  if (!item || item->parent() != this) return -1;
  return item->row();
}

QAccessibleInterface* AccessibleList::childAt(int x, int y) const {
  const QPoint point = list()->viewport()->mapFromGlobal(QPoint(x, y));
  const QModelIndex index = list()->indexAt(point);
  return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* AccessibleList::focusChild() const {
  if (!list()->hasFocus()) return nullptr;
  return list()->currentRow() >= 0 ? child(list()->currentRow()) : nullptr;
}

AccessibleListItem::AccessibleListItem(QListWidget* list, int row) : list_(list), row_(row) {}

bool AccessibleListItem::isValid() const { return list_ && row_ < list_->count(); }

QWindow* AccessibleListItem::window() const {
  return list_ ? list_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* AccessibleListItem::parent() const {
  return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
}

QString AccessibleListItem::text(QAccessible::Text t) const {
  if (!isValid() || t != QAccessible::Name) return {};
  return list_->item(row_)->text();
}

QRect AccessibleListItem::rect() const {
  if (!isValid()) return {};
  const QRect local = list_->visualItemRect(list_->item(row_));
  return QRect(list_->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State AccessibleListItem::state() const {
  QAccessible::State state;
  if (!isValid()) return state;
  state.selectable = true;
  state.focusable = true;
  if (list_->item(row_)->isSelected()) state.selected = true;
  // Qt's own item claims the focus whenever it is current, wherever the keyboard focus is.
  if (list_->hasFocus() && list_->currentRow() == row_) state.focused = true;
  if (!list_->viewport()->rect().intersects(list_->visualItemRect(list_->item(row_)))) {
    state.offscreen = true;
  }
  if (!list_->isEnabled()) state.disabled = true;
  return state;
}

}  // namespace ui
