#include "accessible_text_box.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace ui {

namespace {

QString EscapedAttribute(QString value) {
  for (const QChar special : {u'\\', u':', u',', u'=', u';', u'"'}) {
    value.replace(special, QLatin1Char('\\') + special);
  }
  return value;
}

// A box has one font, colour and alignment throughout, so its whole text is one attribute
// run: a reader that splits the text at run boundaries then reads the value whole.
QString WholeTextAttributes(const QWidget* box, Qt::Alignment alignment, int characterCount,
                            int offset, int* startOffset, int* endOffset) {
  if (offset == -1) offset = characterCount;
  if (offset < 0 || offset > characterCount) {
    *startOffset = *endOffset = -1;
    return {};
  }
  *startOffset = 0;
  *endOffset = characterCount;

  const QFont font = box->font();
  QString attributes;
  const auto add = [&attributes](QLatin1StringView name, const QString& value) {
    attributes += name + QLatin1Char(':') + value + QLatin1Char(';');
  };
  add(QLatin1StringView("font-family"),
      QLatin1Char('"') + EscapedAttribute(QFontInfo(font).family()) + QLatin1Char('"'));
  add(QLatin1StringView("font-size"),
      QString::number(qRound(QFontInfo(font).pointSizeF())) + QLatin1String("pt"));
  add(QLatin1StringView("font-weight"),
      QLatin1StringView(font.weight() > QFont::Normal ? "bold" : "normal"));
  add(QLatin1StringView("font-style"),
      QLatin1StringView(font.style() == QFont::StyleNormal ? "normal" : "italic"));
  const QColor colour = box->palette().color(QPalette::Text);
  add(QLatin1StringView("color"),
      QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
  const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
  add(QLatin1StringView("text-align"), QLatin1StringView(horizontal & Qt::AlignHCenter ? "center"
                                                         : horizontal & Qt::AlignRight ? "right"
                                                                                       : "left"));
  return attributes;
}

}  // namespace

// ----- both kinds

AccessibleTextBox::AccessibleTextBox(QWidget* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

QString AccessibleTextBox::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return Value();
  return QAccessibleWidget::text(t);
}

void AccessibleTextBox::setText(QAccessible::Text t, const QString& text) {
  if (t != QAccessible::Value) {
    QAccessibleWidget::setText(t, text);
    return;
  }
  if (ReadOnly()) return;
  SetValue(text);
}

QAccessible::State AccessibleTextBox::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.selectableText = true;
  if (ReadOnly()) {
    state.readOnly = true;
  } else {
    state.editable = true;
  }
  return state;
}

void* AccessibleTextBox::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (t == QAccessible::EditableTextInterface) {
    return ReadOnly() ? nullptr : static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(t);
}

void AccessibleTextBox::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

QString AccessibleTextBox::attributes(int offset, int* startOffset, int* endOffset) const {
  if (offset == -2) offset = cursorPosition();
  return WholeTextAttributes(widget(), Alignment(), characterCount(), offset, startOffset,
                             endOffset);
}

void AccessibleTextBox::Edit(int startOffset, int endOffset, const QString& text) {
  if (ReadOnly()) return;
  if (startOffset < 0 || startOffset > endOffset || endOffset > characterCount()) return;
  Replace(startOffset, endOffset, text);
}

void AccessibleTextBox::deleteText(int startOffset, int endOffset) {
  Edit(startOffset, endOffset, QString());
}

void AccessibleTextBox::insertText(int offset, const QString& text) { Edit(offset, offset, text); }

void AccessibleTextBox::replaceText(int startOffset, int endOffset, const QString& text) {
  Edit(startOffset, endOffset, text);
}

// ----- single line

AccessibleLineEdit::AccessibleLineEdit(QLineEdit* edit) : AccessibleTextBox(edit) {
  addControllingSignal(QStringLiteral("textChanged(const QString&)"));
}

QLineEdit* AccessibleLineEdit::lineEdit() const { return static_cast<QLineEdit*>(widget()); }

bool AccessibleLineEdit::ReadOnly() const { return lineEdit()->isReadOnly(); }

QString AccessibleLineEdit::Value() const { return lineEdit()->text(); }

void AccessibleLineEdit::SetValue(const QString& value) { lineEdit()->setText(value); }

Qt::Alignment AccessibleLineEdit::Alignment() const { return lineEdit()->alignment(); }

void AccessibleLineEdit::Replace(int startOffset, int endOffset, const QString& text) {
  lineEdit()->setText(lineEdit()->text().replace(startOffset, endOffset - startOffset, text));
}

void AccessibleLineEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || !lineEdit()->hasSelectedText()) return;
  *startOffset = lineEdit()->selectionStart();
  *endOffset = lineEdit()->selectionEnd();
}

int AccessibleLineEdit::selectionCount() const { return lineEdit()->hasSelectedText() ? 1 : 0; }

void AccessibleLineEdit::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) lineEdit()->deselect();
}

void AccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) lineEdit()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleLineEdit::cursorPosition() const { return lineEdit()->cursorPosition(); }

void AccessibleLineEdit::setCursorPosition(int position) {
  lineEdit()->setCursorPosition(position);
}

QString AccessibleLineEdit::text(int startOffset, int endOffset) const {
  if (startOffset > endOffset) return {};
  return lineEdit()->text().mid(startOffset, endOffset - startOffset);
}

QString AccessibleLineEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
  if (offset == -2) offset = cursorPosition();
  return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
}

QString AccessibleLineEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
  if (offset == -2) offset = cursorPosition();
  return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
}

QString AccessibleLineEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  if (offset == -2) offset = cursorPosition();
  return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int AccessibleLineEdit::characterCount() const {
  return static_cast<int>(lineEdit()->text().size());
}

QRect AccessibleLineEdit::characterRect(int offset) const {
  const QString text = lineEdit()->text();
  if (offset < 0 || offset >= text.size()) return {};
  // The line edit tells where its cursor is drawn; the other positions follow from the font.
  const QFontMetricsF metrics(lineEdit()->font());
  const QRect cursor = lineEdit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const qreal origin = cursor.x() + 5 - metrics.horizontalAdvance(text.left(cursorPosition()));
  const QRectF character(origin + metrics.horizontalAdvance(text.left(offset)),
                         cursor.center().y() - metrics.height() / 2,
                         metrics.horizontalAdvance(text.mid(offset, 1)), metrics.height());
  const QRect local = character.toAlignedRect();
  return QRect(lineEdit()->mapToGlobal(local.topLeft()), local.size());
}

int AccessibleLineEdit::offsetAtPoint(const QPoint& point) const {
  const QPoint local = lineEdit()->mapFromGlobal(point);
  if (!lineEdit()->rect().contains(local)) return -1;
  return lineEdit()->cursorPositionAt(local);
}

void AccessibleLineEdit::scrollToSubstring(int startIndex, int endIndex) {
  lineEdit()->setCursorPosition(endIndex);
  lineEdit()->setCursorPosition(startIndex);
}

// ----- multi-line

AccessiblePlainTextEdit::AccessiblePlainTextEdit(QPlainTextEdit* edit) : AccessibleTextBox(edit) {}

QPlainTextEdit* AccessiblePlainTextEdit::plainTextEdit() const {
  return static_cast<QPlainTextEdit*>(widget());
}

bool AccessiblePlainTextEdit::ReadOnly() const { return plainTextEdit()->isReadOnly(); }

QString AccessiblePlainTextEdit::Value() const { return plainTextEdit()->toPlainText(); }

void AccessiblePlainTextEdit::SetValue(const QString& value) {
  plainTextEdit()->setPlainText(value);
}

Qt::Alignment AccessiblePlainTextEdit::Alignment() const {
  return plainTextEdit()->document()->defaultTextOption().alignment();
}

void AccessiblePlainTextEdit::Replace(int startOffset, int endOffset, const QString& text) {
  QTextCursor cursor(plainTextEdit()->document());
  cursor.setPosition(startOffset);
  cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
  cursor.insertText(text);
}

QAccessible::State AccessiblePlainTextEdit::state() const {
  QAccessible::State state = AccessibleTextBox::state();
  state.multiLine = true;
  return state;
}

void AccessiblePlainTextEdit::selection(int selectionIndex, int* startOffset,
                                        int* endOffset) const {
  *startOffset = *endOffset = 0;
  const QTextCursor cursor = plainTextEdit()->textCursor();
  if (selectionIndex != 0 || !cursor.hasSelection()) return;
  *startOffset = cursor.selectionStart();
  *endOffset = cursor.selectionEnd();
}

int AccessiblePlainTextEdit::selectionCount() const {
  return plainTextEdit()->textCursor().hasSelection() ? 1 : 0;
}

void AccessiblePlainTextEdit::removeSelection(int selectionIndex) {
  if (selectionIndex != 0) return;
  QTextCursor cursor = plainTextEdit()->textCursor();
  cursor.clearSelection();
  plainTextEdit()->setTextCursor(cursor);
}

void AccessiblePlainTextEdit::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  const int count = characterCount();
  QTextCursor cursor = plainTextEdit()->textCursor();
  cursor.setPosition(qBound(0, startOffset, count));
  cursor.setPosition(qBound(0, endOffset, count), QTextCursor::KeepAnchor);
  plainTextEdit()->setTextCursor(cursor);
}

int AccessiblePlainTextEdit::cursorPosition() const {
  return plainTextEdit()->textCursor().position();
}

void AccessiblePlainTextEdit::setCursorPosition(int position) {
  QTextCursor cursor = plainTextEdit()->textCursor();
  cursor.setPosition(qBound(0, position, characterCount()));
  plainTextEdit()->setTextCursor(cursor);
}

QString AccessiblePlainTextEdit::text(int startOffset, int endOffset) const {
  const int count = characterCount();
  startOffset = qBound(0, startOffset, count);
  endOffset = endOffset < 0 ? count : qBound(0, endOffset, count);
  if (startOffset >= endOffset) return {};
  QTextCursor cursor(plainTextEdit()->document());
  cursor.setPosition(startOffset);
  cursor.setPosition(endOffset, QTextCursor::KeepAnchor);
  return cursor.selectedText().replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
}

// Lines are the wrapped lines on screen, as the arrow keys move through them.
QString AccessiblePlainTextEdit::textAtOffset(int offset,
                                              QAccessible::TextBoundaryType boundaryType,
                                              int* startOffset, int* endOffset) const {
  const int count = characterCount();
  if (offset == -2) offset = cursorPosition();
  if (offset == -1) offset = count;
  if (offset < 0 || offset > count) {
    *startOffset = *endOffset = -1;
    return {};
  }
  QTextCursor cursor(plainTextEdit()->document());
  cursor.setPosition(offset);
  const QPair<int, int> range = QAccessible::qAccessibleTextBoundaryHelper(cursor, boundaryType);
  *startOffset = range.first;
  *endOffset = range.second;
  return text(range.first, range.second);
}

QString AccessiblePlainTextEdit::textBeforeOffset(int offset,
                                                  QAccessible::TextBoundaryType boundaryType,
                                                  int* startOffset, int* endOffset) const {
  int start = 0;
  int end = 0;
  textAtOffset(offset, boundaryType, &start, &end);
  if (start <= 0) {
    *startOffset = *endOffset = start < 0 ? -1 : 0;
    return {};
  }
  return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString AccessiblePlainTextEdit::textAfterOffset(int offset,
                                                 QAccessible::TextBoundaryType boundaryType,
                                                 int* startOffset, int* endOffset) const {
  int start = 0;
  int end = 0;
  textAtOffset(offset, boundaryType, &start, &end);
  const int count = characterCount();
  if (start < 0 || end >= count) {
    *startOffset = *endOffset = start < 0 ? -1 : count;
    return {};
  }
  // A wrapped line ends where the next one starts; a paragraph ends before its line break.
  int next = end;
  const bool lines =
      boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::ParagraphBoundary;
  if (next == start || (lines && text(next, next + 1) == QLatin1String("\n"))) ++next;
  return textAtOffset(next, boundaryType, startOffset, endOffset);
}

int AccessiblePlainTextEdit::characterCount() const {
  return plainTextEdit()->document()->characterCount() - 1;
}

QRect AccessiblePlainTextEdit::characterRect(int offset) const {
  if (offset < 0 || offset >= characterCount()) return {};
  QTextCursor cursor(plainTextEdit()->document());
  cursor.setPosition(offset);
  const QRect at = plainTextEdit()->cursorRect(cursor);
  const QFontMetrics metrics(plainTextEdit()->font());
  const QString character = text(offset, offset + 1);
  const QRect local(at.x(), at.y(), metrics.horizontalAdvance(character), at.height());
  return QRect(plainTextEdit()->viewport()->mapToGlobal(local.topLeft()), local.size());
}

int AccessiblePlainTextEdit::offsetAtPoint(const QPoint& point) const {
  const QPoint local = plainTextEdit()->viewport()->mapFromGlobal(point);
  if (!plainTextEdit()->viewport()->rect().contains(local)) return -1;
  return plainTextEdit()->cursorForPosition(local).position();
}

void AccessiblePlainTextEdit::scrollToSubstring(int startIndex, int endIndex) {
  QTextCursor cursor = plainTextEdit()->textCursor();
  const int count = characterCount();
  cursor.setPosition(qBound(0, endIndex, count));
  plainTextEdit()->setTextCursor(cursor);
  plainTextEdit()->ensureCursorVisible();
  cursor.setPosition(qBound(0, startIndex, count));
  plainTextEdit()->setTextCursor(cursor);
  plainTextEdit()->ensureCursorVisible();
}

}  // namespace ui
