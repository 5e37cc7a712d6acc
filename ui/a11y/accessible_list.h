// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QMap>
#include <QPointer>
#include <QString>
#include <vector>

#include "qt_fault_fences.h"

class QListWidget;

namespace ui {

// A list box as a list of items in which the current item, and only while the list has the
// keyboard focus, is the focused object. The list itself claims the focus only when it has no
// current item to hand it to.
//
// Any client may choose a base, as voice control and switch access do: through the list's
// selection or an item's default action, under the list's rule that once a base is chosen,
// exactly one stays chosen. A request the rule refuses, or one made while the window holds back
// the pupil's input, changes nothing and is answered false.
//
// The list and each item tell a screen reader the number of items, and each item its place among
// them from 1, as the object attributes "setsize" and "posinset": a screen reader that counts the
// items itself counts only those it takes for showing, five of the six in the list's height.
class AccessibleList : public QAccessibleWidget
#if !POWER_PRODUCT_QT_LACKS_SELECTION
    ,
                       public QAccessibleSelectionInterface
#endif
#if !POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES
    ,
                       public QAccessibleAttributesInterface
#endif
{
 public:
  explicit AccessibleList(QListWidget* list);
  ~AccessibleList() override;

  int ChosenCount() const;
  QAccessibleInterface* Chosen() const;
  bool IsChosen(int row) const;
  bool Choose(int row);
  bool Unchoose(int row);
  bool ChooseNone();

  // The object attributes a screen reader counts the bases by: the list's size ("setsize").
  QMap<QString, QString> PlaceAttributes() const;

  void* interface_cast(QAccessible::InterfaceType t) override;
#if !POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES
  QList<QAccessible::Attribute> attributeKeys() const override;
  QVariant attributeValue(QAccessible::Attribute key) const override;
#endif

#if !POWER_PRODUCT_QT_LACKS_SELECTION
  int selectedItemCount() const override { return ChosenCount(); }
  QList<QAccessibleInterface*> selectedItems() const override;
  QAccessibleInterface* selectedItem(int selectionIndex) const override;
  bool isSelected(QAccessibleInterface* childItem) const override;
  bool select(QAccessibleInterface* childItem) override;
  bool unselect(QAccessibleInterface* childItem) override;
  bool selectAll() override { return false; }
  bool clear() override { return ChooseNone(); }
#endif

  QAccessible::State state() const override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;
  QAccessibleInterface* focusChild() const override;

 private:
  QListWidget* list() const;

  // Item interfaces are made when first asked for and kept, so each item keeps one identity
  // (and one bus path) for the list's whole life.
  mutable std::vector<QAccessible::Id> items_;
};

class AccessibleListItem : public QAccessibleInterface,
                           public QAccessibleActionInterface
#if !POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES
    ,
                           public QAccessibleAttributesInterface
#endif
{
 public:
  AccessibleListItem(QListWidget* list, int row);

  int row() const { return row_; }
  // The object attributes of the item's place in its list: the list's size ("setsize") and the
  // item's position, counted from 1 ("posinset").
  QMap<QString, QString> PlaceAttributes() const;

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  // QAccessibleActionInterface: the one action, and so the default, chooses the item.
  QStringList actionNames() const override;
  QString localizedActionDescription(const QString& name) const override;
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

#if !POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES
  QList<QAccessible::Attribute> attributeKeys() const override;
  QVariant attributeValue(QAccessible::Attribute key) const override;
#endif

 private:
  QPointer<QListWidget> list_;
  int row_;
};

}  // namespace ui
