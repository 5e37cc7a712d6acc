// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <memory>
#include <utility>

class QLineEdit;
class QPlainTextEdit;

namespace ui {

// What the accessible text box needs of the widget behind it, single- or multi-line: the text,
// the caret, the selection, and where a character is drawn. Offsets are always inside the
// text (the box clamps them first); rectangles are on the screen.
class TextBoxAdapter {
 public:
  virtual ~TextBoxAdapter() = default;

  virtual QWidget* Widget() const = 0;
  // Line breaks as '\n'.
  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
  virtual void Replace(int start, int end, const QString& text) = 0;
  virtual bool ReadOnly() const = 0;
  virtual bool MultiLine() const = 0;
  virtual Qt::Alignment Alignment() const = 0;

  virtual int Caret() const = 0;
  virtual void SetCaret(int offset) = 0;
  // Start and end of the selection; equal where nothing is selected.
  virtual std::pair<int, int> Selection() const = 0;
  virtual void Select(int start, int end) = 0;
  virtual void ShowRange(int start, int end) = 0;

  virtual QRect CharacterRect(int offset) const = 0;
  // -1 outside the box.
  virtual int OffsetAt(const QPoint& screen) const = 0;

  // The range of the line, word, ... at offset as the box lays its text out; asked only of a
  // multi-line box, whose lines are the wrapped lines on screen. A box of one line takes its
  // boundaries from the text alone.
  virtual std::pair<int, int> LaidOutBoundary(int offset,
                                              QAccessible::TextBoundaryType boundary) const = 0;
};

std::unique_ptr<TextBoxAdapter> LineEditAdapter(QLineEdit* edit);
std::unique_ptr<TextBoxAdapter> PlainTextEditAdapter(QPlainTextEdit* edit);

// A text box as a reader sees it. Qt's own interfaces report an empty attribute run at every
// offset of a line edit, which makes a reader split "18" into "1" and "8" and drop a
// one-character value, and they let a reader rewrite a read-only box through EditableText.
// Here a box's text is one attribute run, and a read-only box is neither editable nor offers
// any way to change it.
class AccessibleTextBox : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleTextBox(std::unique_ptr<TextBoxAdapter> box);

  // The text is the whole of the box for a reader. A multi-line box's viewport and scroll-bar
  // holders would be fillers, and the viewport, whose focus the box takes, would claim the
  // focus as well.
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  using QAccessibleTextInterface::text;
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface: refused while the box is read-only, and while its window
  // holds back the pupil's input (as is a new value through setText).
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  // An offset as a client may give it (-2 the caret, -1 the end) inside the text, or -1 where
  // it lies outside.
  int Resolve(int offset) const;
  int Clamp(int offset) const;
  void Edit(int startOffset, int endOffset, const QString& text);

  std::unique_ptr<TextBoxAdapter> box_;
};

}  // namespace ui
