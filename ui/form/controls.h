// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "runtime/integer16.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QWidget;

namespace ui {

class BaseList;

// A text box as the form's code sees it: Text and Locked, whichever widget stands behind it.
class TextBox {
 public:
  explicit TextBox(QLineEdit* single_line = nullptr);
  explicit TextBox(QPlainTextEdit* multi_line);

  // A multi-line box gives and takes lines ending in carriage return and line feed, as the
  // design data holds them; the widget itself keeps plain line feeds.
  QString Text() const;
  void SetText(const QString& text);

  // Blocks only the user's typing: the box still takes focus, its text can still be
  // selected and copied, and code can still set Text.
  bool Locked() const;
  void SetLocked(bool locked);

  QWidget* widget() const;

 private:
  QLineEdit* single_line_ = nullptr;
  QPlainTextEdit* multi_line_ = nullptr;
};

// A list box as the form's code sees it: ListIndex is the selected position, -1 for none.
class ListBox {
 public:
  explicit ListBox(BaseList* list = nullptr);

  runtime::Integer16 ListIndex() const;
  // Out of range (-1 among them) leaves nothing selected; the selected item is scrolled into
  // view.
  void SetListIndex(runtime::Integer16 index);

  QListWidget* widget() const;

 private:
  BaseList* list_;
};

}  // namespace ui
