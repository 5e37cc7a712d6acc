// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QTest>

// A check that something did not happen ends here: returns once the event loop has handled
// everything posted to it before the call, as a marker posted now is handled only after them.
// False where the marker was never handled.
[[nodiscard]] inline bool EventLoopRanPastPostedEvents() {
  // The marker goes with the context where the wait gives up, so that it never runs later.
  QObject context;
  bool reached = false;
  QMetaObject::invokeMethod(
      &context, [&reached] { reached = true; }, Qt::QueuedConnection);
  return QTest::qWaitFor([&reached] { return reached; });
}
