// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/overflow_error.h"

namespace runtime {

OverflowError::OverflowError() : std::overflow_error("Overflow") {}

void RaiseOverflow() { throw OverflowError(); }

}  // namespace runtime
