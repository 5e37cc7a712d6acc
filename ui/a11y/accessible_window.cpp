// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_window.h"

#include <QFocusFrame>
#include <QWidget>

namespace ui {

AccessibleWindow::AccessibleWindow(QWidget* window)
    : QAccessibleWidget(window, QAccessible::Window) {}

bool IsHiddenInWindow(const QWidget* widget) {
  return !widget->isWindow() && !widget->isVisibleTo(widget->window());
}

QWidgetList AccessibleWindow::ExposedChildren() const {
  QWidgetList exposed;
  for (QObject* object : widget()->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || child->isWindow() || qobject_cast<QFocusFrame*>(child)) continue;
    if (IsHiddenInWindow(child)) continue;
    exposed.append(child);
  }
  return exposed;
}

int AccessibleWindow::childCount() const { return static_cast<int>(ExposedChildren().size()); }

QAccessibleInterface* AccessibleWindow::child(int index) const {
  const QWidgetList exposed = ExposedChildren();
  if (index < 0 || index >= exposed.size()) return nullptr;
  return QAccessible::queryAccessibleInterface(exposed.at(index));
}

int AccessibleWindow::indexOfChild(const QAccessibleInterface* child) const {
  if (!child) return -1;
  auto* widget = qobject_cast<QWidget*>(child->object());
  return widget ? static_cast<int>(ExposedChildren().indexOf(widget)) : -1;
}

}  // namespace ui
