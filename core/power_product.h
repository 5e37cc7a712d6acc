// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "runtime/integer16.h"

namespace core {

// One factor as the calculation used it: the base, 2^(k+1) for list position k (1 where no
// base is chosen), and the exponent as its text was read (an empty text as 0).
struct Power {
  double base = 0;
  double exponent = 0;
};

// base1^exponent1 * base2^exponent2 written as one power of two.
struct PowerProduct {
  std::u16string base;      // always "2"
  std::u16string exponent;  // the rounded exponent sum
  std::array<Power, 2> factors;
};

// The bases are positions in the list "2", "4", "8", "16", "32", "64": item k is 2^(k+1), so
// the product is 2^((k1+1)*x1 + (k2+1)*x2) and only that sum is computed, never a power.
// Position -1 (no selection) contributes nothing. The exponents are texts, read by
// runtime::ReadNumericText (a text that does not start with a number reads 0); fractional,
// negative and zero exponents are all accepted.
//
// Gives both texts or throws runtime::OverflowError, never one text alone: the rounded sum
// must fit a 16-bit signed integer and every product and sum must stay within a double.
PowerProduct ComputePowerProduct(runtime::Integer16 position1, std::u16string_view text1,
                                 runtime::Integer16 position2, std::u16string_view text2);

}  // namespace core
