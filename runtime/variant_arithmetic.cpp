// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/variant_arithmetic.h"

#include <cmath>

#include "runtime/overflow_error.h"

namespace runtime {

namespace {

double Checked(double result) {
  if (!std::isfinite(result)) RaiseOverflow();
  return result;
}

}  // namespace

double VariantMultiply(double value, Integer16 factor) { return Checked(value * factor); }

double VariantAdd(double a, double b) { return Checked(a + b); }

}  // namespace runtime
