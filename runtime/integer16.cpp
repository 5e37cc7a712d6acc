// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/integer16.h"

#include <cmath>
#include <limits>

#include "runtime/overflow_error.h"

namespace runtime {

namespace {

constexpr int kMin = std::numeric_limits<Integer16>::min();
constexpr int kMax = std::numeric_limits<Integer16>::max();

}  // namespace

Integer16 AddInteger16(Integer16 a, Integer16 b) {
  const int sum = int{a} + int{b};
  if (sum < kMin || sum > kMax) RaiseOverflow();
  return static_cast<Integer16>(sum);
}

Integer16 RoundToInteger16(double value) {
  // Anything this far out cannot round into range; the test also rejects NaN and infinities
  // before floor() sees them.
  if (!(value > kMin - 1.0 && value < kMax + 1.0)) RaiseOverflow();

  // Explicit rather than nearbyint(), so the result never depends on the FPU's rounding mode.
  double rounded = std::floor(value);
  const double fraction = value - rounded;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;

  if (rounded < kMin || rounded > kMax) RaiseOverflow();
  return static_cast<Integer16>(rounded);
}

std::u16string Integer16ToText(Integer16 value) {
  // Widened first so that -32768 has a positive counterpart.
  int magnitude = value < 0 ? -int{value} : int{value};
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits.insert(digits.begin(), u'-');
  return digits;
}

}  // namespace runtime
