// Feeds arbitrary positions and texts to the calculation and checks its contract: it either
// throws OverflowError or gives the base "2" and an exponent in -32768..32767 written as plain
// decimal digits. Anything else escaping ends the run as a crash.
//
// Input: two bytes per position, then the two texts separated by a zero byte. A byte stands
// for the character of the same code, except 0xFF, which takes the next two bytes as one
// UTF-16 code unit, so the dictionary's ASCII tokens stay useful and any unit can be reached.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/power_product.h"
#include "runtime/overflow_error.h"

namespace {

std::u16string DecodeText(const std::uint8_t*& data, const std::uint8_t* end) {
  std::u16string text;
  while (data < end && *data != 0) {
    if (*data == 0xFF && end - data >= 3) {
      text += static_cast<char16_t>(data[1] | (data[2] << 8));
      data += 3;
    } else {
      text += static_cast<char16_t>(*data++);
    }
  }
  if (data < end) ++data;
  return text;
}

// Strict reading of what the calculation wrote: optional '-', then digits without a leading
// zero, in range.
bool IsPlainInteger16(const std::u16string& text) {
  std::size_t i = text.size() > 0 && text[0] == u'-' ? 1 : 0;
  if (i == text.size() || text.size() - i > 5) return false;
  if (text[i] == u'0' && text.size() != 1) return false;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return false;
    value = value * 10 + (text[i] - u'0');
  }
  if (text[0] == u'-') value = -value;
  return value >= -32768 && value <= 32767 && !(text == u"-0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const auto position1 = static_cast<std::int16_t>(data[0] | (data[1] << 8));
  const auto position2 = static_cast<std::int16_t>(data[2] | (data[3] << 8));
  const std::uint8_t* cursor = data + 4;
  const std::uint8_t* end = data + size;
  const std::u16string text1 = DecodeText(cursor, end);
  const std::u16string text2 = DecodeText(cursor, end);

  try {
    const core::PowerProduct product =
        core::ComputePowerProduct(position1, text1, position2, text2);
    if (product.base != u"2" || !IsPlainInteger16(product.exponent)) std::abort();
  } catch (const runtime::OverflowError&) {
    // The one failure the contract allows.
  }
  return 0;
}
