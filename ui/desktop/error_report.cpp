// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/desktop/error_report.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>

#include "runtime/overflow_error.h"
#include "ui/description/program_texts.h"

namespace ui {

namespace {

// The report is modal by its own means. Qt drops a close request (the close box,
// WM_DELETE_WINDOW, a Wayland compositor's close) for a window that a modal window blocks, and
// forgets it; so the report is not modal to Qt. Instead, while it is up, this holds back the
// pupil's input to the window, as modality would, and a close request for the window closes
// the report as well and lets the window close.
class ReportModality : public QObject {
 public:
  ReportModality(QWidget* window, QDialog* report) : window_(window), report_(report) {
    qApp->installEventFilter(this);
  }
  ~ReportModality() override { qApp->removeEventFilter(this); }

  ReportModality(const ReportModality&) = delete;
  ReportModality& operator=(const ReportModality&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != window_) {
      return false;
    }
    switch (event->type()) {
      case QEvent::Close:
        if (watched == window_) report_->reject();
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        // A click on the window brings the report forward, as a modal report would be.
        report_->raise();
        report_->activateWindow();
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
  QWidget* window_;
  QDialog* report_;
};

// The window's one report, made when it is first needed and then only put away between
// errors: a screen reader goes on asking after a report's objects for a while once it is
// dismissed, and Qt's bridge warns on standard error of every question about an object that
// is gone (Qt 6.8 does not tell the reader the window was destroyed). Put away, it keeps its
// objects to answer with, and gives up its window, and with it its place among the
// program's windows that a reader lists.
class Report : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

  void PutAway() {
    hide();
    destroy();
  }
};

Report* ReportOf(QWidget* window) {
  static QPointer<Report> report;
  if (!report || report->parentWidget() != window) {
    delete report;
    report = new Report(QMessageBox::Critical, QString(), QString(), QMessageBox::Ok, window);
    report->setObjectName(QStringLiteral("errorReport"));
    // A message box makes itself modal; this one is modal by the means above.
    report->setWindowModality(Qt::NonModal);
  }
  report->setWindowTitle(window->windowTitle());
  report->setText(QString::fromUtf8(kOverflowReport).arg(runtime::OverflowError::kNumber));
  return report;
}

}  // namespace

void ShowErrorReport(QWidget* window, const runtime::OverflowError&) {
  Report& report = *ReportOf(window);
  const ReportModality modality(window, &report);
  QEventLoop loop;
  QObject::connect(&report, &QDialog::finished, &loop, &QEventLoop::quit);
  report.show();
  // The keyboard, and with it a screen reader, goes to the report at once, with or without a
  // window manager to hand it over.
  report.activateWindow();
  loop.exec(QEventLoop::DialogExec);
  report.PutAway();
  // And back to the window once the report is dismissed, unless the window is closing.
  if (window->isVisible()) window->activateWindow();
}

}  // namespace ui
