#pragma once

#include <QAccessibleWidget>
#include <QPointer>
#include <vector>

class QListWidget;

namespace ui {

// A list box as a list of items in which the current item, and only while the list has the
// keyboard focus, is the focused object. The list itself claims the focus only when it has no
// current item to hand it to.
class AccessibleList : public QAccessibleWidget {
 public:
  explicit AccessibleList(QListWidget* list);
  ~AccessibleList() override;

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

class AccessibleListItem : public QAccessibleInterface {
 public:
  AccessibleListItem(QListWidget* list, int row);

  int row() const { return row_; }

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

 private:
  QPointer<QListWidget> list_;
  int row_;
};

}  // namespace ui
