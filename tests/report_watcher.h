// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>

// Acts once on the error report when it comes up, and notes what it said; the default action
// answers it. The report is shown and dismissed asynchronously, so a test clicks, then waits
// with Wait() for the report to come and go. The watcher looks a few seconds at most: a
// report still up then is answered, from a timer of its own that fires even inside an event
// loop the action or the report may have started, so that a test goes on to fail instead of
// hanging. It stops looking when it goes out of scope.
class ReportWatcher : public QObject {
 public:
  using Action = std::function<void(QMessageBox*)>;

  static constexpr int kPatience = 5000;  // milliseconds

  explicit ReportWatcher(Action act = [](QMessageBox* report) { report->accept(); })
      : act_(std::move(act)) {
    deadline_.setRemainingTime(kPatience);
    connect(&look_, &QTimer::timeout, this, &ReportWatcher::Look);
    look_.start(10);
    give_up_.setSingleShot(true);
    connect(&give_up_, &QTimer::timeout, this, &ReportWatcher::GiveUp);
    give_up_.start(kPatience);
  }

  // Any visible message box: the report need not be modal to the toolkit.
  static QMessageBox* VisibleReport() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && qobject_cast<QMessageBox*>(window)) {
        return static_cast<QMessageBox*>(window);
      }
    }
    return nullptr;
  }

  // Runs the program's events until a report has come and gone; false where the watcher had
  // to give up on it.
  bool Wait() {
    while (!deadline_.hasExpired() && !(seen > 0 && !VisibleReport())) QTest::qWait(10);
    if (VisibleReport()) GiveUp();
    return seen > 0 && !gave_up;
  }

  QString title;
  QString text;
  int seen = 0;
  bool gave_up = false;

 private:
  void Look() {
    if (seen > 0) return;
    QMessageBox* report = VisibleReport();
    if (!report) return;
    ++seen;
    look_.stop();
    title = report->windowTitle();
    text = report->text();
    act_(report);
  }

  void GiveUp() {
    look_.stop();
    if (QMessageBox* report = VisibleReport()) {
      gave_up = true;
      report->accept();
    }
  }

  Action act_;
  QTimer look_{this};
  QTimer give_up_{this};
  QDeadlineTimer deadline_;
};
