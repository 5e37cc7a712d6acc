// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The value services the calculation borrows from its host runtime.
#include "runtime/integer16.h"
#include "runtime/numeric_text.h"
#include "runtime/overflow_error.h"
#include "runtime/variant_arithmetic.h"
