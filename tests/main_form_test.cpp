// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form/main_form.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "report_watcher.h"
#include "runtime/overflow_error.h"
#include "shown_form.h"
#include "ui/widgets/coloured_button.h"
#include "window_layout.h"

using ui::MainForm;

namespace {

// Drives the real main form with simulated mouse, keyboard and accessibility input, then compares
// the text boxes, selections, focus and drawn pixels with what is expected. A fresh form is built,
// loaded and shown before each test or data row and destroyed afterwards, so no test sees
// another's input. Calculation tests pick bases in two lists, type exponents into the first two
// boxes, press a button and read all four boxes back. Overflow tests also watch for the message
// box that the click brings up. Position, colour and tab order tests take their expected values
// from the shared window layout.
const QString kCaption = QStringLiteral("Математика - произведение от степени");

// Gives nullptr if the control is not a QPlainTextEdit; callers use the result unchecked.
QPlainTextEdit* Assignment(MainForm& form) {
  return qobject_cast<QPlainTextEdit*>(form.Text1(0).widget());
}

// Replaces a box's text the way a pupil does: select everything, then type.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  // Typing an empty string sends no key at all and would leave the selected old text in place, so
  // it has to be deleted explicitly.
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Delete);
  } else {
    QTest::keyClicks(edit, text);
  }
}

void ClickBase(QListWidget* list, const QString& base) {
  const QList<QListWidgetItem*> found = list->findItems(base, Qt::MatchExactly);
  // A failed check here returns from this helper only: the failure is recorded, but the calling
  // test runs on. The exact match matters, since a substring search for "2" would also find "32".
  QVERIFY2(found.size() == 1, qPrintable(base));
  // An item scrolled out of view has a rectangle outside the viewport, and a click at its centre
  // would miss it.
  list->scrollToItem(found.first());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(found.first()).center());
}

// A control by the name the form's code uses, such as "Text2(3)", through the widget's object
// name "Text2_3"; nullptr for no such control.
QWidget* ControlNamed(MainForm& form, QString name) {
  name.replace(QLatin1Char('('), QLatin1Char('_')).remove(QLatin1Char(')'));
  return form.findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

QStringList BoxTexts(MainForm& form) {
  QStringList texts;
  for (int i = 0; i < 4; ++i) texts << form.Text2(i).Text();
  return texts;
}

// Clears the alpha byte, so that only red, green and blue are left to compare.
QRgb PixelAt(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// A key held down, as a desktop's key repeat sends it (X's is 660 ms, then 25 a second): one
// fresh press, then a repeated release and press for each repeat, then the release; each to the
// focused control of that moment, with the program's events run between them.
void HoldKey(Qt::Key key, Qt::KeyboardModifiers modifiers, int repeats) {
  const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
  const auto send = [&](QEvent::Type type, bool repeated) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QKeyEvent event(type, key, modifiers, text, repeated);
    QApplication::sendEvent(focus, &event);
    QCoreApplication::processEvents();
  };
  send(QEvent::KeyPress, false);
  for (int repeat = 0; repeat < repeats; ++repeat) {
    send(QEvent::KeyRelease, true);
    send(QEvent::KeyPress, true);
  }
  send(QEvent::KeyRelease, false);
}

// Text dragged from another program and dropped in the middle of a box, as the window system
// tells the box of it: the drag entering, moving, dropping. Qt delivers the drop only to a
// control that took the drag as it entered.
void DropText(QWidget* box, const QString& text) {
  QMimeData dragged;
  dragged.setText(text);
  const QPoint middle = box->rect().center();
  QDragEnterEvent enter(middle, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &enter);
  QDragMoveEvent move(middle, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(box, &move);
  QDropEvent drop(middle, Qt::CopyAction, &dragged, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(box, &drop);
}

// Presses a button through its accessible action, as voice control or switch access does.
void PressThroughAccessibility(QWidget* button) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
  QVERIFY(accessible && accessible->actionInterface());
  accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void designStateBeforeLoad();
  void stateAfterLoad();
  void clicks_data();
  void clicks();
  void newInputLeavesOldResult();
  void listSelectsOneBaseAtATime_data();
  void listSelectsOneBaseAtATime();
  void overflowIsReportedAndSurvived();
  void reportHoldsTheWindowBack_data();
  void reportHoldsTheWindowBack();
  void handlerPassesOverflowOnAndIgnoresOtherIndexes();
  void resultBoxesAreReadOnlyButSelectable_data();
  void resultBoxesAreReadOnlyButSelectable();
  void assignmentCannotBeEdited();
  void assignmentIsReadByKeyboard();
  void tabOrder();
  void enterAndEscapePressNothing();
  void keysPressFocusedButton_data();
  void keysPressFocusedButton();
  void heldKeyPressesOnce_data();
  void heldKeyPressesOnce();
  void geometry_data();
  void geometry();
  void textAlignment_data();
  void textAlignment();
  void windowIsFixedSizeWithIcon();
  void windowRefusesFullScreen();
  void colours_data();
  void colours();
  void boxesAreDrawnOverLabels_data();
  void boxesAreDrawnOverLabels();
  void fontHasCyrillicGlyphs();
  void listsAndAssignmentScroll();

 private:
  std::unique_ptr<MainForm> form_;
  QTimer unexpected_reports_;
};

void MainFormTest::init() {
  // A report no test waits for would hold the test inside its own event loop until the test's
  // time runs out; it fails the test at once instead, and is answered so that the test ends.
  unexpected_reports_.callOnTimeout([] {
    if (ReportWatcher::alive > 0) return;
    QMessageBox* report = ReportWatcher::VisibleReport();
    if (!report) return;
    const QByteArray what = "an unexpected report: " + report->text().toUtf8();
    report->accept();
    QTest::qFail(what.constData(), __FILE__, __LINE__);
  });
  unexpected_reports_.start(50);
  form_ = std::make_unique<MainForm>();
  QVERIFY(ShowLoadedForm(*form_));
}

void MainFormTest::cleanup() {
  form_.reset();
  unexpected_reports_.stop();
  unexpected_reports_.disconnect();
}

// What the description alone gives, before the load step selects and locks.
void MainFormTest::designStateBeforeLoad() {
  // A form of its own, since the one from init has already been loaded. Form_Load is called
  // directly below, so the state can be read on both sides of it.
  MainForm fresh;
  QCOMPARE(fresh.List1(0).ListIndex(), -1);
  QCOMPARE(fresh.List1(1).ListIndex(), -1);
  QVERIFY(!fresh.Text2(2).Locked());
  QVERIFY(fresh.Text2(3).Locked());
  QCOMPARE(BoxTexts(fresh), QStringList({"1", "1", "", ""}));

  // Loading must select the first base in both lists and lock Text2(2); Text2(3) was locked before
  // that.
  fresh.Form_Load();
  QCOMPARE(fresh.List1(0).ListIndex(), 0);
  QCOMPARE(fresh.List1(1).ListIndex(), 0);
  QVERIFY(fresh.Text2(2).Locked());
}

void MainFormTest::stateAfterLoad() {
  MainForm& form = *form_;
  QVERIFY(form.windowTitle().endsWith(QLatin1Char(' ') + kCaption));
  // Something must stand before the caption besides the single space that the check above asks
  // for.
  QVERIFY(form.windowTitle().size() > kCaption.size() + 1);

  for (int a = 0; a < 2; ++a) {
    QCOMPARE(form.List1(a).ListIndex(), 0);
    QListWidget* list = form.List1(a).widget();
    QStringList items;
    for (int row = 0; row < list->count(); ++row) items << list->item(row)->text();
    QCOMPARE(items, QStringList({"2", "4", "8", "16", "32", "64"}));
  }
  QCOMPARE(BoxTexts(form), QStringList({"1", "1", "", ""}));
  QVERIFY(!form.Text2(0).Locked());
  QVERIFY(!form.Text2(1).Locked());
  QVERIFY(form.Text2(2).Locked());
  QVERIFY(form.Text2(3).Locked());

  const QString assignment = form.Text1(0).Text();
  // The length counts each of the nine line breaks as two characters, \r and \n. tabOrder relies
  // on the same 494 to show that Tab typed nothing into this box.
  QCOMPARE(assignment.size(), 494);
  QCOMPARE(assignment.count(QStringLiteral("\r\n")), 9);
  QVERIFY(assignment.startsWith(QStringLiteral("Основа и степенен показател\r\nДа се състави")));
  QVERIFY(assignment.endsWith(QStringLiteral("и изведените резултати.\r\n")));
  QVERIFY(form.Text1(0).Locked());

  const QString aphorism = form.Text1(1).Text();
  QCOMPARE(aphorism.size(), 114);
  QVERIFY(aphorism.endsWith(QStringLiteral("колко трудно е било. \r\n")));
  // The second text is filled in but must stay out of sight.
  QVERIFY(!form.Text1(1).widget()->isVisible());

  QCOMPARE(QApplication::focusWidget(), form.Text1(0).widget());
  QCOMPARE(form.Label1(0)->text(), QStringLiteral("Математика - основа и степенен показател"));
  QCOMPARE(form.Command1(0)->text(), QStringLiteral("Изчисли"));
  QCOMPARE(form.Command1(1)->text(), QStringLiteral("Изчисти"));
  const QStringList signs = {form.Label1(1)->text(), form.Label1(2)->text(), form.Label1(3)->text(),
                             form.Label1(4)->text(), form.Label1(5)->text()};
  QCOMPARE(signs, QStringList({"^", "^", "^", "*", "="}));

  // The program's version lives in its file metadata only.
  QVERIFY(!form.windowTitle().contains(QStringLiteral("1.00")));
  // The search goes through all descendants, not just direct children. A widget without one of
  // these properties gives an invalid QVariant, which turns into an empty string and passes.
  for (const QWidget* child : form.findChildren<QWidget*>()) {
    for (const char* property : {"text", "plainText", "windowTitle", "toolTip"}) {
      const QString value = child->property(property).toString();
      QVERIFY2(!value.contains(QStringLiteral("1.00")), property);
    }
  }
}

// Each row: what the pupil picks and types (a null text leaves the box as it is), the
// buttons pressed in order (0 computes, 1 clears), and the four boxes afterwards.
void MainFormTest::clicks_data() {
  QTest::addColumn<QString>("base1");
  QTest::addColumn<QString>("exponent1");
  QTest::addColumn<QString>("base2");
  QTest::addColumn<QString>("exponent2");
  QTest::addColumn<QList<int>>("buttons");
  QTest::addColumn<QStringList>("boxes");

  // A null string, which is not the same as an empty one: clicks() tests isNull(), so "" in a row
  // would clear the box, while this leaves its text alone.
  const QString keep;
  // clang-format off
  QTest::newRow("compute at start")             << "2"  << keep    << "2"  << keep   << QList<int>{0}    << QStringList{"1", "1", "2", "2"};
  // 8 is 2^3 and 16 is 2^4, so the exponent is 3*2 + 4*3 = 18. The third box gets the common base
  // 2, the fourth the exponent, and the typed exponents stay as they were.
  QTest::newRow("8^2 * 16^3")                   << "8"  << "2"     << "16" << "3"    << QList<int>{0}    << QStringList{"2", "3", "2", "18"};
  // 64 is 2^6 and 32 is 2^5: 6*3 + 5*2 = 28. These bases are at the end of the lists, so the click
  // has to scroll to them first.
  QTest::newRow("64^3 * 32^2, lowest items")    << "64" << "3"     << "32" << "2"    << QList<int>{0}    << QStringList{"3", "2", "2", "28"};
  QTest::newRow("clear at start")               << "2"  << keep    << "2"  << keep   << QList<int>{1}    << QStringList{"", "", "", ""};
  // The emptied exponent boxes count as zero, so the result is 2^0 and not an error.
  QTest::newRow("compute after clear")          << "2"  << keep    << "2"  << keep   << QList<int>{1, 0} << QStringList{"", "", "2", "0"};
  QTest::newRow("clear after compute")          << "8"  << "2"     << "16" << "3"    << QList<int>{0, 1} << QStringList{"", "", "", ""};
  // 2*5 + 3*(-1) = 7. The second press must give the same, so a result left in the boxes may not
  // feed into the next calculation.
  QTest::newRow("compute twice")                << "4"  << "5"     << "8"  << "-1"   << QList<int>{0, 0} << QStringList{"5", "-1", "2", "7"};
  QTest::newRow("largest exponent")             << "2"  << "32767" << "2"  << "0"    << QList<int>{0}    << QStringList{"32767", "0", "2", "32767"};
  // 2.5 lies halfway between 2 and 3 and goes to the even 2.
  QTest::newRow("fraction rounds half to even") << "2"  << "2.5"   << "2"  << "0"    << QList<int>{0}    << QStringList{"2.5", "0", "2", "2"};
  // Text without a leading number counts as 0, and "7xyz" as its leading 7, which gives 1*0 + 1*7
  // = 7. The boxes keep the text as typed.
  QTest::newRow("letters count as zero")        << "2"  << "abc"   << "2"  << "7xyz" << QList<int>{0}    << QStringList{"abc", "7xyz", "2", "7"};
  // clang-format on
}

void MainFormTest::clicks() {
  QFETCH(QString, base1);
  QFETCH(QString, exponent1);
  QFETCH(QString, base2);
  QFETCH(QString, exponent2);
  QFETCH(QList<int>, buttons);
  QFETCH(QStringList, boxes);
  MainForm& form = *form_;

  ClickBase(form.List1(0).widget(), base1);
  if (!exponent1.isNull()) TypeInto(LineEdit(form, 0), exponent1);
  ClickBase(form.List1(1).widget(), base2);
  if (!exponent2.isNull()) TypeInto(LineEdit(form, 1), exponent2);
  for (int button : buttons) QTest::mouseClick(form.Command1(button), Qt::LeftButton);

  QCOMPARE(BoxTexts(form), boxes);
  // Clearing must also put both lists back on their first base. The rows that end with a
  // calculation check the boxes only.
  if (buttons.last() == 1) {
    QCOMPARE(form.List1(0).ListIndex(), 0);
    QCOMPARE(form.List1(1).ListIndex(), 0);
  }
}

void MainFormTest::newInputLeavesOldResult() {
  MainForm& form = *form_;
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  TypeInto(LineEdit(form, 0), QStringLiteral("9"));
  ClickBase(form.List1(1).widget(), QStringLiteral("64"));
  // The result is still the 2^2 of the first press, although both inputs have changed since. Only
  // the next press brings 1*9 + 6*1 = 15.
  QCOMPARE(BoxTexts(form), QStringList({"9", "1", "2", "2"}));
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  QCOMPARE(BoxTexts(form), QStringList({"9", "1", "2", "15"}));
}

// Picking another base with a modifier held still leaves exactly that one base chosen.
void MainFormTest::listSelectsOneBaseAtATime_data() {
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::newRow("plain click") << Qt::KeyboardModifiers();
  QTest::newRow("ctrl+click") << Qt::KeyboardModifiers(Qt::ControlModifier);
  QTest::newRow("shift+click") << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void MainFormTest::listSelectsOneBaseAtATime() {
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QListWidget* list = form_->List1(0).widget();
  // The list starts on "2", so both clicks move an existing selection. In a list that allowed
  // several choices, Ctrl would add to it and Shift would stretch it over the rows between.
  for (const char* base : {"8", "32"}) {
    QListWidgetItem* item = list->findItems(QString::fromLatin1(base), Qt::MatchExactly).value(0);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(item).center());
    QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{item});
  }
  // Select-all must not widen the choice either: the one selected item is still "32", at position
  // 4 counted from 0.
  QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(list->selectedItems().size(), 1);
  QCOMPARE(form_->List1(0).ListIndex(), 4);
}

void MainFormTest::overflowIsReportedAndSurvived() {
  MainForm& form = *form_;
  ClickBase(form.List1(0).widget(), QStringLiteral("8"));
  TypeInto(LineEdit(form, 0), QStringLiteral("2"));
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  // 3*2 + 1*1 = 7. This good result is there on purpose, so that the empty result boxes after the
  // overflow prove that the old values were removed.
  QCOMPARE(BoxTexts(form), QStringList({"2", "1", "2", "7"}));

  ClickBase(form.List1(0).widget(), QStringLiteral("2"));
  // With base 2 in both lists the sum is 32767 + 1 = 32768, one more than a 16-bit integer holds.
  TypeInto(LineEdit(form, 0), QStringLiteral("32767"));
  ReportWatcher report;
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);

  QVERIFY(report.Wait());
  QCOMPARE(report.seen, 1);
  QCOMPARE(report.title, form.windowTitle());
  QCOMPARE(report.text, QStringLiteral("Грешка по време на изпълнение '6':\n\nПрепълване"));
  // The exponents as typed, and no result beside them.
  QCOMPARE(BoxTexts(form), QStringList({"32767", "1", "", ""}));
  QVERIFY(form.isVisible());

  TypeInto(LineEdit(form, 1), QStringLiteral("-5"));
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  // The form must still calculate after a report: 32767 - 5 = 32762. The count checked next stays
  // at 1, so this press opened no report.
  QCOMPARE(BoxTexts(form), QStringList({"32767", "-5", "2", "32762"}));
  QCOMPARE(report.seen, 1);

  // Every overflow is reported, the same way, however often.
  TypeInto(LineEdit(form, 1), QStringLiteral("1"));
  // A new watcher, so that its count and texts come from the second overflow alone.
  ReportWatcher again;
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  QVERIFY(again.Wait());
  QCOMPARE(again.seen, 1);
  QVERIFY(!again.gave_up);
  QCOMPARE(again.title, form.windowTitle());
  QCOMPARE(again.text, report.text);
  QCOMPARE(BoxTexts(form), QStringList({"32767", "1", "", ""}));
}

// With the report up, whatever reaches the window changes nothing and opens no second report;
// the click that raised the error has returned by then. Each row does one thing behind the
// report, and gives the boxes it must leave; the first list stays on 8.
void MainFormTest::reportHoldsTheWindowBack_data() {
  QTest::addColumn<QString>("behind");
  QTest::addColumn<QStringList>("boxes");
  const QStringList unchanged = {"32767", "1", "", ""};
  QTest::newRow("Изчисли pressed through accessibility") << "press 0" << unchanged;
  // Code may still set a box; a calculation behind the report would then give 2^10.
  QTest::newRow("Изчисли pressed through accessibility, a result to give")
      << "set 3, press 0" << QStringList{"3", "1", "", ""};
  QTest::newRow("Изчисти pressed through accessibility") << "press 1" << unchanged;
  QTest::newRow("a digit typed into an exponent box") << "type 5" << unchanged;
  QTest::newRow("Space on Изчисти") << "space 1" << unchanged;
  QTest::newRow("Return on Изчисли") << "return 0" << unchanged;
  QTest::newRow("a click on Изчисти") << "click 1" << unchanged;
  QTest::newRow("a click on a base") << "click base" << unchanged;
  QTest::newRow("a digit dropped onto an exponent box") << "drop 5" << unchanged;
  QTest::newRow("an input method's commit into an exponent box") << "commit 5" << unchanged;
}

void MainFormTest::reportHoldsTheWindowBack() {
  QFETCH(QString, behind);
  QFETCH(QStringList, boxes);
  MainForm& form = *form_;
  ClickBase(form.List1(0).widget(), QStringLiteral("8"));
  TypeInto(LineEdit(form, 0), QStringLiteral("2"));
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  QCOMPARE(BoxTexts(form), QStringList({"2", "1", "2", "7"}));
  TypeInto(LineEdit(form, 0), QStringLiteral("32767"));
  form.Command1(0)->setFocus();

  // Done from the report's first sight, which comes from a timer: inside any event loop the
  // report might run, or, as it should, after the click has returned. The key rows first
  // bring the window forward by another way than the report, as a window manager or a
  // taskbar may.
  QStringList boxes_behind;
  int list_index_behind = -1;
  bool report_stayed = false;
  bool report_took_keyboard = false;
  ReportWatcher report([&](QMessageBox* shown) {
    report_took_keyboard =
        QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; });
    if (behind.startsWith(QLatin1String("set 3"))) form.Text2(0).SetText(QStringLiteral("3"));
    if (behind.startsWith(QLatin1String("type")) || behind.startsWith(QLatin1String("space")) ||
        behind.startsWith(QLatin1String("return")) || behind.startsWith(QLatin1String("commit"))) {
      form.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    if (behind.endsWith(QLatin1String("press 0"))) PressThroughAccessibility(form.Command1(0));
    if (behind == QLatin1String("press 1")) PressThroughAccessibility(form.Command1(1));
    if (behind == QLatin1String("type 5")) QTest::keyClicks(LineEdit(form, 0), QStringLiteral("5"));
    if (behind == QLatin1String("space 1")) QTest::keyClick(form.Command1(1), Qt::Key_Space);
    if (behind == QLatin1String("return 0")) QTest::keyClick(form.Command1(0), Qt::Key_Return);
    if (behind == QLatin1String("click 1")) QTest::mouseClick(form.Command1(1), Qt::LeftButton);
    if (behind == QLatin1String("click base")) ClickBase(form.List1(0).widget(), "32");
    if (behind == QLatin1String("drop 5")) DropText(LineEdit(form, 0), QStringLiteral("5"));
    if (behind == QLatin1String("commit 5")) {
      // Where the window stays active, the input method commits to its focused box.
      QTRY_COMPARE(QGuiApplication::focusWindow(), form.windowHandle());
      LineEdit(form, 0)->setFocus();
      QCOMPARE(QGuiApplication::focusObject(), LineEdit(form, 0));
      QInputMethodEvent commit;
      commit.setCommitString(QStringLiteral("5"));
      QApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    }
    // An accessible press holds the button down and clicks as it lets it go, a tenth of a
    // second later.
    for (int index = 0; index < 2; ++index) QTRY_VERIFY(!form.Command1(index)->isDown());
    boxes_behind = BoxTexts(form);
    list_index_behind = form.List1(0).ListIndex();
    report_stayed = shown->isVisible();
  });
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  const bool returned_with_report_up = ReportWatcher::VisibleReport() != nullptr;
  QTRY_COMPARE(report.seen, 1);

  QCOMPARE(boxes_behind, boxes);
  QCOMPARE(list_index_behind, 2);
  QVERIFY2(!report.gave_up, "the program was held in a report until the watcher answered it");
  QVERIFY2(report_stayed, "the report went away");
  QVERIFY2(returned_with_report_up, "the click returned only once the report was gone");
  QVERIFY2(report_took_keyboard, "the report did not take the keyboard");

  // One answer dismisses the one report, and the window takes the keyboard and clicks again.
  ReportWatcher::VisibleReport()->accept();
  QVERIFY(report.Wait());
  QTRY_COMPARE(QApplication::activeWindow(), &form);
  TypeInto(LineEdit(form, 0), QStringLiteral("-5"));
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  QCOMPARE(BoxTexts(form), QStringList({"-5", "1", "2", "-14"}));
  QCOMPARE(report.seen, 1);
}

void MainFormTest::handlerPassesOverflowOnAndIgnoresOtherIndexes() {
  MainForm& form = *form_;
  // 32767.5 is a tie that goes to the even 32768, one beyond the range. The handler is called
  // directly, without a click, so the exception itself arrives here and not a report.
  form.Text2(0).SetText(QStringLiteral("32767.5"));
  form.Text2(1).SetText(QStringLiteral("0"));
  QVERIFY_THROWS_EXCEPTION(runtime::OverflowError, form.Command1_Click(0));
  QCOMPARE(BoxTexts(form), QStringList({"32767.5", "0", "", ""}));

  // Only 0 and 1 stand for buttons. Another index must neither throw nor change a box.
  for (runtime::Integer16 index : {runtime::Integer16{2}, runtime::Integer16{-1}}) {
    form.Command1_Click(index);
    QCOMPARE(BoxTexts(form), QStringList({"32767.5", "0", "", ""}));
  }
}

void MainFormTest::resultBoxesAreReadOnlyButSelectable_data() {
  QTest::addColumn<int>("index");
  QTest::newRow("result base Text2(2)") << 2;
  QTest::newRow("result exponent Text2(3)") << 3;
}

void MainFormTest::resultBoxesAreReadOnlyButSelectable() {
  QFETCH(int, index);
  MainForm& form = *form_;
  ClickBase(form.List1(0).widget(), QStringLiteral("16"));
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  const QString shown = form.Text2(index).Text();
  // An empty box would make the comparisons below pass without proving anything. Here 16 * 2 gives
  // the base 2 and the exponent 4 + 1 = 5.
  QVERIFY(!shown.isEmpty());

  QLineEdit* box = LineEdit(form, index);
  QTest::mouseClick(box, Qt::LeftButton);
  QCOMPARE(QApplication::focusWidget(), box);
  QTest::keyClicks(box, QStringLiteral("99"));
  QTest::keyClick(box, Qt::Key_Backspace);
  QTest::keyClick(box, Qt::Key_Delete);
  QCOMPARE(form.Text2(index).Text(), shown);

  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(box->selectedText(), shown);
  // Emptied first, so that text left from an earlier copy cannot pass for the result of this one.
  QApplication::clipboard()->clear();
  QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
  QCOMPARE(QApplication::clipboard()->text(), shown);
}

void MainFormTest::assignmentCannotBeEdited() {
  MainForm& form = *form_;
  const QString before = form.Text1(0).Text();
  QPlainTextEdit* box = Assignment(form);
  QTest::keyClicks(box, QStringLiteral("xyz"));
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClick(box, Qt::Key_Backspace);
  QCOMPARE(form.Text1(0).Text(), before);

  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  // Only the lengths are compared, because selectedText() separates paragraphs with U+2029 where
  // toPlainText() has a newline. Both are one character long.
  QCOMPARE(box->textCursor().selectedText().size(), box->toPlainText().size());
}

// A screen-reader user reads the assignment line by line from where the window opens: the box
// has the focus, its cursor follows the arrow keys and Shift selects, though nothing can be
// typed.
void MainFormTest::assignmentIsReadByKeyboard() {
  MainForm& form = *form_;
  QPlainTextEdit* box = Assignment(form);
  QCOMPARE(QApplication::focusWidget(), box);
  QCOMPARE(box->textCursor().position(), 0);
  const QStringList lines = form.Text1(0).Text().split(QStringLiteral("\r\n"));

  QTest::keyClick(box, Qt::Key_Down);
  QCOMPARE(box->textCursor().blockNumber(), 1);
  QCOMPARE(box->textCursor().positionInBlock(), 0);
  QTest::keyClick(box, Qt::Key_Right);
  QTest::keyClick(box, Qt::Key_Right);
  QCOMPARE(box->textCursor().positionInBlock(), 2);
  for (int i = 0; i < 5; ++i) QTest::keyClick(box, Qt::Key_Right, Qt::ShiftModifier);
  QCOMPARE(box->textCursor().selectedText(), lines.at(1).mid(2, 5));
  // The text ends with a line end, after which the last, empty line begins.
  QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
  QCOMPARE(box->textCursor().blockNumber(), lines.size() - 1);
  QTest::keyClick(box, Qt::Key_Up);
  QCOMPARE(box->textCursor().block().text(), lines.at(lines.size() - 2));
  QCOMPARE(form.Text1(0).Text().size(), 494);
}

// The shown controls that take focus, in the order of their tab indexes: the window opens
// with the focus on the first, and Tab goes round from there.
void MainFormTest::tabOrder() {
  MainForm& form = *form_;
  QList<LayoutRow> focusable;
  for (const LayoutRow& row : WindowLayout()) {
    // Labels are left out even if they have a tab index, as they take no focus, and so are hidden
    // controls.
    if (row.shown && row.tab >= 0 && row.kind != QLatin1String("label")) focusable << row;
  }
  std::ranges::sort(focusable, {}, &LayoutRow::tab);
  QStringList expected;
  for (const LayoutRow& row : focusable) expected << row.objectName();
  // Moves the first name to the end, since the focus already rests there: from A, B, C the Tab key
  // visits B, C and then A again.
  expected << expected.takeFirst();
  QCOMPARE(QApplication::focusWidget()->objectName(), focusable.first().objectName());

  QStringList visited;
  for (qsizetype i = 0; i < expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited, expected);
  // A Tab that the assignment box had taken as text would have changed its length.
  QCOMPARE(form.Text1(0).Text().size(), 494);
}

// Neither button is a default one: Enter and Escape outside the buttons, and Escape on them,
// press nothing.
void MainFormTest::enterAndEscapePressNothing() {
  MainForm& form = *form_;
  const QList<QWidget*> controls = {form.Text1(0).widget(), form.List1(0).widget(),
                                    form.Text2(0).widget(), form.List1(1).widget(),
                                    form.Text2(1).widget(), form.Text2(2).widget(),
                                    form.Text2(3).widget()};
  // The starting boxes give away either button: a calculation would fill the last two, and
  // clearing would empty the first two.
  for (QWidget* control : controls) {
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Return);
    QTest::keyClick(control, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(control, Qt::Key_Escape);
    QCOMPARE(BoxTexts(form), QStringList({"1", "1", "", ""}));
  }
  // Only Escape is tried on the buttons themselves, because Return and Enter do press a button
  // that has the focus.
  for (int index = 0; index < 2; ++index) {
    form.Command1(index)->setFocus();
    QVERIFY(!form.Command1(index)->isDefault());
    QTest::keyClick(form.Command1(index), Qt::Key_Escape);
    QCOMPARE(BoxTexts(form), QStringList({"1", "1", "", ""}));
  }
}

// Space, Return and the keypad's Enter press the focused button, once a key, and leave it no
// default button.
void MainFormTest::keysPressFocusedButton_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
  QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void MainFormTest::keysPressFocusedButton() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  MainForm& form = *form_;
  // The boxes alone cannot show a double press, since calculating or clearing twice looks the same
  // as once. The clicks are therefore counted.
  int presses[2] = {0, 0};
  for (int index = 0; index < 2; ++index) {
    connect(form.Command1(index), &QPushButton::clicked, this,
            [&presses, index] { ++presses[index]; });
  }
  ClickBase(form.List1(0).widget(), QStringLiteral("8"));
  form.Command1(0)->setFocus();
  QTest::keyClick(form.Command1(0), Qt::Key(key), modifiers);
  QCOMPARE(BoxTexts(form), QStringList({"1", "1", "2", "4"}));
  QVERIFY(!form.Command1(0)->isDefault());

  form.Command1(1)->setFocus();
  QTest::keyClick(form.Command1(1), Qt::Key(key), modifiers);
  QCOMPARE(BoxTexts(form), QStringList({"", "", "", ""}));
  QCOMPARE(form.List1(0).ListIndex(), 0);
  QVERIFY(!form.Command1(1)->isDefault());
  QCOMPARE(presses[0], 1);
  QCOMPARE(presses[1], 1);
}

// A held key presses the focused button once, as its fresh press does (Space as it is let go):
// a repeat clicks nothing again, and where the click overflowed neither answers the report
// (only a fresh press does) nor reaches a button behind it. Held on the report's button, it
// dismisses the report once, and its repeats press nothing in the window after it.
void MainFormTest::heldKeyPressesOnce_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<QString>("exponent");
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {{"Return", Qt::Key_Return, {}},
              {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
              {"Space", Qt::Key_Space, {}}};
  for (const auto& held : keys) {
    QTest::addRow("%s, a result", held.name) << int(held.key) << held.modifiers << "3";
    QTest::addRow("%s, an overflow", held.name) << int(held.key) << held.modifiers << "32767";
  }
}

void MainFormTest::heldKeyPressesOnce() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(QString, exponent);
  constexpr int kRepeats = 10;
  MainForm& form = *form_;
  int presses[2] = {0, 0};
  for (int index = 0; index < 2; ++index) {
    connect(form.Command1(index), &QPushButton::clicked, this,
            [&presses, index] { ++presses[index]; });
  }
  ClickBase(form.List1(0).widget(), QStringLiteral("8"));
  TypeInto(LineEdit(form, 0), exponent);
  form.Command1(0)->setFocus();
  const bool overflows = exponent == QLatin1String("32767");
  // The report is answered here, by held keys; the watcher only marks it as expected.
  ReportWatcher report([](QMessageBox*) {});

  HoldKey(Qt::Key(key), modifiers, kRepeats);
  QCOMPARE(presses[0], 1);
  QCOMPARE(presses[1], 0);
  if (!overflows) {
    QCOMPARE(BoxTexts(form), QStringList({"3", "1", "2", "10"}));
    return;
  }
  QMessageBox* shown = ReportWatcher::VisibleReport();
  QVERIFY2(shown, "the report did not stay up while the key was held");
  QTRY_COMPARE(QApplication::activeWindow(), shown);
  QTRY_COMPARE(report.seen, 1);
  QCOMPARE(BoxTexts(form), QStringList({"32767", "1", "", ""}));

  HoldKey(Qt::Key(key), modifiers, kRepeats);
  QVERIFY2(!ReportWatcher::VisibleReport(), "the report stayed up after its button was pressed");
  QCOMPARE(presses[0], 1);
  QCOMPARE(presses[1], 0);
  QVERIFY(report.Wait());
  QCOMPARE(report.seen, 1);
}

// Every control where the layout puts it, at 15 twips a pixel.
void MainFormTest::geometry_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QRect>("pixels");
  for (const LayoutRow& row : WindowLayout()) {
    // The window's own row is left out because the test searches among the form's direct children.
    if (row.kind != QLatin1String("window")) {
      QTest::newRow(qPrintable(row.control)) << row.objectName() << row.pixels();
    }
  }
}

void MainFormTest::geometry() {
  QFETCH(QString, control);
  QFETCH(QRect, pixels);
  QWidget* widget = form_->findChild<QWidget*>(control, Qt::FindDirectChildrenOnly);
  QVERIFY(widget);
  QCOMPARE(widget->geometry(), pixels);
}

// Where the text is drawn in its box: the columns holding ink, against the box's middle.
void MainFormTest::textAlignment_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<bool>("centred");
  QTest::newRow("Text2(0) centred") << 0 << true;
  QTest::newRow("Text2(1) centred") << 1 << true;
  QTest::newRow("Text2(2) left-aligned") << 2 << false;
  QTest::newRow("Text2(3) centred") << 3 << true;
}

void MainFormTest::textAlignment() {
  QFETCH(int, index);
  QFETCH(bool, centred);
  MainForm& form = *form_;
  // 2^1 * 2^1 = 2^2, so all four boxes now hold a single character and its ink is easy to place.
  QTest::mouseClick(form.Command1(0), Qt::LeftButton);
  QCOMPARE(form.Text2(index).Text().size(), 1);
  form.Text1(0).widget()->setFocus();  // no cursor drawn beside the text

  QWidget* box = form.Text2(index).widget();
  const QImage image = box->grab().toImage();
  const int y_middle = image.height() / 2;
  // The background colour, taken near the top edge and above the line of text.
  const QRgb base = image.pixel(image.width() / 2, 4);
  int first = -1;
  int last = -1;
  // The outer three columns on both sides are skipped so that the frame does not count as ink.
  // Eleven rows around the middle are searched.
  for (int x = 3; x < image.width() - 3; ++x) {
    for (int y = y_middle - 5; y <= y_middle + 5; ++y) {
      // A pixel is ink when it is more than 64 of 255 grey levels darker than the background,
      // which leaves out faint smoothing at the edges of letters.
      if (qGray(image.pixel(x, y)) + 64 < qGray(base)) {
        if (first < 0) first = x;
        last = x;
      }
    }
  }
  QVERIFY2(first >= 0, "no text drawn");
  const int ink_middle = (first + last) / 2;
  if (centred) {
    // Two pixels of leeway allow for the uneven shape of a digit and for the rounding in the
    // halves.
    QVERIFY2(qAbs(ink_middle - image.width() / 2) <= 2, qPrintable(QString::number(ink_middle)));
  } else {
    QVERIFY2(first <= 6, qPrintable(QString::number(first)));
  }
}

void MainFormTest::windowIsFixedSizeWithIcon() {
  MainForm& form = *form_;
  const QSize designed = Layout(QStringLiteral("MainForm")).pixels().size();
  QCOMPARE(form.size(), designed);
  form.resize(600, 400);
  QCOMPARE(form.size(), designed);
  const QList<QSize> icon_sizes = form.windowIcon().availableSizes();
  QVERIFY(icon_sizes.contains(QSize(16, 16)));
  QVERIFY(icon_sizes.contains(QSize(32, 32)));
  // The same pixels as the image reader's own decoding of the embedded pictures.
  for (int size : {16, 32}) {
    const QImage shown =
        form.windowIcon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage picture = QImage(QStringLiteral(":/icons/books-%1.xpm").arg(size))
                               .convertToFormat(QImage::Format_ARGB32);
    // Two null images would compare equal, so a missing picture must fail here first.
    QVERIFY(!picture.isNull());
    QCOMPARE(shown, picture);
  }
}

// Asked for full screen (a window manager's full-screen key), the window takes it back and
// keeps its one size.
void MainFormTest::windowRefusesFullScreen() {
  MainForm& form = *form_;
  form.setWindowState(form.windowState() | Qt::WindowFullScreen);
  // The window system changes the state with some delay, so this check and the next are repeated
  // until they hold or time out.
  QTRY_VERIFY(!(form.windowState() & Qt::WindowFullScreen));
  QTRY_COMPARE(form.size(), Layout(QStringLiteral("MainForm")).pixels().size());
  QVERIFY(form.isVisible());
}

// Each coloured control's colour near two opposite corners, where no text is drawn, and the
// window's own in its bottom left corner and below the first button.
void MainFormTest::colours_data() {
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<QColor>("colour");
  const LayoutRow& window = Layout(QStringLiteral("MainForm"));
  const QRect button = Layout(QStringLiteral("Command1(0)")).pixels();
  QTest::newRow("window, bottom left")
      << window.pixels().bottomLeft() + QPoint(4, -4) << *window.colour;
  QTest::newRow("window, below Command1(0)")
      << QPoint(button.center().x(), button.bottom() + 3) << *window.colour;
  for (const LayoutRow& row : WindowLayout()) {
    // The window has its two rows above, and controls without a colour in the layout have nothing
    // to compare.
    if (row.kind == QLatin1String("window") || !row.colour) continue;
    // A button's face lies inside its frame.
    const int inset = row.kind == QLatin1String("button") ? 4 : 2;
    const QRect face = row.pixels().adjusted(inset, inset, -inset, -inset);
    QTest::addRow("%s, top left", qPrintable(row.control)) << face.topLeft() << *row.colour;
    QTest::addRow("%s, bottom right", qPrintable(row.control)) << face.bottomRight() << *row.colour;
  }
}

void MainFormTest::colours() {
  QFETCH(QPoint, at);
  QFETCH(QColor, colour);
  const QImage image = form_->grab().toImage();
  QCOMPARE(QColor(PixelAt(image, at.x(), at.y())), colour);
}

// Label1(1), Label1(2) and Label1(3) overlap the box beside them by one pixel. The boxes
// are stacked above the labels; where the overlap is a whole column, the box's edge shows.
// The pixels looked at are found from where the two meet: the middle of the shared strip, and
// the label's pixel just beyond it on the label's side.
void MainFormTest::boxesAreDrawnOverLabels_data() {
  QTest::addColumn<int>("label");
  QTest::addColumn<QString>("box");
  QTest::addColumn<QPoint>("labelSide");  // from the shared strip towards the label alone
  QTest::addColumn<bool>("edgeShows");    // false where the overlap is only a rounded corner
  QTest::newRow("Label1(1) under Text2(0)") << 1 << "Text2(0)" << QPoint(-1, 0) << true;
  QTest::newRow("Label1(2) under List1(1)") << 2 << "List1(1)" << QPoint(1, 0) << true;
  QTest::newRow("Label1(3) under Text2(2)") << 3 << "Text2(2)" << QPoint(0, -1) << false;
}

void MainFormTest::boxesAreDrawnOverLabels() {
  QFETCH(int, label);
  QFETCH(QString, box);
  QFETCH(QPoint, labelSide);
  QFETCH(bool, edgeShows);
  MainForm& form = *form_;
  QWidget* under = form.Label1(label);
  QWidget* over = ControlNamed(form, box);
  QVERIFY(over);
  const QRect shared = under->geometry().intersected(over->geometry());
  QVERIFY(!shared.isEmpty());
  // The overlap may be long but must be only one pixel thick in one direction.
  QVERIFY2(shared.width() == 1 || shared.height() == 1, "the overlap is more than one pixel");
  // A click where they overlap reaches the box, which is on top.
  for (const QPoint& at : {shared.topLeft(), shared.bottomRight()}) {
    QWidget* hit = form.childAt(at);
    // childAt() returns the innermost widget, which for a list is its viewport, so a descendant of
    // the box counts as a hit too.
    QVERIFY2(hit == over || over->isAncestorOf(hit), qPrintable(box));
  }

  const QImage image = form.grab().toImage();
  const QColor label_colour = *Layout(QStringLiteral("Label1(%1)").arg(label)).colour;
  const QPoint middle = shared.center();
  // Steps one pixel out of the shared strip in the direction of labelSide and stays at its middle
  // in the other. With (-1, 0) that is the column left of the strip, halfway down.
  const QPoint beyond(labelSide.x() < 0   ? shared.left() - 1
                      : labelSide.x() > 0 ? shared.right() + 1
                                          : middle.x(),
                      labelSide.y() < 0   ? shared.top() - 1
                      : labelSide.y() > 0 ? shared.bottom() + 1
                                          : middle.y());
  // Confirms that the pixel belongs to the label alone; otherwise the colour check below would say
  // nothing about the label.
  QVERIFY(under->geometry().contains(beyond) && !over->geometry().contains(beyond));
  QCOMPARE(QColor(PixelAt(image, beyond.x(), beyond.y())), label_colour);
  if (edgeShows) QVERIFY(QColor(PixelAt(image, middle.x(), middle.y())) != label_colour);
}

void MainFormTest::fontHasCyrillicGlyphs() {
  MainForm& form = *form_;
  const QFont font = form.font();
  QCOMPARE(font.pixelSize(), 16);  // 12 points at 15 twips a pixel
  QCOMPARE(font.weight(), QFont::Normal);
  QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());

  // Times New Roman where it is installed, else its metric-compatible stand-in.
  const QString family = QFontInfo(font).family();
  const QStringList installed = QFontDatabase::families();
  for (const char* font : {"Times New Roman", "Liberation Serif"}) {
    if (installed.contains(QLatin1String(font))) {
      QCOMPARE(family, QLatin1String(font));
      break;
    }
  }
  QVERIFY2(QFontDatabase::writingSystems(family).contains(QFontDatabase::Cyrillic),
           qPrintable(family));
  const QFontMetrics metrics(font);
  for (QChar letter : QStringLiteral("МатемикаЖЩЪЬЮЯ")) {
    QVERIFY2(metrics.inFont(letter), qPrintable(family));
  }
  const QList<QWidget*> controls = {form.Label1(0), form.List1(0).widget(), form.Text2(3).widget(),
                                    form.Command1(0), form.Text1(0).widget()};
  for (QWidget* control : controls) {
    QCOMPARE(QFontInfo(control->font()).family(), family);
    QCOMPARE(control->font().pixelSize(), 16);
  }
}

void MainFormTest::listsAndAssignmentScroll() {
  MainForm& form = *form_;
  for (int a = 0; a < 2; ++a) {
    QScrollBar* bar = form.List1(a).widget()->verticalScrollBar();
    // A maximum above 0 means that there are more items than fit in the view.
    QVERIFY(bar->maximum() > 0);
  }

  QPlainTextEdit* box = Assignment(form);
  QScrollBar* bar = box->verticalScrollBar();
  QVERIFY(bar->isVisible());
  QVERIFY(bar->maximum() > 0);
  QVERIFY(!box->horizontalScrollBar()->isVisible());
  bar->setValue(bar->maximum());
  // The text ends with a line break, so the last block is empty, and the one before it holds the
  // final words.
  QTextCursor last(box->document()->lastBlock().previous());
  // cursorRect() is in viewport coordinates, so once scrolled to the end the start of that line
  // must lie fully inside the visible area.
  QVERIFY(box->viewport()->rect().contains(box->cursorRect(last)));
}

// Supplies main() with a QApplication and runs the slots. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file; without it the class's meta-object code
// would not be linked in.
QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
