// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/a11y/accessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <optional>
#include <utility>

#include "accessible_list.h"
#include "accessible_message_box_button.h"
#include "accessible_text_box.h"
#include "accessible_window.h"
#include "qt_faults.h"
#include "request_hold.h"

namespace ui {

namespace {

QAccessibleInterface* ProgramInterface(const QString& class_name, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  // The class names at which Qt's own factory would answer for these widgets.
  if (class_name == QLatin1String("QLineEdit")) {
    return new AccessibleTextBox(LineEditAdapter(static_cast<QLineEdit*>(widget)));
  }
  if (class_name == QLatin1String("QPlainTextEdit")) {
    return new AccessibleTextBox(PlainTextEditAdapter(static_cast<QPlainTextEdit*>(widget)));
  }
  if (class_name == QLatin1String("QListWidget")) {
    return new AccessibleList(static_cast<QListWidget*>(widget));
  }
  if (class_name == QLatin1String("QPushButton") && IsMessageBoxButton(widget)) {
    return new AccessibleMessageBoxButton(static_cast<QPushButton*>(widget));
  }
  // A plain widget as a top-level window would be a "filler"; dialogs have their own class.
  if (class_name == QLatin1String("QWidget") && widget->isWindow()) {
    return new AccessibleWindow(widget);
  }
  return nullptr;
}

QAccessible::UpdateHandler previous_handler = nullptr;
void CorrectEvent(QAccessibleEvent* event);

// The object of the last focus event passed on to the screen reader.
QPointer<QObject> focus_told;
// The text box whose text changed last, until its selection is next reported.
QPointer<QObject> edited;

// Hands an event to Qt's bridge. Qt passes an event to its platform bridge only while no
// update handler is installed, so the program's handler steps aside for the moment.
void DeliverToBridge(QAccessibleEvent* event) {
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(&CorrectEvent);
}

void Deliver(QAccessibleEvent* event) {
  if (previous_handler) {
    previous_handler(event);
    return;
  }
  if (SendPropertyChange(event)) return;
  if (event->type() == QAccessible::Focus) focus_told = event->object();
  DeliverToBridge(event);
}

bool IsTextEvent(QAccessible::Event type) {
  switch (type) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
      return true;
    default:
      return false;
  }
}

bool IsTextBox(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// A text box's selection is news to a screen reader only while the text box is the focus the
// screen reader was told of: Qt selects a text box's text as the focus arrives, before it says the
// focus moved, and clears it as the focus leaves, after the next control has the keyboard; a screen
// reader would speak both ("selected", "text unselected") around the controls' names. Nor is a
// selection that vanished because typing replaced the selected text: the text's change has told the
// screen reader all of it, and a screen reader would add "text unselected".
bool SelectionIsNews(QWidget* box, QAccessibleEvent* event) {
  const bool replaced_by_edit = edited == box;
  edited = nullptr;
  if (!box->hasFocus() || focus_told != box) return false;
  QAccessibleInterface* text_box = event->accessibleInterface();
  const bool none_left =
      text_box && text_box->textInterface() && text_box->textInterface()->selectionCount() == 0;
  return !(replaced_by_edit && none_left);
}

// Typing over a text box's selection reaches the screen reader as the selected text removed and
// then the typed text inserted where it was. Orca 43 compares a removal with the selection it
// noted when the text box took the focus, and on a match says "selection deleted", whatever the
// key; told of the insertion first, it notes the selection gone and hears the removal as no news
// (unless it echoes each typed character, which it does not by default). So a removal waits for
// the next event: an insertion where it began goes ahead of it, and the removal follows at the
// offset just past the inserted text. Either way the text a screen reader rebuilds from the two
// is the text box's. A screen reader's fault, not Qt's (qt_fault_fences.h): it is answered
// whatever the Qt.
struct HeldRemoval {
  QPointer<QObject> box;
  int position = 0;
  QString text;
};
std::optional<HeldRemoval> held_removal;

void Release(const HeldRemoval& removal, int shift = 0) {
  if (!removal.box) return;
  QAccessibleTextRemoveEvent event(removal.box, removal.position + shift, removal.text);
  Deliver(&event);
}

void ReleaseRemoval() {
  if (held_removal) Release(*std::exchange(held_removal, std::nullopt));
}

// Every event Qt sends passes here on its way to the screen reader.
void CorrectEvent(QAccessibleEvent* event) {
  // The bridge ignores model changes, and Qt has already told the table about them; passing
  // them on again would tell it twice.
  if (event->type() == QAccessible::TableModelChanged) return;

  auto* widget = qobject_cast<QWidget*>(event->object());
  if (widget && IsHiddenInWindow(widget)) return;
  // A control hidden with its window is not reported hidden: the window's own hiding tells a
  // reader all of it. A screen reader that keeps each control's last state (Orca's AT-SPI cache)
  // would otherwise take the control for still hidden when the window is shown again and the
  // screen reader reads it before the control's news that it is showing (the overflow message
  // box, shown again by a Return that Orca 48 handles only once the message box is up).
  if (widget && event->type() == QAccessible::ObjectHide && !widget->isWindow() &&
      !widget->window()->isVisible()) {
    return;
  }

  if (held_removal) {
    const HeldRemoval removal = *std::exchange(held_removal, std::nullopt);
    const auto* insertion = event->type() == QAccessible::TextInserted
                                ? static_cast<QAccessibleTextInsertEvent*>(event)
                                : nullptr;
    if (insertion && removal.box == event->object() &&
        insertion->changePosition() == removal.position) {
      CorrectEvent(event);
      Release(removal, static_cast<int>(insertion->textInserted().size()));
      return;
    }
    Release(removal);
  }
  if (widget && IsTextBox(widget) && event->type() == QAccessible::TextRemoved &&
      event->accessibleInterface() && event->accessibleInterface()->textInterface()) {
    const auto* removal = static_cast<QAccessibleTextRemoveEvent*>(event);
    held_removal = HeldRemoval{widget, removal->changePosition(), removal->textRemoved()};
    edited = widget;
    // Nor may a removal with nothing after it wait for long.
    QMetaObject::invokeMethod(
        qApp, [] { ReleaseRemoval(); }, Qt::QueuedConnection);
    return;
  }
  if (IsTextEvent(event->type())) {
    // A label's text changes are sent as text events too, though a label offers no text to
    // read them by; the bridge would refuse each with a warning on standard error.
    QAccessibleInterface* source = event->accessibleInterface();
    if (!source || !source->isValid() || !source->textInterface()) return;
  }
  if (widget && IsTextBox(widget)) {
    switch (event->type()) {
      case QAccessible::TextInserted:
      case QAccessible::TextRemoved:
      case QAccessible::TextUpdated:
        edited = widget;
        break;
      case QAccessible::TextSelectionChanged:
        if (!SelectionIsNews(widget, event)) return;
        break;
      case QAccessible::TextCaretMoved:
        // A text box puts its caret back at the start once it has lost the focus; a screen reader
        // told of it would take the lost selection for news ("text unselected").
        if (!widget->hasFocus()) return;
        break;
      default:
        break;
    }
  }

  if (auto* list = qobject_cast<QListWidget*>(widget);
      list && event->type() == QAccessible::Focus) {
    // Qt moves the focus to a list's current item whenever code changes it, wherever the
    // keyboard focus is.
    if (!list->hasFocus()) return;
    // Focus entering the list goes to its current item, as the arrow keys move it.
    if (event->child() < 0 && list->currentRow() >= 0) {
      QAccessibleEvent item(list, QAccessible::Focus);
      item.setChild(list->currentRow());
      Deliver(&item);
      return;
    }
  }
  Deliver(event);
}

bool (*requests_held)(const QWidget* window) = nullptr;

#if POWER_PRODUCT_QT_LACKS_ANNOUNCEMENT
// The control whose description carries the last announcement.
QPointer<QWidget> announcer;

void WithdrawAnnouncement() {
  if (!announcer) return;
  QWidget* widget = announcer;
  announcer = nullptr;
  widget->setAccessibleDescription(QString());
}
#endif

}  // namespace

void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(&ProgramInterface);
  previous_handler = QAccessible::installUpdateHandler(&CorrectEvent);
  CorrectBusRequests();
  QuietBridgeWarnings();
}

void JoinAccessibilityBusWhenAvailable() { JoinWhenAScreenReaderAppears(); }

void Announce(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) return;
#if POWER_PRODUCT_QT_LACKS_ANNOUNCEMENT
  static const bool watching = [] {
    // An announcement belongs to the moment: once the focus moves on, the control that
    // carried it no longer describes itself with it.
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
      if (announcer && announcer != now) WithdrawAnnouncement();
    });
    return true;
  }();
  Q_UNUSED(watching);
  if (announcer && announcer != focus) WithdrawAnnouncement();
  announcer = focus;
  focus->setAccessibleDescription(text);
#else
  QAccessibleAnnouncementEvent announcement(focus, text);
  QAccessible::updateAccessibility(&announcement);
#endif
}

void HoldRequestsWhile(bool (*held)(const QWidget* window)) { requests_held = held; }

bool RequestsHeld(const QWidget* control) {
  return requests_held && control && requests_held(control->window());
}

}  // namespace ui
