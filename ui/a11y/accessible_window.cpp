// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_window.h"

#include <QFocusFrame>
#include <QWidget>
#include <algorithm>

namespace ui {

AccessibleWindow::AccessibleWindow(QWidget* window)
    : QAccessibleWidget(window, QAccessible::Window) {}

bool IsHiddenInWindow(const QWidget* widget) {
  return !widget->isWindow() && !widget->isVisibleTo(widget->window());
}

namespace {

// The order a sighted pupil reads the window in: line by line from the top, and each line from
// the left. Controls whose heights overlap share a line, so a label set a little higher than
// the box beside it ("^" against an exponent) is read between its neighbours. The widgets'
// own order (that of their making, and labels lowered beneath the boxes) is for drawing.
void SortInReadingOrder(QWidgetList& widgets) {
  std::stable_sort(widgets.begin(), widgets.end(), [](const QWidget* a, const QWidget* b) {
    return a->geometry().top() < b->geometry().top();
  });
  auto line_start = widgets.begin();
  while (line_start != widgets.end()) {
    int line_bottom = (*line_start)->geometry().bottom();
    auto line_end = std::next(line_start);
    for (; line_end != widgets.end() && (*line_end)->geometry().top() <= line_bottom; ++line_end) {
      line_bottom = std::max(line_bottom, (*line_end)->geometry().bottom());
    }
    std::stable_sort(line_start, line_end, [](const QWidget* a, const QWidget* b) {
      return a->geometry().left() < b->geometry().left();
    });
    line_start = line_end;
  }
}

}  // namespace

QWidgetList AccessibleWindow::ExposedChildren() const {
  QWidgetList exposed;
  for (QObject* object : widget()->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    if (!child || child->isWindow() || qobject_cast<QFocusFrame*>(child)) continue;
    if (IsHiddenInWindow(child)) continue;
    exposed.append(child);
  }
  SortInReadingOrder(exposed);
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
