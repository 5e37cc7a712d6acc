// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/integer16.h"

namespace runtime {

// The calculation's values are a 16-bit integer or a double, and every product or sum it forms
// is a double: plain double arithmetic, where a result beyond the double range is an
// OverflowError rather than an infinity.

// A double times a 16-bit integer; a result beyond the double range raises OverflowError.
double VariantMultiply(double value, Integer16 factor);

// A double plus a double, with the same overflow rule.
double VariantAdd(double a, double b);

}  // namespace runtime
