#include "ui/atspi_property_change.h"

#include <QAccessible>

#if POWER_PRODUCT_ATSPI
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>
#endif

namespace ui {

bool SendPropertyChange(QAccessibleEvent* event) {
#if POWER_PRODUCT_ATSPI
  const bool name = event->type() == QAccessible::NameChanged;
  if (!name && event->type() != QAccessible::DescriptionChanged) return false;
  // The connection and the object paths are the ones Qt's bridge registers the program with.
  const QDBusConnection bus(QStringLiteral("a11y"));
  if (!bus.isConnected()) return false;
  QAccessibleInterface* changed = event->accessibleInterface();
  if (!changed || !changed->isValid()) return true;

  const QString path = changed->role() == QAccessible::Application
                           ? QStringLiteral("/org/a11y/atspi/accessible/root")
                           : QStringLiteral("/org/a11y/atspi/accessible/") +
                                 QString::number(QAccessible::uniqueId(changed));
  QDBusMessage signal = QDBusMessage::createSignal(
      path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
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

}  // namespace ui
