// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

namespace ui {

// The top-level window as a screen reader should see it: a frame, which is also what places its
// controls' window-relative coordinates, and only the controls that can ever be seen, in the
// order a sighted pupil reads them, whatever the tab order.
class AccessibleWindow : public QAccessibleWidget {
 public:
  explicit AccessibleWindow(QWidget* window);

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

 private:
  QWidgetList ExposedChildren() const;
};

// A control that is hidden inside its window (never shown, like the second assignment box) is
// left out of the accessibility tree and of the events a screen reader receives.
bool IsHiddenInWindow(const QWidget* widget);

}  // namespace ui
