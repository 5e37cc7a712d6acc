// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <utility>

// Acts once on the error report when it is up, from inside the report's own event loop, and
// notes what it said; the default action answers it. It waits a few seconds at most, for the
// report to come and then to go, and answers a report still up then, so that a test goes on
// to fail instead of hanging; it stops looking when it goes out of scope.
class ReportWatcher : public QObject {
 public:
  using Action = std::function<void(QMessageBox*)>;

  explicit ReportWatcher(Action act = [](QMessageBox* report) { report->accept(); })
      : act_(std::move(act)) {
    ++alive;
    deadline_.setRemainingTime(5000);
    connect(&timer_, &QTimer::timeout, this, &ReportWatcher::Look);
    timer_.start(10);
  }
  ~ReportWatcher() override { --alive; }

  // How many watchers there are: a report that comes while there is none was not expected.
  static inline int alive = 0;

  // Any visible message box: the report need not be modal to the toolkit.
  static QMessageBox* VisibleReport() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && qobject_cast<QMessageBox*>(window)) {
        return static_cast<QMessageBox*>(window);
      }
    }
    return nullptr;
  }

  QString title;
  QString text;
  int seen = 0;
  bool gave_up = false;

 private:
  void Look() {
    QMessageBox* report = VisibleReport();
    if (deadline_.hasExpired()) {
      timer_.stop();
      gave_up = true;
      if (report) report->accept();
      return;
    }
    if (seen > 0) {
      if (!report) timer_.stop();
      return;
    }
    if (!report) return;
    ++seen;
    title = report->windowTitle();
    text = report->text();
    act_(report);
  }

  Action act_;
  QTimer timer_{this};
  QDeadlineTimer deadline_;
};
