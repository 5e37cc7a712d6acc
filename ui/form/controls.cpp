// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form/controls.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "ui/widgets/base_list.h"

namespace ui {

TextBox::TextBox(QLineEdit* single_line) : single_line_(single_line) {}

TextBox::TextBox(QPlainTextEdit* multi_line) : multi_line_(multi_line) {}

QString TextBox::Text() const {
  if (single_line_) return single_line_->text();
  QString text = multi_line_->toPlainText();
  text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return text;
}

void TextBox::SetText(const QString& text) {
  if (single_line_) {
    single_line_->setText(text);
    return;
  }
  QString lines = text;
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  multi_line_->setPlainText(lines);
}

bool TextBox::Locked() const {
  return single_line_ ? single_line_->isReadOnly() : multi_line_->isReadOnly();
}

void TextBox::SetLocked(bool locked) {
  if (single_line_) {
    single_line_->setReadOnly(locked);
    return;
  }
  multi_line_->setReadOnly(locked);
  // Read-only drops keyboard selection; the screen reader still wants Ctrl+A and the arrow keys.
  if (locked) {
    multi_line_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  }
}

QWidget* TextBox::widget() const {
  return single_line_ ? static_cast<QWidget*>(single_line_) : multi_line_;
}

ListBox::ListBox(BaseList* list) : list_(list) {}

QListWidget* ListBox::widget() const { return list_; }

runtime::Integer16 ListBox::ListIndex() const {
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? runtime::Integer16{-1}
                            : static_cast<runtime::Integer16>(list_->row(selected.first()));
}

void ListBox::SetListIndex(runtime::Integer16 index) { list_->ChooseRow(index); }

}  // namespace ui
