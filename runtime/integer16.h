// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace runtime {

// List positions, button indexes and the shown exponent are all 16-bit signed integers.
using Integer16 = std::int16_t;

// 16-bit signed addition; leaving -32768..32767 raises OverflowError.
Integer16 AddInteger16(Integer16 a, Integer16 b);

// Rounds to the nearest integer with halves to even (banker's rounding: 0.5 gives 0, 1.5 and
// 2.5 give 2); a result outside -32768..32767, an infinity or a NaN raises OverflowError.
Integer16 RoundToInteger16(double value);

// Decimal digits with a leading '-' for negatives: no blank, no '+', no separators.
std::u16string Integer16ToText(Integer16 value);

}  // namespace runtime
