// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_message_box_button.h"

#include <QMessageBox>
#include <QPushButton>

namespace ui {

AccessibleMessageBoxButton::AccessibleMessageBoxButton(QPushButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

QPushButton* AccessibleMessageBoxButton::button() const {
  return static_cast<QPushButton*>(widget());
}

QAccessible::State AccessibleMessageBoxButton::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.pressed = button()->isDown();
  state.defaultButton = button()->isDefault();
  return state;
}

QString AccessibleMessageBoxButton::text(QAccessible::Text type) const {
  switch (type) {
    case QAccessible::Name: {
      const QString named = widget()->accessibleName();
      if (!named.isEmpty()) return named;
      // "&&" stands for an ampersand; a single one marks the mnemonic.
      QString name = button()->text();
      for (qsizetype at = name.indexOf(QLatin1Char('&')); at >= 0;
           at = name.indexOf(QLatin1Char('&'), at + 1)) {
        name.remove(at, 1);
      }
      return name;
    }
    case QAccessible::Accelerator:
      return QString();
    default:
      return QAccessibleWidget::text(type);
  }
}

QStringList AccessibleMessageBoxButton::actionNames() const {
  QStringList names;
  if (widget()->isEnabled()) names << pressAction();
  return names + QAccessibleWidget::actionNames();
}

void AccessibleMessageBoxButton::doAction(const QString& action) {
  if (action == pressAction()) {
    if (widget()->isEnabled()) button()->animateClick();
    return;
  }
  QAccessibleWidget::doAction(action);
}

QStringList AccessibleMessageBoxButton::keyBindingsForAction(const QString& action) const {
  if (action == pressAction()) return {button()->shortcut().toString()};
  return QAccessibleWidget::keyBindingsForAction(action);
}

bool IsMessageBoxButton(const QWidget* widget) {
  return qobject_cast<const QPushButton*>(widget) &&
         qobject_cast<const QMessageBox*>(widget->window());
}

}  // namespace ui
