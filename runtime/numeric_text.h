// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace runtime {

// The number at the start of a text, as the exercise reads an exponent.
//
// Space, tab and line feed are skipped wherever they stand, so "1 0" reads 10. A number is
// an optional sign, digits with at most one '.', and an optional exponent ('E' or 'D' in
// either case, an optional sign, digits); or "&H" / "&O" and hexadecimal / octal digits,
// read as a 16-bit two's-complement integer when the value fits four hex digits and as a
// 32-bit one when it fits eight. Reading stops at the first character that does not fit,
// and text that does not start with a number reads 0: neither is an error.
//
// Raises OverflowError for a decimal number beyond the double range and for a radix number
// beyond 32 bits. A decimal number too small for a double reads as zero.
double ReadNumericText(std::u16string_view text);

}  // namespace runtime
