// SPDX-License-Identifier: GPL-3.0-or-later
// The program finds parts of Qt's accessibility bridge by Qt's own names for them (its watch of
// the accessibility switch, its connection to the bus and its handler there). A Qt that names
// them otherwise must not leave a screen reader uncorrected in silence: the program says so in
// its own logging category. Each case takes away what one look-up looks for.
#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QList>
#include <QLoggingCategory>
#include <QTest>
#include <QWidget>
#include <memory>

#include "bridge_names_stand_in.h"
#include "qt_faults.h"

namespace {

const char kCategory[] = "power-product.accessibility";
const QString kConnection = QStringLiteral("a11y");
const QString kObjects = QStringLiteral("/org/a11y/atspi/accessible");

struct Message {
  QtMsgType type;
  QString category;
  QString text;
};
QList<Message> messages;
QtMessageHandler test_log = nullptr;

void Record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  messages.append({type, QString::fromLatin1(context.category ? context.category : ""), text});
  if (test_log) test_log(type, context, text);
}

#if POWER_PRODUCT_QT_MISSES_LATE_SCREEN_READER || POWER_PRODUCT_CORRECTS_BUS
// What the program warned of in its own category, and any message of that category that is not
// a warning, marked so.
QStringList ProgramWarnings() {
  QStringList warnings;
  for (const Message& message : messages) {
    if (message.category != QLatin1String(kCategory)) continue;
    warnings << (message.type == QtWarningMsg ? message.text : "not a warning: " + message.text);
  }
  return warnings;
}
#endif

// What stands for Qt's handler of the program's objects on the bus.
class BridgeHandler : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return QString(); }
  bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return false; }
};

// Objects of the application that the watch of a late screen reader looks at: one with the slot
// and the signal of Qt 6.4's watch under another class name, one with the class name and the
// signal and without the slot; the one without the signal is made in a file of its own
// (bridge_names_stand_in.cpp), as it has the same class name.
class SwitchWatch : public QObject {
  Q_OBJECT
 public slots:
  void serviceRegistered() {}
 signals:
  void enabledChanged(bool enabled);
};
class DBusConnection : public QObject {
  Q_OBJECT
 signals:
  void enabledChanged(bool enabled);
};

enum class StandIn { None, SlotElsewhere, ClassWithoutSlot, ClassWithoutSignal };
enum class Bus { None, Empty, PlainObject, HandlerWithSubPathTaken, Handler };

#if POWER_PRODUCT_QT_MISSES_LATE_SCREEN_READER
// Whether Qt made its bridge on the Linux accessibility bus, as a test says.
bool QtMadeItsBridge() { return true; }
bool QtMadeNoBridge() { return false; }
#endif

class PaintedWindow : public QWidget {
 public:
  bool painted = false;

 protected:
  void paintEvent(QPaintEvent*) override { painted = true; }
};

}  // namespace

Q_DECLARE_METATYPE(StandIn)
Q_DECLARE_METATYPE(Bus)

class BridgeNamesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();

  void lateScreenReaderWatchNotFound_data();
  void lateScreenReaderWatchNotFound();
  void busHandlerNotFound_data();
  void busHandlerNotFound();
};

void BridgeNamesTest::initTestCase() {
  test_log = qInstallMessageHandler(&Record);
  // As the program does once its window is made; Qt's switching accessibility on is told below.
  ui::CorrectBusRequests();
}

void BridgeNamesTest::init() { messages.clear(); }

void BridgeNamesTest::lateScreenReaderWatchNotFound_data() {
  QTest::addColumn<StandIn>("stand_in");
  QTest::addColumn<bool>("qt_made_its_bridge");
  QTest::addColumn<QString>("warning");
  const QString none;
  const QString not_found =
      QStringLiteral(
          "Qt %1 has no watch of the accessibility switch by the names of Qt 6.4 "
          "(DBusConnection::serviceRegistered(), enabledChanged(bool)): a screen reader started "
          "after the program will not hear it")
          .arg(QString::fromLatin1(qVersion()));
  QTest::newRow("no object by Qt 6.4's names") << StandIn::None << true << not_found;
  QTest::newRow("the slot in another class") << StandIn::SlotElsewhere << true << not_found;
  QTest::newRow("the class without the slot") << StandIn::ClassWithoutSlot << true << not_found;
  QTest::newRow("the class without the signal") << StandIn::ClassWithoutSignal << true << not_found;
  QTest::newRow("no bridge to look for") << StandIn::None << false << none;
}

void BridgeNamesTest::lateScreenReaderWatchNotFound() {
#if POWER_PRODUCT_QT_MISSES_LATE_SCREEN_READER
  QFETCH(StandIn, stand_in);
  QFETCH(bool, qt_made_its_bridge);
  QFETCH(QString, warning);

  ui::WatchForALateScreenReader(qt_made_its_bridge ? &QtMadeItsBridge : &QtMadeNoBridge);
  std::unique_ptr<QObject> object;
  if (stand_in == StandIn::SlotElsewhere) object = std::make_unique<SwitchWatch>();
  if (stand_in == StandIn::ClassWithoutSlot) object = std::make_unique<DBusConnection>();
  if (stand_in == StandIn::ClassWithoutSignal) object = MakeSwitchWatchWithoutSignal();
  // Qt's watch is recognised as it takes a child.
  if (object) {
    const QObject child(object.get());
  }

  PaintedWindow window;
  window.show();
  QTRY_VERIFY(window.painted);
  QCOMPARE(ProgramWarnings(), warning.isEmpty() ? QStringList() : QStringList{warning});
#else
  QSKIP("from Qt 6.8 on Qt watches the accessibility switch itself; the program has no watch");
#endif
}

void BridgeNamesTest::busHandlerNotFound_data() {
  QTest::addColumn<Bus>("bus");
  QTest::addColumn<QString>("warning");
  const QString why = QStringLiteral("Qt %1: %2; the program's corrections on the bus are left out")
                          .arg(QString::fromLatin1(qVersion()));
  QTest::newRow("no connection by Qt's name")
      << Bus::None << why.arg("no accessibility bus connection named \"a11y\"");
  QTest::newRow("nothing at the objects' path")
      << Bus::Empty << why.arg("no handler of the program's objects on the bus");
  QTest::newRow("a plain object at the objects' path")
      << Bus::PlainObject << why.arg("no handler of the program's objects on the bus");
  QTest::newRow("a handler for that path alone")
      << Bus::HandlerWithSubPathTaken
      << why.arg("the program's handler could not take the objects' path");
  QTest::newRow("Qt's handler by Qt's names") << Bus::Handler << QString();
}

void BridgeNamesTest::busHandlerNotFound() {
#if POWER_PRODUCT_CORRECTS_BUS
  QFETCH(Bus, bus);
  QFETCH(QString, warning);

  // A connection of this process's own, under the name Qt's bridge gives its connection.
  QDBusServer server;
  QVERIFY2(server.isConnected(), qPrintable(server.lastError().message()));
  QDBusConnection connection(QString{});
  if (bus != Bus::None) {
    connection = QDBusConnection::connectToPeer(server.address(), kConnection);
    QVERIFY2(connection.isConnected(), qPrintable(connection.lastError().message()));
  }
  QObject plain;
  BridgeHandler handler;
  switch (bus) {
    case Bus::None:
    case Bus::Empty:
      break;
    case Bus::PlainObject:
      QVERIFY(connection.registerObject(kObjects, &plain));
      break;
    case Bus::HandlerWithSubPathTaken:
      // An object below the path, which a handler of every path below it cannot take.
      QVERIFY(connection.registerObject(kObjects + "/1", &plain));
      QVERIFY(connection.registerVirtualObject(kObjects, &handler, QDBusConnection::SingleNode));
      break;
    case Bus::Handler:
      QVERIFY(connection.registerVirtualObject(kObjects, &handler, QDBusConnection::SubPath));
      break;
  }

  QAccessible::setActive(true);
  QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
  QCOMPARE(ProgramWarnings(), warning.isEmpty() ? QStringList() : QStringList{warning});
  if (bus == Bus::Handler) {
    QObject* registered = connection.objectRegisteredAt(kObjects);
    QVERIFY(registered && registered != &handler);
  }

  QAccessible::setActive(false);
  connection.unregisterObject(kObjects, QDBusConnection::UnregisterTree);
  connection = QDBusConnection(QString{});
  QDBusConnection::disconnectFromPeer(kConnection);
#else
  QSKIP("from Qt 6.8 on Qt answers the bus alone; the program looks for no handler of Qt's");
#endif
}

QTEST_MAIN(BridgeNamesTest)
#include "bridge_names_test.moc"
