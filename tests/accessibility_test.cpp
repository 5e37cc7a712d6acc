// SPDX-License-Identifier: GPL-3.0-or-later
// The window's accessible interfaces, through Qt's own accessibility API on the offscreen
// platform. The events a screen reader receives need the accessibility bus and are checked, with
// the same tree seen by a real client, in tests/a11y/.

#include "ui/a11y/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "event_loop_barrier.h"
#include "report_watcher.h"
#include "shown_form.h"
#include "ui/form/main_form.h"
#include "ui/widgets/coloured_button.h"
#include "window_layout.h"

using ui::MainForm;

namespace {

// A box's text changes as a screen reader is told of them, in their order.
struct TextChange {
  QAccessible::Event type;
  QObject* box;
  int position;
  QString text;
};
QList<TextChange> text_changes;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// Where Qt has announcements, what the program asks a screen reader to announce, and from where.
QStringList announced;
QObject* announced_by = nullptr;

// What a screen reader was asked to speak without a move of the focus.
QStringList Heard() { return announced; }
void ForgetHeard() { announced.clear(); }
#else
// Where Qt has no announcements, the descriptions the controls carry, which a screen reader
// speaks as they change (Qt sends no events here, with no screen reader listening).
QStringList Heard() {
  QStringList heard;
  for (const QWidget* widget : QApplication::allWidgets()) {
    if (!widget->accessibleDescription().isEmpty()) heard << widget->accessibleDescription();
  }
  return heard;
}
void ForgetHeard() {}
#endif

// What the program passes on, as the handler it found installed.
void Record(QAccessibleEvent* event) {
  switch (event->type()) {
    case QAccessible::TextInserted: {
      const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
      text_changes << TextChange{event->type(), event->object(), inserted->changePosition(),
                                 inserted->textInserted()};
      break;
    }
    case QAccessible::TextRemoved: {
      const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
      text_changes << TextChange{event->type(), event->object(), removed->changePosition(),
                                 removed->textRemoved()};
      break;
    }
    case QAccessible::TextUpdated:
      text_changes << TextChange{event->type(), event->object(), 0, QString()};
      break;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    case QAccessible::Announcement:
      announced << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
      announced_by = event->object();
      break;
#endif
    default:
      break;
  }
}

QAccessibleInterface* Accessible(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

QList<QAccessibleInterface*> Children(QAccessibleInterface* parent) {
  QList<QAccessibleInterface*> children;
  for (int i = 0; i < parent->childCount(); ++i) children << parent->child(i);
  return children;
}

// Every object of the window's tree that says it has the focus.
QStringList Focused(QAccessibleInterface* root) {
  QStringList focused;
  if (root->state().focused) focused << root->text(QAccessible::Name);
  for (QAccessibleInterface* child : Children(root)) focused << Focused(child);
  return focused;
}

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void windowIsAFrameOfTheShownControls();
  void controlsComeInReadingOrder();
  void boxValueIsOneAttributeRun_data();
  void boxValueIsOneAttributeRun();
  void readOnlyBoxesRefuseEveryEdit_data();
  void readOnlyBoxesRefuseEveryEdit();
  void exponentBoxesAreEditable();
  void typingIsToldAsTheTextChanged_data();
  void typingIsToldAsTheTextChanged();
  void rangesAreClampedAlike_data();
  void rangesAreClampedAlike();
  void characterPlacesFollowTheText();
  void assignmentLinesAreTheWrappedLines();
  void onlyTheKeyboardFocusIsFocused();
  void focusEnteringAListGoesToItsBase();
  void clicksAreAnnounced_data();
  void clicksAreAnnounced();
  void overflowIsNotAnnounced();
  void requestsBehindTheReportAreRefused_data();
  void requestsBehindTheReportAreRefused();
  void messageBoxButtonHasNoKeyButPresses();

 private:
  std::unique_ptr<MainForm> form_;
};

// As the program does at start, before its window is made.
void AccessibilityTest::initTestCase() {
  // The program passes every event on to the handler it found installed.
  QAccessible::installUpdateHandler(&Record);
  ui::InstallAccessibility();
}

void AccessibilityTest::init() {
  form_ = std::make_unique<MainForm>();
  QVERIFY(ShowLoadedForm(*form_));
}

void AccessibilityTest::cleanup() { form_.reset(); }

void AccessibilityTest::windowIsAFrameOfTheShownControls() {
  QAccessibleInterface* window = Accessible(form_.get());
  QCOMPARE(window->role(), QAccessible::Window);
  const QList<QAccessibleInterface*> children = Children(window);
  qsizetype shown = 0;
  for (const LayoutRow& row : WindowLayout()) shown += row.shown && row.kind != "window";
  QCOMPARE(children.size(), shown);
  QStringList names;
  for (QAccessibleInterface* child : children) {
    names << child->text(QAccessible::Name);
    QCOMPARE(window->indexOfChild(child), names.size() - 1);
    QCOMPARE(child->parent(), window);
  }
  QVERIFY(names.contains(QStringLiteral("Задание")));
  QVERIFY(!names.contains(QStringLiteral("Афоризъм")));
  QCOMPARE(window->indexOfChild(Accessible(form_->Text1(1).widget())), -1);
}

// Reading by object (a screen reader's object navigation, flat review) goes through the
// window's children in this order; the tab order is another.
void AccessibilityTest::controlsComeInReadingOrder() {
  QStringList expected;
  for (const LayoutRow& row : WindowLayout()) {
    if (row.shown && row.kind != "window") expected << row.name;
  }
  QStringList read;
  for (QAccessibleInterface* child : Children(Accessible(form_.get()))) {
    read << child->text(QAccessible::Name);
  }
  QCOMPARE(read, expected);
}

void AccessibilityTest::boxValueIsOneAttributeRun_data() {
  QTest::addColumn<int>("box");
  QTest::addColumn<QString>("value");
  QTest::newRow("one digit") << 0 << "2";
  QTest::newRow("two digits") << 0 << "18";
  QTest::newRow("a result") << 3 << "32767";
  QTest::newRow("empty") << 1 << "";
}

void AccessibilityTest::boxValueIsOneAttributeRun() {
  QFETCH(int, box);
  QFETCH(QString, value);
  form_->Text2(box).SetText(value);
  QAccessibleTextInterface* text = Accessible(form_->Text2(box).widget())->textInterface();
  QVERIFY(text);
  QCOMPARE(text->characterCount(), value.size());
  for (int offset = 0; offset <= value.size(); ++offset) {
    int start = -2;
    int end = -2;
    const QString attributes = text->attributes(offset, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, int(value.size()));
    QVERIFY2(attributes.contains(QStringLiteral("font-size:12pt;")), qPrintable(attributes));
  }
  int start = 0;
  int end = 0;
  text->attributes(int(value.size()) + 1, &start, &end);
  QCOMPARE(start, -1);
  QCOMPARE(end, -1);
}

void AccessibilityTest::readOnlyBoxesRefuseEveryEdit_data() {
  QTest::addColumn<QString>("control");
  QTest::newRow("result base") << "Text2_2";
  QTest::newRow("result exponent") << "Text2_3";
  QTest::newRow("assignment") << "Text1_0";
}

void AccessibilityTest::readOnlyBoxesRefuseEveryEdit() {
  QFETCH(QString, control);
  form_->Command1(0)->click();  // the result boxes then hold text
  auto* widget = form_->findChild<QWidget*>(control);
  QAccessibleInterface* box = Accessible(widget);
  const QString before = box->text(QAccessible::Value);
  QVERIFY(!before.isEmpty());

  QVERIFY(box->state().readOnly);
  QVERIFY(!box->state().editable);
  QVERIFY(!box->editableTextInterface());
  box->setText(QAccessible::Value, QStringLiteral("99"));
  QCOMPARE(box->text(QAccessible::Value), before);
  // Through the interface even where a client kept it from before.
  auto* editable = dynamic_cast<QAccessibleEditableTextInterface*>(box);
  QVERIFY(editable);
  editable->replaceText(0, 1, QStringLiteral("7"));
  editable->insertText(0, QStringLiteral("7"));
  editable->deleteText(0, 1);
  QCOMPARE(box->text(QAccessible::Value), before);
}

void AccessibilityTest::exponentBoxesAreEditable() {
  QAccessibleInterface* box = Accessible(LineEdit(*form_, 0));
  QVERIFY(box->state().editable);
  QVERIFY(!box->state().readOnly);
  QAccessibleEditableTextInterface* editable = box->editableTextInterface();
  QVERIFY(editable);
  editable->replaceText(0, 1, QStringLiteral("18"));
  QCOMPARE(form_->Text2(0).Text(), QStringLiteral("18"));
  editable->insertText(2, QStringLiteral("5"));
  editable->deleteText(0, 1);
  QCOMPARE(form_->Text2(0).Text(), QStringLiteral("85"));
  box->setText(QAccessible::Value, QStringLiteral("3"));
  QCOMPARE(form_->Text2(0).Text(), QStringLiteral("3"));
}

// Changes to a box's text as Qt's line edit tells them, and as a screen reader is then told of
// them:
// "-" a removal, "+" an insertion, each at an offset of the text as it stands by then.
void AccessibilityTest::typingIsToldAsTheTextChanged_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("sent");
  QTest::addColumn<QString>("told");
  QTest::addColumn<QString>("after");
  // Typed over a selection, the new text comes first (see the event correction).
  QTest::newRow("a digit over the whole value") << "18"
                                                << "-0:18 +0:2"
                                                << "+0:2 -1:18"
                                                << "2";
  QTest::newRow("a digit over a part") << "182"
                                       << "-1:8 +1:5"
                                       << "+1:5 -2:8"
                                       << "152";
  QTest::newRow("Backspace") << "18"
                             << "-1:8"
                             << "-1:8"
                             << "1";
  QTest::newRow("a removal, then an insertion elsewhere") << "18"
                                                          << "-0:1 +1:5"
                                                          << "-0:1 +1:5"
                                                          << "85";
  QTest::newRow("a digit typed") << "1"
                                 << "+1:8"
                                 << "+1:8"
                                 << "18";
}

void AccessibilityTest::typingIsToldAsTheTextChanged() {
  QFETCH(QString, before);
  QFETCH(QString, sent);
  QFETCH(QString, told);
  QFETCH(QString, after);
  QLineEdit* edit = LineEdit(*form_, 0);
  // Qt sends events only while a screen reader listens, which it cannot here: they go to the
  // program's handler directly, as Qt would pass them.
  const QAccessible::UpdateHandler program = QAccessible::installUpdateHandler(nullptr);
  QAccessible::installUpdateHandler(program);
  QVERIFY(program && program != &Record);
  text_changes.clear();
  for (const QString& change : sent.split(QLatin1Char(' '))) {
    const int offset = change.mid(1, change.indexOf(QLatin1Char(':')) - 1).toInt();
    const QString text = change.mid(change.indexOf(QLatin1Char(':')) + 1);
    if (change.startsWith(QLatin1Char('-'))) {
      QAccessibleTextRemoveEvent removal(edit, offset, text);
      program(&removal);
    } else {
      QAccessibleTextInsertEvent insertion(edit, offset, text);
      program(&insertion);
    }
  }
  // A removal may wait until the key has been handled.
  QCoreApplication::processEvents();

  QString rebuilt = before;
  QStringList kinds;
  for (const TextChange& change : std::as_const(text_changes)) {
    QCOMPARE(change.box, edit);
    QVERIFY2(change.position >= 0 && change.position <= rebuilt.size(),
             qPrintable(QString::number(change.position)));
    const QString place = QString::number(change.position) + QLatin1Char(':') + change.text;
    if (change.type == QAccessible::TextInserted) {
      kinds << QLatin1Char('+') + place;
      rebuilt.insert(change.position, change.text);
    } else if (change.type == QAccessible::TextRemoved) {
      kinds << QLatin1Char('-') + place;
      QCOMPARE(rebuilt.mid(change.position, change.text.size()), change.text);
      rebuilt.remove(change.position, change.text.size());
    } else {
      QFAIL("the whole text told as updated");
    }
  }
  QCOMPARE(kinds.join(QLatin1Char(' ')), told);
  QCOMPARE(rebuilt, after);
}

// Both kinds of box answer a range that starts before the text or ends past it the same way.
void AccessibilityTest::rangesAreClampedAlike_data() {
  QTest::addColumn<QString>("control");
  QTest::newRow("exponent") << "Text2_0";
  QTest::newRow("assignment") << "Text1_0";
}

void AccessibilityTest::rangesAreClampedAlike() {
  QFETCH(QString, control);
  auto* widget = form_->findChild<QWidget*>(control);
  if (control == QLatin1String("Text2_0")) form_->Text2(0).SetText(QStringLiteral("32767"));
  QAccessibleTextInterface* text = Accessible(widget)->textInterface();
  const QString whole = text->text(0, text->characterCount());
  QVERIFY(whole.size() >= 5);
  QCOMPARE(text->text(-3, 2), whole.left(2));
  QCOMPARE(text->text(3, -1), whole.mid(3));
  QCOMPARE(text->text(2, text->characterCount() + 10), whole.mid(2));
  text->setSelection(0, -4, 2);
  int start = -1;
  int end = -1;
  text->selection(0, &start, &end);
  QCOMPARE(start, 0);
  QCOMPARE(end, 2);
  text->setCursorPosition(text->characterCount() + 99);
  QCOMPARE(text->cursorPosition(), text->characterCount());
}

// A screen reader's mouse and review follow the characters where they are drawn.
void AccessibilityTest::characterPlacesFollowTheText() {
  form_->Text2(3).SetText(QStringLiteral("32767"));
  QLineEdit* edit = LineEdit(*form_, 3);
  edit->repaint();  // a screen reader asks where the text is drawn
  QAccessibleTextInterface* text = Accessible(edit)->textInterface();
  const QRect box(edit->mapToGlobal(QPoint(0, 0)), edit->size());
  int previous_right = box.left();
  for (int offset = 0; offset < 5; ++offset) {
    const QRect character = text->characterRect(offset);
    QVERIFY2(box.contains(character), qPrintable(QString::number(offset)));
    QVERIFY(character.left() >= previous_right - 1);
    previous_right = character.right();
    QCOMPARE(text->offsetAtPoint(character.center()), offset);
  }
  QVERIFY(text->characterRect(5).isNull());

  // The ink of the digits, as drawn, lies within the characters' places.
  const QImage drawn = edit->grab().toImage();
  const QColor ink = edit->palette().color(QPalette::Text);
  // Inside the box's frame, which may be drawn in a dark shade too.
  const int frame = 3;
  int ink_left = drawn.width();
  int ink_right = -1;
  for (int x = frame; x < drawn.width() - frame; ++x) {
    for (int y = frame; y < drawn.height() - frame; ++y) {
      const QColor pixel = drawn.pixelColor(x, y);
      if (qAbs(pixel.lightness() - ink.lightness()) < 60) {
        ink_left = qMin(ink_left, x);
        ink_right = qMax(ink_right, x);
      }
    }
  }
  QVERIFY(ink_right > ink_left);
  const QPoint origin = box.topLeft();
  QVERIFY2(
      text->characterRect(0).left() - origin.x() <= ink_left + 1,
      qPrintable(
          QStringLiteral("%1 > %2").arg(text->characterRect(0).left() - origin.x()).arg(ink_left)));
  QVERIFY2(text->characterRect(4).right() - origin.x() >= ink_right - 1,
           qPrintable(QStringLiteral("%1 < %2")
                          .arg(text->characterRect(4).right() - origin.x())
                          .arg(ink_right)));

  QAccessibleTextInterface* assignment = Accessible(form_->Text1(0).widget())->textInterface();
  const QRect first = assignment->characterRect(0);
  QVERIFY(
      QRect(form_->Text1(0).widget()->mapToGlobal(QPoint(0, 0)), form_->Text1(0).widget()->size())
          .contains(first));
  QCOMPARE(assignment->offsetAtPoint(first.center()), 0);
}

void AccessibilityTest::assignmentLinesAreTheWrappedLines() {
  QAccessibleTextInterface* text = Accessible(form_->Text1(0).widget())->textInterface();
  const QString heading = QStringLiteral("Основа и степенен показател");
  int start = -1;
  int end = -1;
  QCOMPARE(text->textAtOffset(3, QAccessible::LineBoundary, &start, &end), heading);
  QCOMPARE(start, 0);
  QCOMPARE(end, int(heading.size()));
  // The second paragraph is wider than the box: its first line ends before the paragraph does.
  const QString line = text->textAfterOffset(3, QAccessible::LineBoundary, &start, &end);
  QCOMPARE(start, int(heading.size()) + 1);
  QVERIFY2(line.startsWith(QStringLiteral("Да се състави проект")), qPrintable(line));
  const QString paragraph = text->textAtOffset(start, QAccessible::ParagraphBoundary, &start, &end);
  QVERIFY2(paragraph.size() > line.size() && paragraph.startsWith(line), qPrintable(line));
  QCOMPARE(text->textBeforeOffset(start, QAccessible::LineBoundary, &start, &end), heading);
  QCOMPARE(text->characterCount(), 494 - 9);  // the box keeps one character a line break
}

void AccessibilityTest::onlyTheKeyboardFocusIsFocused() {
  QAccessibleInterface* window = Accessible(form_.get());
  QCOMPARE(QApplication::focusWidget(), form_->Text1(0).widget());
  QCOMPARE(Focused(window), QStringList{QStringLiteral("Задание")});

  QListWidget* list = form_->List1(1).widget();
  list->setFocus();
  QCOMPARE(Focused(window), QStringList{QStringLiteral("2")});
  QCOMPARE(Accessible(list)->focusChild(), Accessible(list)->child(0));
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(Focused(window), QStringList{QStringLiteral("4")});

  form_->Command1(1)->setFocus();
  QCOMPARE(Focused(window), QStringList{QStringLiteral("Изчисти")});
  QVERIFY(!Accessible(list)->focusChild());
  QVERIFY(Accessible(list)->child(1)->state().selected);
}

void AccessibilityTest::focusEnteringAListGoesToItsBase() {
  QListWidget* list = form_->List1(0).widget();
  form_->List1(0).SetListIndex(2);
  QTest::keyClick(form_->Text1(0).widget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), list);
  QAccessibleInterface* focused = Accessible(list)->focusChild();
  QVERIFY(focused);
  QCOMPARE(focused->text(QAccessible::Name), QStringLiteral("8"));
  QCOMPARE(focused->role(), QAccessible::ListItem);
  QCOMPARE(Accessible(list)->indexOfChild(focused), 2);
  QVERIFY(focused->state().focused && focused->state().selected);
  QVERIFY(!Accessible(list)->state().focused);
}

void AccessibilityTest::clicksAreAnnounced_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<QString>("exponent");
  QTest::addColumn<QString>("announcement");
  QTest::newRow("Изчисли") << 0 << "3"
                           << "2 на степен 3, по 2 на степен 1, е равно на 2 на степен 4";
  QTest::newRow("Изчисли, an empty box") << 0 << ""
                                         << "2 на степен 0, по 2 на степен 1, е равно на 2 на "
                                            "степен 1";
  QTest::newRow("Изчисли, a fraction") << 0 << "2.5"
                                       << "2 на степен 2,5, по 2 на степен 1, е равно на 2 на "
                                          "степен 4";
  QTest::newRow("Изчисти") << 1 << "3"
                           << "Въведените данни и резултатите са изтрити";
}

void AccessibilityTest::clicksAreAnnounced() {
  QFETCH(int, button);
  QFETCH(QString, exponent);
  QFETCH(QString, announcement);
  form_->Text2(0).SetText(exponent);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  announced.clear();
#endif
  QWidget* pressed = form_->Command1(button);
  pressed->setFocus();
  QTest::keyClick(pressed, Qt::Key_Space);

  QCOMPARE(QApplication::focusWidget(), pressed);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QCOMPARE(announced, QStringList{announcement});
  QCOMPARE(announced_by, pressed);
#else
  QAccessibleInterface* focus = Accessible(pressed);
  QCOMPARE(focus->text(QAccessible::Description), announcement);

  // Once the focus moves on, the button no longer describes itself with it.
  LineEdit(*form_, 1)->setFocus();
  QCOMPARE(focus->text(QAccessible::Description), QString());
#endif
}

// An overflow is told by its report alone: nothing is announced for the click, least of all
// the equation of the calculation before it. The next calculation is announced again.
void AccessibilityTest::overflowIsNotAnnounced() {
  MainForm& form = *form_;
  QWidget* compute = form.Command1(0);
  form.Text2(0).SetText(QStringLiteral("3"));
  compute->setFocus();
  ForgetHeard();
  QTest::keyClick(compute, Qt::Key_Space);
  const QString earlier =
      QStringLiteral("2 на степен 3, по 2 на степен 1, е равно на 2 на степен 4");
  QCOMPARE(Heard(), QStringList{earlier});

  // The pupil goes back to the box, types an exponent too large, and presses again.
  LineEdit(form, 0)->setFocus();
  form.Text2(0).SetText(QStringLiteral("32767"));
  compute->setFocus();
  ForgetHeard();
  ReportWatcher report;
  QTest::keyClick(compute, Qt::Key_Space);
  QCOMPARE(Heard(), QStringList());
  QVERIFY(report.Wait());
  QCOMPARE(Heard(), QStringList());

  form.Text2(0).SetText(QStringLiteral("-5"));
  QTRY_COMPARE(QApplication::focusWidget(), compute);
  QTest::keyClick(compute, Qt::Key_Space);
  QCOMPARE(
      Heard(),
      QStringList{QStringLiteral("2 на степен -5, по 2 на степен 1, е равно на 2 на степен -4")});
}

// With the report up, what a client asks of the window is refused and changes nothing; once
// it is dismissed, the same request is granted.
void AccessibilityTest::requestsBehindTheReportAreRefused_data() {
  QTest::addColumn<QString>("request");
  QTest::newRow("a base chosen by its item's action") << "item action";
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  QTest::newRow("a base chosen through the list's selection") << "selection";
#endif
  QTest::newRow("an exponent set as the box's value") << "value";
  QTest::newRow("an exponent edited as editable text") << "editable text";
}

void AccessibilityTest::requestsBehindTheReportAreRefused() {
  QFETCH(QString, request);
  MainForm& form = *form_;
  QAccessibleInterface* list = Accessible(form.List1(1).widget());
  QAccessibleInterface* box = Accessible(LineEdit(form, 1));
  // Chooses 16 or writes 4; whether it was granted, where the request gives an answer.
  const auto ask = [&]() -> bool {
    if (request == QLatin1String("item action")) {
      list->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    } else if (request == QLatin1String("selection")) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
      return list->selectionInterface()->select(list->child(3));
#endif
    } else if (request == QLatin1String("value")) {
      box->setText(QAccessible::Value, QStringLiteral("4"));
    } else {
      box->editableTextInterface()->replaceText(0, 1, QStringLiteral("4"));
    }
    return true;
  };

  form.Text2(0).SetText(QStringLiteral("32767"));
  ReportWatcher report([](QMessageBox*) {});
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  QTRY_COMPARE(report.seen, 1);
  QVERIFY(ReportWatcher::VisibleReport());
  const bool granted = ask();
  QVERIFY(EventLoopRanPastPostedEvents());
  QCOMPARE(form.List1(1).ListIndex(), 0);
  QCOMPARE(form.Text2(1).Text(), QStringLiteral("1"));
  if (request == QLatin1String("selection")) QVERIFY(!granted);

  ReportWatcher::VisibleReport()->accept();
  QVERIFY(report.Wait());
  QVERIFY(ask());
  QTRY_VERIFY(form.List1(1).ListIndex() == 3 || form.Text2(1).Text() == QLatin1String("4"));
}

// The message box's one button, as a screen reader finds it: a default push button named by its
// text, with no accelerator text (Qt's own gives "Enter", which its bridge offers as the key
// of the button's focus action) and no key for any action, and pressed through its action it
// dismisses the message box.
void AccessibilityTest::messageBoxButtonHasNoKeyButPresses() {
  MainForm& form = *form_;
  form.Text2(0).SetText(QStringLiteral("32767"));
  ReportWatcher report([](QMessageBox*) {});
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  QTRY_COMPARE(report.seen, 1);
  QMessageBox* shown = ReportWatcher::VisibleReport();
  QVERIFY(shown);
  QAbstractButton* ok = shown->button(QMessageBox::Ok);
  QVERIFY(ok);
  QAccessibleInterface* button = Accessible(ok);
  QVERIFY(button && button->isValid());
  QCOMPARE(button->role(), QAccessible::Button);
  // Its text as the toolkit's translation gives it ("Добре" in the program), without the
  // mnemonic's mark.
  QVERIFY(!ok->text().isEmpty());
  QCOMPARE(button->text(QAccessible::Name), QString(ok->text()).remove(QLatin1Char('&')));
  QVERIFY(button->state().focusable && button->state().defaultButton);
  QCOMPARE(button->text(QAccessible::Accelerator), QString());
  QAccessibleActionInterface* actions = button->actionInterface();
  QVERIFY(actions);
  const QStringList names = actions->actionNames();
  QVERIFY2(names.contains(QAccessibleActionInterface::pressAction()), qPrintable(names.join(',')));
  for (const QString& name : names) {
    QCOMPARE(actions->keyBindingsForAction(name).join(QString()), QString());
  }
  actions->doAction(QAccessibleActionInterface::pressAction());
  QVERIFY(report.Wait());
  QCOMPARE(report.seen, 1);
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
