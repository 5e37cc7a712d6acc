#pragma once

#include <QAccessibleWidget>

class QLineEdit;
class QPlainTextEdit;

namespace ui {

// The text boxes, single- and multi-line. Qt's own interfaces report an empty attribute run at
// every offset of a line edit, which makes a reader split "18" into "1" and "8" and drop a
// one-character value, and they let a reader rewrite a read-only box through EditableText.
// Here a box's text is one attribute run, and a read-only box is neither editable nor offers
// any way to change it.

// What both kinds of box share: the value, the states, which interfaces are offered, the one
// attribute run, and edits, every one of them refused while the box is read-only.
class AccessibleTextBox : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
 public:
  using QAccessibleTextInterface::text;
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  // QAccessibleTextInterface, the parts that do not depend on the widget
  void addSelection(int startOffset, int endOffset) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface: refused while the box is read-only.
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 protected:
  explicit AccessibleTextBox(QWidget* box);

  virtual bool ReadOnly() const = 0;
  virtual QString Value() const = 0;
  virtual void SetValue(const QString& value) = 0;
  virtual Qt::Alignment Alignment() const = 0;
  // Puts text in place of the characters from start to end; only ever asked of a box that is
  // not read-only, with offsets inside its text.
  virtual void Replace(int startOffset, int endOffset, const QString& text) = 0;

 private:
  void Edit(int startOffset, int endOffset, const QString& text);
};

class AccessibleLineEdit : public AccessibleTextBox {
 public:
  explicit AccessibleLineEdit(QLineEdit* edit);

  using AccessibleTextBox::text;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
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

 protected:
  bool ReadOnly() const override;
  QString Value() const override;
  void SetValue(const QString& value) override;
  Qt::Alignment Alignment() const override;
  void Replace(int startOffset, int endOffset, const QString& text) override;

 private:
  QLineEdit* lineEdit() const;
};

class AccessiblePlainTextEdit : public AccessibleTextBox {
 public:
  explicit AccessiblePlainTextEdit(QPlainTextEdit* edit);

  using AccessibleTextBox::text;

  // The text is the whole of the box for a reader. Its viewport and scroll-bar holders would
  // be fillers, and the viewport, whose focus the box takes, would claim the focus as well.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QAccessible::State state() const override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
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

 protected:
  bool ReadOnly() const override;
  QString Value() const override;
  void SetValue(const QString& value) override;
  Qt::Alignment Alignment() const override;
  void Replace(int startOffset, int endOffset, const QString& text) override;

 private:
  QPlainTextEdit* plainTextEdit() const;
};

}  // namespace ui
