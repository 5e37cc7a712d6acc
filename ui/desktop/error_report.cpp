// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/error_report.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <utility>

namespace ui {

namespace {

bool IsRepeatedKey(const QEvent* event) {
  return (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
         static_cast<const QKeyEvent*>(event)->isAutoRepeat();
}

// The window's one message box for errors, made when it is first needed and between errors only
// hidden, with its objects kept: a screen reader goes on asking after a message box's objects for a
// while once it is dismissed, and Qt's bridge warns on standard error of every question about an
// object that is gone (Qt 6.8 does not tell the screen reader the window was destroyed). Hidden so,
// it keeps its objects to answer with, and gives up its native window, and with it its place among
// the program's windows that a screen reader lists.
//
// The message box is modal by its own means. Qt drops a close request (the close box,
// WM_DELETE_WINDOW, a Wayland compositor's close) for a window that a modal window blocks, and
// forgets it; so the message box is not modal to Qt. Instead, while it is up, it holds back the
// pupil's input to the window, as modality would, and a close request for the window closes
// the message box as well and lets the window close. Nor does it run an event loop of its own:
// the click that raised the error returns at once, and the message box is dismissed later, from
// the program's one loop.
class Report : public QMessageBox {
 public:
  explicit Report(QWidget* window)
      : QMessageBox(QMessageBox::Critical, QString(), QString(), QMessageBox::Ok, window) {
    setObjectName(QStringLiteral("errorReport"));
    // A message box makes itself modal; this one is modal by the means above.
    setWindowModality(Qt::NonModal);
    connect(this, &QDialog::finished, this, &Report::Dismissed);
  }
  ~Report() override { Release(); }

  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;

  bool Holding() const { return holding_; }

  void Present(std::function<void()> dismissed) {
    dismissed_ = std::move(dismissed);
    if (!holding_) {
      holding_ = true;
      qApp->installEventFilter(this);
    }
    show();
    // The keyboard, and with it a screen reader, goes to the message box at once, with or without a
    // window manager to hand it over.
    activateWindow();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType()) return false;
    QWidget* window = parentWidget();
    QWidget* target = static_cast<QWidget*>(watched)->window();
    // Only a fresh press answers the message box: a Return held on "Изчисли" that opened it goes on
    // repeating into it, and would close it before the pupil saw it.
    if (target == this) return IsRepeatedKey(event);
    if (target != window) return false;
    switch (event->type()) {
      case QEvent::Close:
        if (watched == window) reject();
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        // A click on the window brings the message box forward, as a modal one would be.
        raise();
        activateWindow();
        return true;
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::ContextMenu:
      case QEvent::InputMethod:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        return true;
      default:
        return false;
    }
  }

 private:
  void Release() {
    if (!holding_) return;
    holding_ = false;
    if (qApp) qApp->removeEventFilter(this);
  }

  void Dismissed() {
    Release();
    if (dismissed_) std::exchange(dismissed_, nullptr)();
    // The dismissal is still running its course inside the message box (its button's click), so
    // the message box is hidden only once that has returned, unless it is up again by then.
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (!holding_) HideKeepingObjects();
        },
        Qt::QueuedConnection);
  }

  void HideKeepingObjects() {
    hide();
    destroy();
    // And the keyboard back to the window, unless the window is closing.
    QWidget* window = parentWidget();
    if (window && window->isVisible()) window->activateWindow();
  }

  bool holding_ = false;
  std::function<void()> dismissed_;
};

QPointer<Report> report;

Report& ReportOf(QWidget* window) {
  if (!report || report->parentWidget() != window) {
    delete report;
    report = new Report(window);
  }
  return *report;
}

}  // namespace

void ShowErrorMessage(QWidget* window, const QString& text, std::function<void()> dismissed) {
  Report& shown = ReportOf(window);
  shown.setWindowTitle(window->windowTitle());
  shown.setText(text);
  shown.Present(std::move(dismissed));
}

bool IsInputHeld(const QWidget* window) {
  return report && report->parentWidget() == window && report->Holding();
}

}  // namespace ui
