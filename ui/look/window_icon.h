// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace ui {

// The stack of three books, 32 x 32 and 16 x 16 in 16 colours, from the embedded XPM
// pictures that the installed icon files are also made from.
QIcon WindowIcon();

}  // namespace ui
