#include "core/power_product.h"

#include "runtime/runtime_services.h"

namespace core {

using namespace runtime;

PowerProduct ComputePowerProduct(Integer16 position1, std::u16string_view text1,
                                 Integer16 position2, std::u16string_view text2) {
  // The order of the steps matters only for which overflow is met first, and is kept.
  const Integer16 m1 = AddInteger16(position1, 1);
  double x1 = ReadNumericText(text1);
  x1 = VariantMultiply(x1, m1);

  const Integer16 m2 = AddInteger16(position2, 1);
  double x2 = ReadNumericText(text2);
  x2 = VariantMultiply(x2, m2);

  const Integer16 sum = RoundToInteger16(VariantAdd(x1, x2));
  return PowerProduct{Integer16ToText(2), Integer16ToText(sum)};
}

}  // namespace core
