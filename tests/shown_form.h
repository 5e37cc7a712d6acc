// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QtTest>

#include "ui/form/main_form.h"

// The window as the program opens it: loaded, shown and active, ready for real mouse and key
// events. False where the window system never exposed or activated it.
[[nodiscard]] inline bool ShowLoadedForm(ui::MainForm& form) {
  form.Form_Load();
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return false;
  form.activateWindow();
  return QTest::qWaitForWindowActive(&form);
}

inline QLineEdit* LineEdit(ui::MainForm& form, int index) {
  return qobject_cast<QLineEdit*>(form.Text2(index).widget());
}
