// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/power_product.h"

#include <cmath>

#include "runtime/runtime_services.h"

namespace core {

using namespace runtime;

PowerProduct ComputePowerProduct(Integer16 position1, std::u16string_view text1,
                                 Integer16 position2, std::u16string_view text2) {
  // The order of the steps matters only for which overflow is met first, and is kept.
  const Integer16 m1 = AddInteger16(position1, 1);
  const double read1 = ReadNumericText(text1);
  const double x1 = VariantMultiply(read1, m1);

  const Integer16 m2 = AddInteger16(position2, 1);
  const double read2 = ReadNumericText(text2);
  const double x2 = VariantMultiply(read2, m2);

  const Integer16 sum = RoundToInteger16(VariantAdd(x1, x2));
  return PowerProduct{Integer16ToText(2),
                      Integer16ToText(sum),
                      {Power{std::ldexp(1.0, m1), read1}, Power{std::ldexp(1.0, m2), read2}}};
}

}  // namespace core
