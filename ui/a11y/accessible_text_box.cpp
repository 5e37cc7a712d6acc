// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_text_box.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <tuple>

#include "request_hold.h"

namespace ui {

namespace {

// The backslash comes first in the list: escaped later, it would double the backslashes already
// put before the other characters. With this order a;b\c becomes a\;b\\c.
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
  // A caller resolves -2, the caret, beforehand; -1 becomes the end here. The end counts as inside
  // the run, so a caret behind the last character still gets the attributes, and an empty box
  // answers offset 0 with the run 0 to 0.
  if (offset == -1) offset = characterCount;
  if (offset < 0 || offset > characterCount) {
    *startOffset = *endOffset = -1;
    return {};
  }
  *startOffset = 0;
  *endOffset = characterCount;

  // QFontInfo describes the font found by matching, which may differ from the one asked for, and
  // it gives a point size even where the font was set in pixels and QFont itself would answer -1.
  const QFont font = box->font();
  QString attributes;
  const auto add = [&attributes](QLatin1StringView name, const QString& value) {
    attributes += name + QLatin1Char(':') + value + QLatin1Char(';');
  };
  add(QLatin1StringView("font-family"),
      QLatin1Char('"') + EscapedAttribute(QFontInfo(font).family()) + QLatin1Char('"'));
  add(QLatin1StringView("font-size"),
      QString::number(qRound(QFontInfo(font).pointSizeF())) + QLatin1String("pt"));
  // Weights between normal and bold, such as medium, count as bold, and below, an oblique font
  // counts as italic: each attribute has just two answers.
  add(QLatin1StringView("font-weight"),
      QLatin1StringView(font.weight() > QFont::Normal ? "bold" : "normal"));
  add(QLatin1StringView("font-style"),
      QLatin1StringView(font.style() == QFont::StyleNormal ? "normal" : "italic"));
  const QColor colour = box->palette().color(QPalette::Text);
  add(QLatin1StringView("color"),
      QStringLiteral("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
  // The mask drops the vertical flags. Left, justified and unset alignment all fall through to
  // "left".
  const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
  add(QLatin1StringView("text-align"), QLatin1StringView(horizontal & Qt::AlignHCenter ? "center"
                                                         : horizontal & Qt::AlignRight ? "right"
                                                                                       : "left"));
  return attributes;
}

// ----- the widgets behind a box

// Qt's line edit widens the rectangle it gives for its caret by this much to the left of the
// caret's own position (the cursor rectangle of its line control).
constexpr int kQtCaretRectangleLeftMargin = 5;

// Serves a single-line box. Positions on screen are worked out from the caret's rectangle and the
// font, because QLineEdit has no public call for the place of an arbitrary character.
class LineEditBox : public TextBoxAdapter {
 public:
  explicit LineEditBox(QLineEdit* edit) : edit_(edit) {}

  QWidget* Widget() const override { return edit_; }
  QString Text() const override { return edit_->text(); }
  void SetText(const QString& text) override { edit_->setText(text); }
  // Edits a copy of the text and sets it whole: with "1234", start 1, end 3 and "x" the box gets
  // "1x4". QLineEdit::setText also moves the caret to the end and clears the selection and the
  // undo history.
  void Replace(int start, int end, const QString& text) override {
    edit_->setText(edit_->text().replace(start, end - start, text));
  }
  bool ReadOnly() const override { return edit_->isReadOnly(); }
  bool MultiLine() const override { return false; }
  Qt::Alignment Alignment() const override { return edit_->alignment(); }

  int Caret() const override { return edit_->cursorPosition(); }
  void SetCaret(int offset) override { edit_->setCursorPosition(offset); }
  std::pair<int, int> Selection() const override {
    // QLineEdit gives -1 as the start where nothing is selected; the equal pair keeps to what the
    // adapter promises.
    if (!edit_->hasSelectedText()) return {0, 0};
    return {edit_->selectionStart(), edit_->selectionEnd()};
  }
  // QLineEdit wants a length, not an end. A reversed range gives a negative length, which selects
  // backwards: 5 to 2 becomes start 5, length -3, with the caret at 2.
  void Select(int start, int end) override { edit_->setSelection(start, end - start); }
  // The order matters: the last move decides where the caret rests, so it stands at start and that
  // end of the range is in view. Any selection is dropped.
  void ShowRange(int start, int end) override {
    edit_->setCursorPosition(end);
    edit_->setCursorPosition(start);
  }

  // The line edit tells where its caret is drawn; the other positions follow from the font.
  QRect CharacterRect(int offset) const override {
    const QString text = edit_->text();
    const QFontMetricsF metrics(edit_->font());
    const QRect caret = edit_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The x at which the text's first character is drawn, negative once the text has scrolled far
    // enough to the left. With a caret rectangle at x 33, the caret at offset 2 and characters 8
    // wide, it is 33 + 5 - 16 = 22, so the character at offset 1 starts at 30.
    const qreal origin = caret.x() + kQtCaretRectangleLeftMargin -
                         metrics.horizontalAdvance(text.left(edit_->cursorPosition()));
    const QRectF character(origin + metrics.horizontalAdvance(text.left(offset)),
                           caret.center().y() - metrics.height() / 2,
                           metrics.horizontalAdvance(text.mid(offset, 1)), metrics.height());
    // Rounds outwards, so fractional edges stay inside the rectangle.
    const QRect local = character.toAlignedRect();
    return QRect(edit_->mapToGlobal(local.topLeft()), local.size());
  }
  int OffsetAt(const QPoint& screen) const override {
    const QPoint local = edit_->mapFromGlobal(screen);
    // cursorPositionAt finds a position for points beside the text too, so points outside the box
    // must be turned away first.
    if (!edit_->rect().contains(local)) return -1;
    return edit_->cursorPositionAt(local);
  }

  // textAtOffset, which does the asking, takes its single-line branch before it gets here.
  std::pair<int, int> LaidOutBoundary(int, QAccessible::TextBoundaryType) const override {
    return {-1, -1};
  }

 private:
  // Borrowed: the adapter does not delete the widget.
  QLineEdit* edit_;
};

// Serves a multi-line box through text cursors. A paragraph break is one '\n' in the plain text
// and one position in the document, so offsets into Text() are also cursor positions.
class PlainTextEditBox : public TextBoxAdapter {
 public:
  explicit PlainTextEditBox(QPlainTextEdit* edit) : edit_(edit) {}

  QWidget* Widget() const override { return edit_; }
  QString Text() const override { return edit_->toPlainText(); }
  void SetText(const QString& text) override { edit_->setPlainText(text); }
  void Replace(int start, int end, const QString& text) override {
    // A cursor of its own on the document leaves the user's caret and selection to Qt's normal
    // adjustment. insertText first removes what the cursor has selected, so an empty text deletes
    // the range and an empty range inserts.
    QTextCursor cursor(edit_->document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.insertText(text);
  }
  bool ReadOnly() const override { return edit_->isReadOnly(); }
  bool MultiLine() const override { return true; }
  Qt::Alignment Alignment() const override {
    return edit_->document()->defaultTextOption().alignment();
  }

  int Caret() const override { return edit_->textCursor().position(); }
  void SetCaret(int offset) override {
    // textCursor() returns a copy, so a move shows only once the cursor is set back. Moving
    // without KeepAnchor also drops the selection, which removeSelection relies on.
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(offset);
    edit_->setTextCursor(cursor);
  }
  std::pair<int, int> Selection() const override {
    const QTextCursor cursor = edit_->textCursor();
    if (!cursor.hasSelection()) return {0, 0};
    return {cursor.selectionStart(), cursor.selectionEnd()};
  }
  void Select(int start, int end) override {
    // The anchor goes to start and the caret to end. A reversed range is allowed, since
    // selectionStart() and selectionEnd() report it in ascending order.
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    edit_->setTextCursor(cursor);
  }
  void ShowRange(int start, int end) override {
    // Scrolls to the end first and the start last, so where the range is taller than the view, its
    // start is what stays visible. The caret is left at start.
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(end);
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
    cursor.setPosition(start);
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
  }

  QRect CharacterRect(int offset) const override {
    QTextCursor cursor(edit_->document());
    cursor.setPosition(offset);
    // The cursor rectangle takes wrapping and scrolling into account but not the character's
    // width, which comes from the font. It is relative to the viewport, not to the edit with its
    // frame, so the viewport does the mapping to the screen.
    const QRect at = edit_->cursorRect(cursor);
    const QFontMetricsF metrics(edit_->font());
    const QRectF character(at.x(), at.y(),
                           metrics.horizontalAdvance(edit_->document()->characterAt(offset)),
                           at.height());
    const QRect local = character.toAlignedRect();
    return QRect(edit_->viewport()->mapToGlobal(local.topLeft()), local.size());
  }
  int OffsetAt(const QPoint& screen) const override {
    const QPoint local = edit_->viewport()->mapFromGlobal(screen);
    if (!edit_->viewport()->rect().contains(local)) return -1;
    return edit_->cursorForPosition(local).position();
  }

  std::pair<int, int> LaidOutBoundary(int offset,
                                      QAccessible::TextBoundaryType boundary) const override {
    // The helper moves the cursor it is given, so it gets a separate one and the visible caret
    // stays put.
    QTextCursor cursor(edit_->document());
    cursor.setPosition(offset);
    const QPair<int, int> range = QAccessible::qAccessibleTextBoundaryHelper(cursor, boundary);
    return {range.first, range.second};
  }

 private:
  QPlainTextEdit* edit_;
};

}  // namespace

// The adapter classes are local to this source file, so other code makes them through this
// function and the next. The widget must outlive the use of the adapter.
std::unique_ptr<TextBoxAdapter> LineEditAdapter(QLineEdit* edit) {
  return std::make_unique<LineEditBox>(edit);
}

std::unique_ptr<TextBoxAdapter> PlainTextEditAdapter(QPlainTextEdit* edit) {
  return std::make_unique<PlainTextEditBox>(edit);
}

// ----- the box

AccessibleTextBox::AccessibleTextBox(std::unique_ptr<TextBoxAdapter> box)
    : QAccessibleWidget(box->Widget(), QAccessible::EditableText), box_(std::move(box)) {
  // This signature exists on QLineEdit alone of the two widgets: QPlainTextEdit's textChanged
  // carries no argument.
  if (!box_->MultiLine()) addControllingSignal(QStringLiteral("textChanged(const QString&)"));
}

// This and the next three methods must agree: a count of zero goes with no child at any index or
// point.
int AccessibleTextBox::childCount() const { return 0; }

QAccessibleInterface* AccessibleTextBox::child(int) const { return nullptr; }

int AccessibleTextBox::indexOfChild(const QAccessibleInterface*) const { return -1; }

QAccessibleInterface* AccessibleTextBox::childAt(int, int) const { return nullptr; }

// Pulls an offset to the nearest valid one, the end included, and gives -1 no special meaning. In
// a text of 5 characters, Clamp(9) is 5 and Clamp(-1) is 0, while Resolve(9) is -1 and Resolve(-1)
// is 5.
int AccessibleTextBox::Clamp(int offset) const { return qBound(0, offset, characterCount()); }

int AccessibleTextBox::Resolve(int offset) const {
  if (offset == -2) return cursorPosition();
  if (offset == -1) return characterCount();
  return offset < 0 || offset > characterCount() ? -1 : offset;
}

QString AccessibleTextBox::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return box_->Text();
  return QAccessibleWidget::text(t);
}

void AccessibleTextBox::setText(QAccessible::Text t, const QString& text) {
  if (t != QAccessible::Value) {
    QAccessibleWidget::setText(t, text);
    return;
  }
  // Setting the text from code works on a read-only Qt widget as well, so the refusal has to be
  // made here.
  if (box_->ReadOnly() || RequestsHeld(widget())) return;
  box_->SetText(text);
}

QAccessible::State AccessibleTextBox::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.selectableText = true;
  state.multiLine = box_->MultiLine();
  if (box_->ReadOnly()) {
    state.readOnly = true;
  } else {
    state.editable = true;
  }
  return state;
}

void* AccessibleTextBox::interface_cast(QAccessible::InterfaceType t) {
  // The casts matter: the caller gets a bare void pointer and reads it as the interface asked for,
  // and with several base classes each interface lies at its own address within the object.
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (t == QAccessible::EditableTextInterface) {
    // Decided at each request, so the answer follows a box that changes between read-only and
    // editable, in step with state().
    return box_->ReadOnly() ? nullptr : static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(t);
}

void AccessibleTextBox::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  // Zeros are already stored, so an index other than 0, or a box with no selection, answers 0 to
  // 0.
  if (selectionIndex != 0 || selectionCount() == 0) return;
  std::tie(*startOffset, *endOffset) = box_->Selection();
}

int AccessibleTextBox::selectionCount() const {
  const auto [start, end] = box_->Selection();
  return start != end ? 1 : 0;
}

void AccessibleTextBox::addSelection(int startOffset, int endOffset) {
  // A box holds at most one selection, so adding one replaces the one there is.
  setSelection(0, startOffset, endOffset);
}

void AccessibleTextBox::removeSelection(int selectionIndex) {
  // Setting the caret to where it already stands clears the selection without moving anything.
  if (selectionIndex == 0) box_->SetCaret(cursorPosition());
}

void AccessibleTextBox::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) box_->Select(Clamp(startOffset), Clamp(endOffset));
}

int AccessibleTextBox::cursorPosition() const { return box_->Caret(); }

void AccessibleTextBox::setCursorPosition(int position) { box_->SetCaret(Clamp(position)); }

QString AccessibleTextBox::text(int startOffset, int endOffset) const {
  const int start = Clamp(startOffset);
  // A negative end means the end of the text. A range that is empty or reversed after clamping
  // gives an empty string.
  const int end = endOffset < 0 ? characterCount() : Clamp(endOffset);
  if (start >= end) return {};
  return box_->Text().mid(start, end - start);
}

QString AccessibleTextBox::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const {
  offset = Resolve(offset);
  if (offset < 0) {
    *startOffset = *endOffset = -1;
    return {};
  }
  // One line of text has no wrapping to ask about, so Qt's default finds the boundaries from the
  // text, calling back into text() and characterCount().
  if (!box_->MultiLine()) {
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
  }
  std::tie(*startOffset, *endOffset) = box_->LaidOutBoundary(offset, boundaryType);
  return text(*startOffset, *endOffset);
}

QString AccessibleTextBox::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
  if (!box_->MultiLine()) {
    // Qt's default understands -1 as the end but not -2 as the caret, so just the caret is
    // translated.
    if (offset == -2) offset = cursorPosition();
    return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
  }
  int start = 0;
  int end = 0;
  // Finds the piece at offset, then the piece holding the position just before it. In "ab\ncd",
  // paragraph by paragraph, offset 4 lies in 3 to 5, so position 2 is asked about and gives 0 to
  // 2. A start of 0 means nothing comes before; a negative one means the offset was refused.
  textAtOffset(offset, boundaryType, &start, &end);
  if (start <= 0) {
    *startOffset = *endOffset = start < 0 ? -1 : 0;
    return {};
  }
  return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString AccessibleTextBox::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const {
  if (!box_->MultiLine()) {
    if (offset == -2) offset = cursorPosition();
    return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
  }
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
  // Steps over a line break, or out of an empty piece, which would otherwise be returned again. In
  // "ab\ncd", the paragraph at offset 1 ends at 2, on the break, so the next is sought at 3 and is
  // 3 to 5. The step is at most one, and end is below count here, so next stays within the text.
  if (next == start || (lines && text(next, next + 1) == QLatin1String("\n"))) ++next;
  return textAtOffset(next, boundaryType, startOffset, endOffset);
}

// Counts UTF-16 units, as QString does, so a character outside the basic plane takes two offsets.
int AccessibleTextBox::characterCount() const { return static_cast<int>(box_->Text().size()); }

QRect AccessibleTextBox::characterRect(int offset) const {
  // The end is a valid caret position but has no character, hence no rectangle.
  if (offset < 0 || offset >= characterCount()) return {};
  return box_->CharacterRect(offset);
}

int AccessibleTextBox::offsetAtPoint(const QPoint& point) const { return box_->OffsetAt(point); }

void AccessibleTextBox::scrollToSubstring(int startIndex, int endIndex) {
  box_->ShowRange(Clamp(startIndex), Clamp(endIndex));
}

QString AccessibleTextBox::attributes(int offset, int* startOffset, int* endOffset) const {
  // WholeTextAttributes handles -1 itself but has no access to the caret.
  if (offset == -2) offset = cursorPosition();
  return WholeTextAttributes(widget(), box_->Alignment(), characterCount(), offset, startOffset,
                             endOffset);
}

void AccessibleTextBox::Edit(int startOffset, int endOffset, const QString& text) {
  if (box_->ReadOnly() || RequestsHeld(widget())) return;
  // Unlike a selection, an edit is not clamped: in a text of 5 characters, deleting 3 to 9 does
  // nothing, while selecting 3 to 9 selects 3 to 5. The special offsets -1 and -2 are refused too.
  if (startOffset < 0 || startOffset > endOffset || endOffset > characterCount()) return;
  box_->Replace(startOffset, endOffset, text);
}

void AccessibleTextBox::deleteText(int startOffset, int endOffset) {
  Edit(startOffset, endOffset, QString());
}

// An empty range replaces nothing, so the text goes in at offset; an offset equal to the character
// count appends.
void AccessibleTextBox::insertText(int offset, const QString& text) { Edit(offset, offset, text); }

void AccessibleTextBox::replaceText(int startOffset, int endOffset, const QString& text) {
  Edit(startOffset, endOffset, text);
}

}  // namespace ui
