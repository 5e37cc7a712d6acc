/*
 * Puts a handler of the program's own in front of the one Qt registers for accessible objects on
 * the bus, and sends name and description changes as signals itself. Installing the correction
 * sets an observer; once accessibility is active, a queued call swaps the handlers, since Qt's
 * must be registered before it can be wrapped. Requests then arrive at the wrapper, which answers
 * window-relative extents and hit tests and forwards the rest. Without the AT-SPI build flag, both
 * public functions are stubs.
 */
#include "atspi_bridge.h"

#include <QAccessible>

#if POWER_PRODUCT_ATSPI
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QRect>
#include <QVariantMap>
#endif

namespace ui {

#if POWER_PRODUCT_ATSPI

namespace {

// The connection and object paths Qt's bridge registers the program with.
const QString kConnection = QStringLiteral("a11y");
const QString kObjects = QStringLiteral("/org/a11y/atspi/accessible");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");
constexpr uint kWindowCoordinates = 1;  // ATSPI_COORD_TYPE_WINDOW

// Reverses PathOf: a path ending in "/42" gives the interface with id 42. The root is compared
// first because its last part is not a number, and a tail that does not parse gives null.
QAccessibleInterface* InterfaceAt(const QString& path) {
  if (path == kRoot) return QAccessible::queryAccessibleInterface(qApp);
  if (!path.startsWith(kObjects + QLatin1Char('/'))) return nullptr;
  bool number = false;
  const QAccessible::Id id = QStringView(path).mid(kObjects.size() + 1).toUInt(&number);
  return number ? QAccessible::accessibleInterface(id) : nullptr;
}

QString PathOf(QAccessibleInterface* interface) {
  if (interface->role() == QAccessible::Application) return kRoot;
  return kObjects + QLatin1Char('/') + QString::number(QAccessible::uniqueId(interface));
}

// Climbs to the nearest window or dialog and shifts only the position, keeping the size. With the
// window at (100, 50), a control at (130, 90) sized 80 by 20 becomes (30, 40), still 80 by 20.
// With no such ancestor the screen rectangle is returned unchanged.
QRect WindowRelative(QAccessibleInterface* interface) {
  QAccessibleInterface* window = interface;
  while (window && window->role() != QAccessible::Window && window->role() != QAccessible::Dialog) {
    window = window->parent();
  }
  const QRect rect = interface->rect();
  return window ? rect.translated(-window->rect().topLeft()) : rect;
}

// Stands in front of Qt's own handler of the program's objects on the bus.
class ExtentsCorrection : public QDBusVirtualObject {
 public:
  ExtentsCorrection(QDBusVirtualObject* qt_adaptor, QObject* parent)
      : QDBusVirtualObject(parent), qt_(qt_adaptor) {}

  QString introspect(const QString& path) const override {
    return qt_ ? qt_->introspect(path) : QString();
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() == QLatin1String("org.a11y.atspi.Component")) {
      const QVariantList arguments = message.arguments();
      QAccessibleInterface* interface = InterfaceAt(message.path());
      if (interface && interface->isValid()) {
        // The count is checked before indexing; requests in other coordinate types fall through to
        // Qt's handler.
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
    return qt_ && qt_->handleMessage(message, connection);
  }

 private:
  // Not owned; it turns null if Qt destroys its handler, and forwarded messages are then reported
  // as unhandled.
  QPointer<QDBusVirtualObject> qt_;
};

QPointer<ExtentsCorrection> correction;

void StandInFrontOfQt() {
  QDBusConnection bus(kConnection);
  if (!bus.isConnected()) return;
  QObject* registered = bus.objectRegisteredAt(kObjects);
  // On a repeated activation the wrapper is already in place; wrapping it again would make it
  // forward to itself.
  if (!registered || registered == correction) return;
  auto* qt_adaptor = qobject_cast<QDBusVirtualObject*>(registered);
  if (!qt_adaptor) return;
  // The path must be free before another object can register there. If that registration fails,
  // Qt's handler is put back.
  bus.unregisterObject(kObjects);
  correction = new ExtentsCorrection(qt_adaptor, qApp);
  if (!bus.registerVirtualObject(kObjects, correction, QDBusConnection::SubPath)) {
    delete correction;
    bus.registerVirtualObject(kObjects, qt_adaptor, QDBusConnection::SubPath);
  }
}

// Qt registers its handler just after it switches accessibility on.
class ActivationWatcher : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    if (active) QMetaObject::invokeMethod(qApp, &StandInFrontOfQt, Qt::QueuedConnection);
  }
};

}  // namespace

void CorrectWindowRelativeExtents() {
  // Static because Qt keeps the pointer to the observer after this call returns.
  static ActivationWatcher watcher;
  QAccessible::installActivationObserver(&watcher);
  if (QAccessible::isActive() && qApp) {
    QMetaObject::invokeMethod(qApp, &StandInFrontOfQt, Qt::QueuedConnection);
  }
}

bool SendPropertyChange(QAccessibleEvent* event) {
  const bool name = event->type() == QAccessible::NameChanged;
  if (!name && event->type() != QAccessible::DescriptionChanged) return false;
  const QDBusConnection bus(kConnection);
  if (!bus.isConnected()) return false;
  QAccessibleInterface* changed = event->accessibleInterface();
  // True with nothing sent: the event counts as dealt with, so the caller does not pass it to Qt.
  if (!changed || !changed->isValid()) return true;

  QDBusMessage signal =
      QDBusMessage::createSignal(PathOf(changed), QStringLiteral("org.a11y.atspi.Event.Object"),
                                 QStringLiteral("PropertyChange"));
  const QString text = changed->text(name ? QAccessible::Name : QAccessible::Description);
  signal << (name ? QStringLiteral("accessible-name") : QStringLiteral("accessible-description"))
         << 0 << 0 << QVariant::fromValue(QDBusVariant(text)) << QVariantMap();
  bus.send(signal);
  return true;
}

#else

void CorrectWindowRelativeExtents() {}

bool SendPropertyChange(QAccessibleEvent*) { return false; }

#endif

}  // namespace ui
