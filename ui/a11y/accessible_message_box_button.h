// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>

class QPushButton;

namespace ui {

// A message box's button as Qt's own interface gives it (a pressable button, named by its text
// without the mnemonic's ampersand, down and default as it is), without the accelerator text Qt
// gives a default button: "Enter". Qt's bridge offers an action that has no key of its own with
// the accelerator, and a key binding's first part is a mnemonic to AT-SPI: Orca 48 read the
// focus action's "Enter" as the letter "r". Enter presses the button anyway, as in any dialog.
class AccessibleMessageBoxButton : public QAccessibleWidget {
 public:
  explicit AccessibleMessageBoxButton(QPushButton* button);

  QAccessible::State state() const override;
  QString text(QAccessible::Text type) const override;

  QStringList actionNames() const override;
  void doAction(const QString& action) override;
  QStringList keyBindingsForAction(const QString& action) const override;

 private:
  QPushButton* button() const;
};

// Whether the widget is a button of a message box, the interface above's.
bool IsMessageBoxButton(const QWidget* widget);

}  // namespace ui
