// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The value services the calculation is built on: reading a number from a text, double
// arithmetic that overflows as an error, banker's rounding to a 16-bit integer and that
// integer's text.
#include "runtime/integer16.h"
#include "runtime/numeric_text.h"
#include "runtime/overflow_error.h"
#include "runtime/variant_arithmetic.h"
