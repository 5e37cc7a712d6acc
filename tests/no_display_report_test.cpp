// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's messages held while the program's toolkit starts: each one passed on afterwards,
// as it was sent, whichever thread sent it.
#include "no_display_report.h"

#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QTest>
#include <optional>
#include <thread>
#include <vector>

namespace {

struct Received {
  QtMsgType type;
  QString category;
  QString text;
};

QMutex received_lock;
QList<Received> received;

void Record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const QMutexLocker locker(&received_lock);
  received.append({type, QString::fromLatin1(context.category ? context.category : ""), text});
}

Q_LOGGING_CATEGORY(lcStart, "test.start")

}  // namespace

class NoDisplayReportTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    received.clear();
    previous_ = qInstallMessageHandler(&Record);
  }
  void cleanup() { qInstallMessageHandler(previous_); }

  void heldMessagesArePassedOnInOrder() {
    {
      const NoDisplayReport report;
      qWarning("first");
      qCWarning(lcStart, "second");
      qInfo("third");
      QCOMPARE(received.size(), 0);
    }
    QCOMPARE(received.size(), 3);
    QCOMPARE(received[0].type, QtWarningMsg);
    QCOMPARE(received[0].text, QStringLiteral("first"));
    QCOMPARE(received[1].type, QtWarningMsg);
    QCOMPARE(received[1].category, QStringLiteral("test.start"));
    QCOMPARE(received[1].text, QStringLiteral("second"));
    QCOMPARE(received[2].type, QtInfoMsg);
    QCOMPARE(received[2].text, QStringLiteral("third"));
    // Once it has ended, messages go straight to the handler it found.
    qWarning("after");
    QCOMPARE(received.size(), 4);
  }

  // The toolkit starts threads of its own while it starts (the D-Bus connection's, for one).
  void messagesFromManyThreadsAreAllPassedOn() {
    constexpr int kThreads = 8;
    constexpr int kEach = 2000;
    {
      const NoDisplayReport report;
      std::vector<std::thread> threads;
      for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
          for (int i = 0; i < kEach; ++i) qWarning("%d %d", t, i);
        });
      }
      for (std::thread& thread : threads) thread.join();
    }
    QCOMPARE(received.size(), kThreads * kEach);
    // Each thread's messages in the order it sent them.
    std::vector<int> next(kThreads, 0);
    for (const Received& message : received) {
      const QStringList numbers = message.text.split(QLatin1Char(' '));
      QCOMPARE(numbers.size(), 2);
      const int thread = numbers[0].toInt();
      QCOMPARE(numbers[1].toInt(), next[thread]++);
    }
  }

 private:
  QtMessageHandler previous_ = nullptr;
};

QTEST_APPLESS_MAIN(NoDisplayReportTest)
#include "no_display_report_test.moc"
