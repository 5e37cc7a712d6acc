// SPDX-License-Identifier: GPL-3.0-or-later
#include "qt_faults.h"

#include <QAccessible>

#include "accessible_list.h"

#if POWER_PRODUCT_ATSPI
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QEvent>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>
#endif

namespace ui {

#if POWER_PRODUCT_ATSPI

namespace {

// The program's own messages about what it does for screen readers; QT_LOGGING_RULES switches
// them ("power-product.accessibility.warning=false").
#if POWER_PRODUCT_QT_MISSES_LATE_SCREEN_READER || POWER_PRODUCT_CORRECTS_BUS
Q_LOGGING_CATEGORY(lcAccessibility, "power-product.accessibility")
#endif

// The connection Qt's bridge reaches the accessibility bus by.
const QString kConnection = QStringLiteral("a11y");

#if POWER_PRODUCT_QT_MISSES_LATE_SCREEN_READER
// Qt's bridge keeps its watch of the accessibility switch in an object of its own, which the
// program learns of as the object takes its first child, and asks to look at the switch again
// whenever the desktop says it was switched on. It goes by the names that object has in Qt 6.4
// (its class, its slot serviceRegistered() and its signal enabledChanged(bool)); where they
// differ it warns and does nothing. Whether Qt made a bridge with such a watch at all is asked
// of qt_made_its_bridge().
class LateScreenReaderWatch : public QObject {
 public:
  explicit LateScreenReaderWatch(bool (*qt_made_its_bridge)())
      : qt_made_its_bridge_(qt_made_its_bridge) {
    look_again_.setSingleShot(true);
    look_again_.setInterval(0);
    QObject::connect(&look_again_, &QTimer::timeout, this, &LateScreenReaderWatch::AskTheSwitch);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!qt_watch_ && event->type() == QEvent::ChildAdded &&
        watched->metaObject()->indexOfSlot("serviceRegistered()") >= 0 &&
        watched->metaObject()->indexOfSignal("enabledChanged(bool)") >= 0 &&
        qstrcmp(watched->metaObject()->className(), "DBusConnection") == 0) {
      qt_watch_ = watched;
    } else if (event->type() == QEvent::Paint && watched->isWidgetType() &&
               static_cast<QWidget*>(watched)->isWindow()) {
      // Nothing of this may delay the first frame.
      qApp->removeEventFilter(this);
      if (!qt_watch_ && qt_made_its_bridge_()) {
        qCWarning(lcAccessibility,
                  "Qt %s has no watch of the accessibility switch by the names of Qt 6.4 "
                  "(DBusConnection::serviceRegistered(), enabledChanged(bool)): a screen reader "
                  "started after the program will not hear it",
                  qVersion());
      }
      QTimer::singleShot(0, this, &LateScreenReaderWatch::Watch);
    }
    return false;
  }

 private:
  // Qt makes a new status interface and waits on the bus for its answer each time it is told
  // to look at the switch, so the program reads the switch itself, without waiting, and tells
  // Qt to look only when the switch is on.
  void AskTheSwitch() {
    if (!qt_watch_ || QAccessible::isActive()) return;
    QDBusMessage get_all = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    get_all << QStringLiteral("org.a11y.Status");
    auto* answer =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(get_all), this);
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, this,
                     &LateScreenReaderWatch::Answered);
  }

  void Answered(QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<QVariantMap> reply = *call;
    if (reply.isError() || !qt_watch_ || QAccessible::isActive()) return;
    const QVariantMap status = reply.value();
    if (status.value(QStringLiteral("IsEnabled")).toBool() ||
        status.value(QStringLiteral("ScreenReaderEnabled")).toBool()) {
      TellQtTheSwitchIsOn();
    }
  }

  void TellQtTheSwitchIsOn() {
#if POWER_PRODUCT_QT_BRIDGE_MISSES_BUS_NAMED_ON_DISPLAY
    // Qt's watch joined the bus named on the display as the bridge was made, before the bridge
    // listened, and holds accessibility for on since: looking at the switch again changes
    // nothing for it, so the news the bridge missed is given again.
    if (QDBusConnection(kConnection).isConnected()) {
      QMetaObject::invokeMethod(qt_watch_, "enabledChanged", Qt::DirectConnection,
                                Q_ARG(bool, true));
      return;
    }
#endif
    QMetaObject::invokeMethod(qt_watch_, "serviceRegistered", Qt::DirectConnection);
  }

  void Watch() {
    if (!qt_watch_) return;
    QDBusConnection session = QDBusConnection::sessionBus();
    session.connect(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                    QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"), &look_again_, SLOT(start()));
    // A switch turned on between the start and now; asked only of a bus that is there, as
    // asking would start one.
    if (session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus"))) {
      look_again_.start();
    }
  }

  bool (*qt_made_its_bridge_)();
  QPointer<QObject> qt_watch_;
  QTimer look_again_;
};

// Where Qt 6.4 makes its bridge with a watch of the accessibility switch: on X and Wayland,
// on a session bus, and unless the accessibility bus is named outright.
bool HasQtsLinuxBridge() {
  const QString platform = QGuiApplication::platformName();
  return (platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"))) &&
         qEnvironmentVariableIsEmpty("AT_SPI_BUS_ADDRESS") &&
         QDBusConnection::sessionBus().isConnected();
}
#endif

const QString kObjects = QStringLiteral("/org/a11y/atspi/accessible");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
#if POWER_PRODUCT_QT_GROWS_WINDOW_EXTENTS
constexpr uint kWindowCoordinates = 1;  // ATSPI_COORD_TYPE_WINDOW
#endif

#if POWER_PRODUCT_CORRECTS_BUS
QAccessibleInterface* InterfaceAt(const QString& path) {
  if (path == kRoot) return QAccessible::queryAccessibleInterface(qApp);
  if (!path.startsWith(kObjects + QLatin1Char('/'))) return nullptr;
  bool number = false;
  const QAccessible::Id id = QStringView(path).mid(kObjects.size() + 1).toUInt(&number);
  return number ? QAccessible::accessibleInterface(id) : nullptr;
}
#endif

#if POWER_PRODUCT_QT_LACKS_SELECTION || POWER_PRODUCT_QT_SENDS_PROPERTY_WITHOUT_TEXT
QString PathOf(QAccessibleInterface* interface) {
  if (interface->role() == QAccessible::Application) return kRoot;
  return kObjects + QLatin1Char('/') + QString::number(QAccessible::uniqueId(interface));
}
#endif

#if POWER_PRODUCT_QT_GROWS_WINDOW_EXTENTS
QRect WindowRelative(QAccessibleInterface* interface) {
  QAccessibleInterface* window = interface;
  while (window && window->role() != QAccessible::Window && window->role() != QAccessible::Dialog) {
    window = window->parent();
  }
  const QRect rect = interface->rect();
  return window ? rect.translated(-window->rect().topLeft()) : rect;
}
#endif

#if POWER_PRODUCT_QT_LACKS_SELECTION
QVariant Reference(const QDBusConnection& connection, QAccessibleInterface* interface) {
  QDBusArgument reference;
  reference.beginStructure();
  reference << connection.baseService()
            << QDBusObjectPath(interface ? PathOf(interface)
                                         : QStringLiteral("/org/a11y/atspi/null"));
  reference.endStructure();
  return QVariant::fromValue(reference);
}

// A list's Selection on the bus, answered from the list's own rule.
bool AnswerSelection(AccessibleList* list, const QDBusMessage& message,
                     const QDBusConnection& connection) {
  const QString interface = message.interface();
  const QString member = message.member();
  const QVariantList arguments = message.arguments();
  const QString selection = QStringLiteral("org.a11y.atspi.Selection");
  if (interface == QLatin1String("org.a11y.atspi.Accessible") &&
      member == QLatin1String("GetInterfaces")) {
    // What Qt offers for a list, and the selection.
    connection.send(message.createReply(QStringList{
        QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("org.a11y.atspi.Component"),
        QStringLiteral("org.a11y.atspi.Action"), selection}));
    return true;
  }
  if (interface == QLatin1String("org.freedesktop.DBus.Properties") &&
      member == QLatin1String("Get") && arguments.size() == 2 &&
      arguments[0].toString() == selection &&
      arguments[1].toString() == QLatin1String("NSelectedChildren")) {
    connection.send(message.createReply(QVariant::fromValue(QDBusVariant(list->ChosenCount()))));
    return true;
  }
  if (interface != selection) return false;
  const int index = arguments.value(0).toInt();
  QVariant answer;
  if (member == QLatin1String("GetSelectedChild")) {
    answer = Reference(connection, index == 0 ? list->Chosen() : nullptr);
  } else if (member == QLatin1String("SelectChild")) {
    answer = list->Choose(index);
  } else if (member == QLatin1String("DeselectChild")) {
    answer = list->Unchoose(index);
  } else if (member == QLatin1String("DeselectSelectedChild")) {
    answer = index != 0 || !list->Chosen() || list->Unchoose(list->indexOfChild(list->Chosen()));
  } else if (member == QLatin1String("IsChildSelected")) {
    answer = list->IsChosen(index);
  } else if (member == QLatin1String("SelectAll")) {
    answer = false;
  } else if (member == QLatin1String("ClearSelection")) {
    answer = list->ChooseNone();
  } else {
    return false;
  }
  connection.send(message.createReply(answer));
  return true;
}
#endif

#if POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES
// A list's and its items' attributes on the bus, where Qt answers none.
bool AnswerAttributes(QAccessibleInterface* interface, const QDBusMessage& message,
                      const QDBusConnection& connection) {
  if (message.interface() != QLatin1String("org.a11y.atspi.Accessible") ||
      message.member() != QLatin1String("GetAttributes")) {
    return false;
  }
  QMap<QString, QString> attributes;
  if (const auto* list = dynamic_cast<const AccessibleList*>(interface)) {
    attributes = list->PlaceAttributes();
  } else if (const auto* item = dynamic_cast<const AccessibleListItem*>(interface)) {
    attributes = item->PlaceAttributes();
  } else {
    return false;
  }
  connection.send(message.createReply(QVariant::fromValue(attributes)));
  return true;
}
#endif

#if POWER_PRODUCT_CORRECTS_BUS
// The handler of the program's objects on the bus: answers what Qt's own handler gets wrong
// and passes every other request on to it.
class BusCorrection : public QDBusVirtualObject {
 public:
  BusCorrection(QDBusVirtualObject* qt_adaptor, QObject* parent)
      : QDBusVirtualObject(parent), qt_(qt_adaptor) {}

  QString introspect(const QString& path) const override {
    return qt_ ? qt_->introspect(path) : QString();
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
#if POWER_PRODUCT_QT_LACKS_SELECTION
    if (auto* list = dynamic_cast<AccessibleList*>(InterfaceAt(message.path()));
        list && list->isValid() && AnswerSelection(list, message, connection)) {
      return true;
    }
#endif
#if POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES
    if (QAccessibleInterface* interface = InterfaceAt(message.path());
        interface && interface->isValid() && AnswerAttributes(interface, message, connection)) {
      return true;
    }
#endif
#if POWER_PRODUCT_QT_GROWS_WINDOW_EXTENTS
    if (message.interface() == QLatin1String("org.a11y.atspi.Component")) {
      const QVariantList arguments = message.arguments();
      QAccessibleInterface* interface = InterfaceAt(message.path());
      if (interface && interface->isValid()) {
        if (message.member() == QLatin1String("GetExtents") && arguments.size() == 1 &&
            arguments[0].toUInt() == kWindowCoordinates) {
          connection.send(message.createReply(QVariant::fromValue(WindowRelative(interface))));
          return true;
        }
        if (message.member() == QLatin1String("Contains") && arguments.size() == 3 &&
            arguments[2].toUInt() == kWindowCoordinates) {
          const bool inside =
              WindowRelative(interface).contains(arguments[0].toInt(), arguments[1].toInt());
          connection.send(message.createReply(inside));
          return true;
        }
      }
    }
#endif
    return qt_ && qt_->handleMessage(message, connection);
  }

 private:
  QPointer<QDBusVirtualObject> qt_;
};

QPointer<BusCorrection> correction;

// Goes by the names Qt 6.4's bridge registers the program with (its connection and its
// handler's path); where they differ it warns and leaves the bus to Qt.
void HandleBusRequestsBeforeQt() {
  const auto leave_to_qt = [](const char* why) {
    qCWarning(lcAccessibility, "Qt %s: %s; the program's corrections on the bus are left out",
              qVersion(), why);
  };
  QDBusConnection bus(kConnection);
  if (!bus.isConnected()) return leave_to_qt("no accessibility bus connection named \"a11y\"");
  QObject* registered = bus.objectRegisteredAt(kObjects);
  if (registered && registered == correction) return;
  auto* qt_adaptor = qobject_cast<QDBusVirtualObject*>(registered);
  if (!qt_adaptor) return leave_to_qt("no handler of the program's objects on the bus");
#if POWER_PRODUCT_QT_LACKS_OBJECT_ATTRIBUTES
  qDBusRegisterMetaType<QMap<QString, QString>>();
#endif
  bus.unregisterObject(kObjects);
  correction = new BusCorrection(qt_adaptor, qApp);
  if (!bus.registerVirtualObject(kObjects, correction, QDBusConnection::SubPath)) {
    delete correction;
    bus.registerVirtualObject(kObjects, qt_adaptor, QDBusConnection::SubPath);
    leave_to_qt("the program's handler could not take the objects' path");
  }
}

// Qt registers its handler just after it switches accessibility on.
class ActivationWatcher : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    if (active) QMetaObject::invokeMethod(qApp, &HandleBusRequestsBeforeQt, Qt::QueuedConnection);
  }
};

#endif
}  // namespace

#if POWER_PRODUCT_QT_MISSES_LATE_SCREEN_READER
void WatchForALateScreenReader(bool (*qt_made_its_bridge)()) {
  auto* watch = new LateScreenReaderWatch(qt_made_its_bridge);
  watch->setParent(qApp);
  qApp->installEventFilter(watch);
}
#endif

void JoinWhenAScreenReaderAppears() {
#if POWER_PRODUCT_QT_MISSES_LATE_SCREEN_READER
  static bool watching = false;
  if (watching || !qApp) return;
  watching = true;
  WatchForALateScreenReader(&HasQtsLinuxBridge);
#endif
}

void CorrectBusRequests() {
#if POWER_PRODUCT_CORRECTS_BUS
  static ActivationWatcher watcher;
  QAccessible::installActivationObserver(&watcher);
  if (QAccessible::isActive() && qApp) {
    QMetaObject::invokeMethod(qApp, &HandleBusRequestsBeforeQt, Qt::QueuedConnection);
  }
#endif
}

void QuietBridgeWarnings() {
#if POWER_PRODUCT_QT_WARNS_OF_SCREEN_READER_REQUESTS
  // Rules set here give way to the environment's, which Qt reads after them.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.accessibility.atspi.warning=false"));
#endif
}

bool SendPropertyChange(QAccessibleEvent* event) {
#if POWER_PRODUCT_QT_SENDS_PROPERTY_WITHOUT_TEXT
  const bool name = event->type() == QAccessible::NameChanged;
  if (!name && event->type() != QAccessible::DescriptionChanged) return false;
  const QDBusConnection bus(kConnection);
  if (!bus.isConnected()) return false;
  QAccessibleInterface* changed = event->accessibleInterface();
  if (!changed || !changed->isValid()) return true;

  QDBusMessage signal =
      QDBusMessage::createSignal(PathOf(changed), QStringLiteral("org.a11y.atspi.Event.Object"),
                                 QStringLiteral("PropertyChange"));
  const QString text = changed->text(name ? QAccessible::Name : QAccessible::Description);
  signal << (name ? QStringLiteral("accessible-name") : QStringLiteral("accessible-description"))
         << 0 << 0 << QVariant::fromValue(QDBusVariant(text)) << QVariantMap();
  bus.send(signal);
  return true;
#else
  Q_UNUSED(event);
  return false;
#endif
}

#else

void JoinWhenAScreenReaderAppears() {}

void QuietBridgeWarnings() {}

void CorrectBusRequests() {}

bool SendPropertyChange(QAccessibleEvent*) { return false; }

#endif

}  // namespace ui
