// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "core/power_product.h"

namespace ui {

// The computed equation as a screen reader speaks it, from the numbers the calculation used:
// "8 на степен 2, по 16 на степен 3, е равно на 2 на степен 18". A number that is not whole
// is written with the decimal comma, as a Bulgarian reader reads it.
std::u16string EquationInWords(const core::PowerProduct& product);

}  // namespace ui
