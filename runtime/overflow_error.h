// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

namespace runtime {

// The one run-time error this program can meet: a value left the range of its type.
// It is thrown where it happens and travels up to the click dispatch, never returned.
class OverflowError : public std::overflow_error {
 public:
  // The run-time error's number, which its message box shows.
  static constexpr int kNumber = 6;

  OverflowError();
};

[[noreturn]] void RaiseOverflow();

}  // namespace runtime
