// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtime/integer16.h"

namespace runtime {

// The calculation's variants only ever hold a 16-bit integer or a double, and every product
// or sum it forms is a double, so plain double arithmetic with the runtime's overflow rule
// stands in for variant arithmetic.

// A double times a 16-bit integer; a result beyond the double range raises OverflowError.
double VariantMultiply(double value, Integer16 factor);

// A double plus a double, with the same overflow rule.
double VariantAdd(double a, double b);

}  // namespace runtime
