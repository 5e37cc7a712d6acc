#include <QByteArray>

#include "ui/a11y/accessibility.h"

namespace ui {

void JoinAccessibilityBusWhenAvailable() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
  // Qt's bridge then connects whenever the bus's launcher is on the session bus, at start-up or
  // the moment it appears, instead of only when the setting was on at start-up. With no bus
  // there is nothing to join and nothing is spent. A value the user set is left alone.
  if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON")) {
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", QByteArrayLiteral("1"));
  }
#endif
}

}  // namespace ui
