// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <memory>

// An object by the class name and with the slot of Qt 6.4's watch of the accessibility switch,
// without its signal.
std::unique_ptr<QObject> MakeSwitchWatchWithoutSignal();
