// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/description/equation_words.h"

#include <charconv>
#include <cmath>

#include "ui/description/program_texts.h"

namespace ui {

namespace {

// Beyond this a double no longer holds every whole number, and is written as it is read back.
constexpr double kWholeNumbersEnd = 1e15;

// The shortest text that reads back as the same number; whole numbers without a fraction.
std::u16string NumberInWords(double number) {
  if (number == 0) number = 0;  // no "-0"
  char digits[32];
  const auto written =
      std::abs(number) < kWholeNumbersEnd && number == std::trunc(number)
          ? std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed, 0)
          : std::to_chars(digits, digits + sizeof digits, number);
  std::u16string text;
  for (const char* c = digits; c != written.ptr; ++c) text += *c == '.' ? u',' : char16_t(*c);
  return text;
}

std::u16string PowerInWords(double base, double exponent) {
  return NumberInWords(base) + std::u16string(kToThePower) + NumberInWords(exponent);
}

}  // namespace

std::u16string EquationInWords(const core::PowerProduct& product) {
  const auto& [first, second] = product.factors;
  return PowerInWords(first.base, first.exponent) + std::u16string(kTimes) +
         PowerInWords(second.base, second.exponent) + std::u16string(kEquals) + product.base +
         std::u16string(kToThePower) + product.exponent;
}

}  // namespace ui
