// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_list.h"

#include <QListWidget>

#include "request_hold.h"
#include "ui/description/program_texts.h"

namespace ui {

// Exposes a QListWidget and its rows to assistive technology as a list interface with one child
// interface per row. Child interfaces are made the first time a row is asked for, registered with
// QAccessible, and released by id together with the list's interface. A row stores its list and
// row number, and reads text, state and position from the widget at each call, so it describes
// whatever item now stands there. Selecting through the list and pressing a row both end in
// Choose, which applies the checks before changing the selection.
AccessibleList::AccessibleList(QListWidget* list) : QAccessibleWidget(list, QAccessible::List) {}

// Deleting by id also takes the interface out of QAccessible's registry. A zero id is a row that
// was never asked for.
AccessibleList::~AccessibleList() {
  for (QAccessible::Id id : items_) {
    if (id) QAccessible::deleteAccessibleInterface(id);
  }
}

QListWidget* AccessibleList::list() const { return static_cast<QListWidget*>(widget()); }

// While a row is current, the focus is reported on that row, so the list gives up its own claim
// and two objects are not focused at once. With no current row the list keeps it.
QAccessible::State AccessibleList::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  if (list()->currentRow() >= 0) state.focused = false;
  return state;
}

int AccessibleList::childCount() const { return list()->count(); }

QAccessibleInterface* AccessibleList::child(int index) const {
  if (index < 0 || index >= list()->count()) return nullptr;
  // Grows and never shrinks, and new slots start at zero: when a list of 3 becomes 5, the first
  // three rows keep their ids and so their identity for a client.
  if (items_.size() < static_cast<std::size_t>(list()->count())) items_.resize(list()->count());
  QAccessible::Id& id = items_[index];
  if (!id) id = QAccessible::registerAccessibleInterface(new AccessibleListItem(list(), index));
  return QAccessible::accessibleInterface(id);
}

// Gives -1 for null, for another kind of interface and for another list's row. The row of a stale
// item can lie past the end, so callers still check the range.
int AccessibleList::indexOfChild(const QAccessibleInterface* child) const {
  const auto* item = dynamic_cast<const AccessibleListItem*>(child);
  if (!item || item->parent() != this) return -1;
  return item->row();
}

QAccessibleInterface* AccessibleList::childAt(int x, int y) const {
  // The point comes in screen coordinates, while indexAt expects the viewport's. Empty space below
  // the last row gives an invalid index, hence null.
  const QPoint point = list()->viewport()->mapFromGlobal(QPoint(x, y));
  const QModelIndex index = list()->indexAt(point);
  return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* AccessibleList::focusChild() const {
  if (!list()->hasFocus()) return nullptr;
  return list()->currentRow() >= 0 ? child(list()->currentRow()) : nullptr;
}

int AccessibleList::ChosenCount() const {
  return static_cast<int>(list()->selectionModel()->selectedRows().size());
}

QAccessibleInterface* AccessibleList::Chosen() const {
  const QModelIndexList chosen = list()->selectionModel()->selectedRows();
  return chosen.isEmpty() ? nullptr : child(chosen.first().row());
}

bool AccessibleList::IsChosen(int row) const {
  // The range is tested first because item() returns null for a row outside the list.
  return row >= 0 && row < list()->count() && list()->item(row)->isSelected();
}

// Chosen as a click chooses: the base becomes the current item and the only one chosen.
bool AccessibleList::Choose(int row) {
  // Setting the row from code would work even on a disabled list or behind a message box, so both
  // are refused here, before anything changes.
  if (row < 0 || row >= list()->count() || !list()->isEnabled() || RequestsHeld(list())) {
    return false;
  }
  list()->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  list()->scrollToItem(list()->item(row));
  // Read back instead of assumed: slots run during setCurrentRow and may have changed the
  // selection again.
  return IsChosen(row);
}

// AT-SPI's Selection, which the list must offer for choosing, always carries deselecting and
// clearing too. Taking the chosen base away would leave the list with none, so both answer
// false unless there is nothing to take away: the request is refused, not silently dropped.
bool AccessibleList::Unchoose(int row) { return !IsChosen(row); }

bool AccessibleList::ChooseNone() { return ChosenCount() == 0; }

namespace {

// Positions count from 1, and 0 means the list itself, which has a size but no place in it.
QMap<QString, QString> PlaceAttributesOf(int size, int position) {
  QMap<QString, QString> attributes{{QStringLiteral("setsize"), QString::number(size)}};
  if (position > 0) attributes.insert(QStringLiteral("posinset"), QString::number(position));
  return attributes;
}

#if !POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES
// Qt's Custom attribute is defined to hold a QHash of strings, so the map has to be converted
// before it goes into the variant.
QVariant AsCustomAttributes(const QMap<QString, QString>& attributes) {
  QHash<QString, QString> custom;
  for (auto it = attributes.begin(); it != attributes.end(); ++it) custom.insert(it.key(), *it);
  return QVariant::fromValue(custom);
}
#endif

}  // namespace

QMap<QString, QString> AccessibleList::PlaceAttributes() const {
  return PlaceAttributesOf(list()->count(), 0);
}

// The cast to the exact base comes before the conversion to void*, because with several bases each
// may lie at a different address and the caller casts straight back to the interface it asked for.
void* AccessibleList::interface_cast(QAccessible::InterfaceType t) {
#if !POWER_PRODUCT_QT_LACKS_SELECTION
  if (t == QAccessible::SelectionInterface)
    return static_cast<QAccessibleSelectionInterface*>(this);
#endif
#if !POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES
  if (t == QAccessible::AttributesInterface)
    return static_cast<QAccessibleAttributesInterface*>(this);
#endif
  return QAccessibleWidget::interface_cast(t);
}

#if !POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES
QList<QAccessible::Attribute> AccessibleList::attributeKeys() const {
  return {QAccessible::Attribute::Custom};
}

QVariant AccessibleList::attributeValue(QAccessible::Attribute key) const {
  return key == QAccessible::Attribute::Custom ? AsCustomAttributes(PlaceAttributes()) : QVariant();
}
#endif

#if !POWER_PRODUCT_QT_LACKS_SELECTION
QList<QAccessibleInterface*> AccessibleList::selectedItems() const {
  QAccessibleInterface* chosen = Chosen();
  return chosen ? QList<QAccessibleInterface*>{chosen} : QList<QAccessibleInterface*>{};
}

QAccessibleInterface* AccessibleList::selectedItem(int selectionIndex) const {
  return selectionIndex == 0 ? Chosen() : nullptr;
}

bool AccessibleList::isSelected(QAccessibleInterface* childItem) const {
  return IsChosen(indexOfChild(childItem));
}

bool AccessibleList::select(QAccessibleInterface* childItem) {
  return Choose(indexOfChild(childItem));
}

bool AccessibleList::unselect(QAccessibleInterface* childItem) {
  return Unchoose(indexOfChild(childItem));
}
#endif

AccessibleListItem::AccessibleListItem(QListWidget* list, int row) : list_(list), row_(row) {}

// False once the list is gone or has shrunk: row 4 is valid in a list of 5 and invalid in a list
// of 4.
bool AccessibleListItem::isValid() const { return list_ && row_ < list_->count(); }

QWindow* AccessibleListItem::window() const {
  return list_ ? list_->window()->windowHandle() : nullptr;
}

// QAccessible hands back the interface it has cached for the widget, which lets indexOfChild
// compare parents by pointer.
QAccessibleInterface* AccessibleListItem::parent() const {
  return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
}

QString AccessibleListItem::text(QAccessible::Text t) const {
  if (!isValid() || t != QAccessible::Name) return {};
  return list_->item(row_)->text();
}

QRect AccessibleListItem::rect() const {
  if (!isValid()) return {};
  // The rectangle is relative to the viewport and is not clipped to it, so a row scrolled out of
  // view reports a place outside the visible list.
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
  // A row that shows even in part is not offscreen.
  if (!list_->viewport()->rect().intersects(list_->visualItemRect(list_->item(row_)))) {
    state.offscreen = true;
  }
  if (!list_->isEnabled()) state.disabled = true;
  return state;
}

}  // namespace ui

namespace ui {

void* AccessibleListItem::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
#if !POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES
  if (t == QAccessible::AttributesInterface)
    return static_cast<QAccessibleAttributesInterface*>(this);
#endif
  return nullptr;
}

QMap<QString, QString> AccessibleListItem::PlaceAttributes() const {
  if (!isValid()) return {};
  // Row 2 of a list of 5 gives setsize 5 and posinset 3.
  return PlaceAttributesOf(list_->count(), row_ + 1);
}

#if !POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES
QList<QAccessible::Attribute> AccessibleListItem::attributeKeys() const {
  return {QAccessible::Attribute::Custom};
}

QVariant AccessibleListItem::attributeValue(QAccessible::Attribute key) const {
  return key == QAccessible::Attribute::Custom ? AsCustomAttributes(PlaceAttributes()) : QVariant();
}
#endif

QStringList AccessibleListItem::actionNames() const {
  return {QAccessibleActionInterface::pressAction()};
}

QString AccessibleListItem::localizedActionDescription(const QString& name) const {
  if (name == QAccessibleActionInterface::pressAction())
    return QString::fromUtf8(kChooseBaseAction);
  return {};
}

void AccessibleListItem::doAction(const QString& name) {
  if (name != QAccessibleActionInterface::pressAction() || !isValid()) return;
  // Goes through the list's interface so that a press meets the same checks as a selection
  // request. The action has no result to return, so a refusal by Choose goes unreported here.
  if (auto* owner = dynamic_cast<AccessibleList*>(parent())) owner->Choose(row_);
}

}  // namespace ui
