// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge_names_stand_in.h"

namespace {

// Apart from bridge_names_test.cpp, whose stand-in of that class name has the signal instead.
class DBusConnection : public QObject {
  Q_OBJECT
 public slots:
  void serviceRegistered() {}
};

}  // namespace

std::unique_ptr<QObject> MakeSwitchWatchWithoutSignal() {
  return std::make_unique<DBusConnection>();
}

#include "bridge_names_stand_in.moc"
