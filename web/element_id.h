// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "ui/description/form_description.h"

namespace web {

// A control's element in the page, "Text2_3" for Text2(3), as the desktop names its widgets:
// the page maker writes it and the module looks the control up by it.
inline std::string ElementId(ui::ControlArray array, int index) {
  return std::string(ui::ArrayName(array)) + '_' + std::to_string(index);
}

}  // namespace web
