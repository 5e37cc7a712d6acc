// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/numeric_text.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "runtime/overflow_error.h"

namespace runtime {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsSign(char16_t c) { return c == u'+' || c == u'-'; }

bool IsExponentLetter(char16_t c) { return c == u'E' || c == u'e' || c == u'D' || c == u'd'; }

// Value of c as a digit in the radix, or -1.
int DigitValue(char16_t c, int radix) {
  int value = -1;
  if (IsDigit(c)) {
    value = c - u'0';
  } else if (c >= u'A' && c <= u'F') {
    value = c - u'A' + 10;
  } else if (c >= u'a' && c <= u'f') {
    value = c - u'a' + 10;
  }
  return value < radix ? value : -1;
}

// Walks the text with the blanks taken out, since they may stand anywhere in a number.
// Copyable, so the reading can look ahead on a copy and come back.
class Cursor {
 public:
  explicit Cursor(std::u16string_view text) : text_(text) { SkipBlanks(); }

  // U+0000 at the end; a U+0000 inside the text stops reading just the same.
  char16_t Peek() const { return pos_ < text_.size() ? text_[pos_] : u'\0'; }

  void Advance() {
    ++pos_;
    SkipBlanks();
  }

 private:
  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }

  std::u16string_view text_;
  std::size_t pos_ = 0;
};

// Appends the run of decimal digits under the cursor.
bool TakeDigits(Cursor& cursor, std::string& out) {
  bool any = false;
  while (IsDigit(cursor.Peek())) {
    out += static_cast<char>(cursor.Peek());
    cursor.Advance();
    any = true;
  }
  return any;
}

// The power of ten of the number's leading significant digit, counted so that 1 to 9 give 1
// and 0.1 gives 0; nullopt where every digit is zero. The number is as ReadDecimal builds it:
// digits, at most one point, then 'e', an optional sign and digits.
std::optional<std::int64_t> LeadingDigitPower(const std::string& number) {
  const std::size_t exponent_at = number.find('e');
  const std::size_t mantissa_end = exponent_at == std::string::npos ? number.size() : exponent_at;
  const std::size_t point = number.find('.');
  const std::size_t int_end = point < mantissa_end ? point : mantissa_end;

  const std::size_t first = number.find_first_of("123456789");
  if (first >= mantissa_end) return std::nullopt;
  // A mantissa never has 2^62 digits, and an exponent is cut at 2^40: only the sign matters.
  std::int64_t power = first < int_end ? static_cast<std::int64_t>(int_end - first)
                                       : -static_cast<std::int64_t>(first - int_end - 1);
  if (exponent_at != std::string::npos) {
    std::size_t i = exponent_at + 1;
    const bool negative = number[i] == '-';
    if (number[i] == '-' || number[i] == '+') ++i;
    std::int64_t exponent = 0;
    for (; i < number.size() && exponent < (std::int64_t{1} << 40); ++i) {
      exponent = exponent * 10 + (number[i] - '0');
    }
    power += negative ? -exponent : exponent;
  }
  return power;
}

double ReadDecimal(Cursor cursor) {
  bool negative = false;
  if (IsSign(cursor.Peek())) {
    negative = cursor.Peek() == u'-';
    cursor.Advance();
  }

  // Only characters the rules accepted reach the converter, with 'D' spelled 'e'.
  std::string number;
  bool has_digits = TakeDigits(cursor, number);
  if (cursor.Peek() == u'.') {
    number += '.';
    cursor.Advance();
    has_digits = TakeDigits(cursor, number) || has_digits;
  }
  if (!has_digits) return 0.0;

  // An exponent letter belongs to the number only when a digit follows it: "3e+" reads 3.
  if (IsExponentLetter(cursor.Peek())) {
    Cursor ahead = cursor;
    ahead.Advance();
    std::string exponent = "e";
    if (IsSign(ahead.Peek())) {
      exponent += static_cast<char>(ahead.Peek());
      ahead.Advance();
    }
    if (TakeDigits(ahead, exponent)) number += exponent;
  }

  // fast_float rather than std::from_chars: the same correctly rounded, locale-free conversion
  // (libstdc++ is built on it), where libc++ before 20 has no from_chars for double at all.
  double value = 0.0;
  const auto result = fast_float::from_chars(number.data(), number.data() + number.size(), value);
  // Beyond the double's range the releases differ: older ones give infinity or zero with no
  // error, newer ones report result_out_of_range, and may leave the value as it was. Which end
  // was passed is read off the digits instead, so that every release takes this one path.
  const std::optional<std::int64_t> power = LeadingDigitPower(number);
  if (result.ec == std::errc::result_out_of_range || std::isinf(value) || (value == 0.0 && power)) {
    if (power && *power > 0) RaiseOverflow();
    value = 0.0;
  }
  return negative ? -value : value;
}

double ReadRadix(Cursor cursor, int radix) {
  constexpr std::uint64_t kMax32 = 0xFFFF'FFFF;
  std::uint64_t value = 0;
  bool too_large = false;
  for (int digit = DigitValue(cursor.Peek(), radix); digit >= 0;
       digit = DigitValue(cursor.Peek(), radix)) {
    if (!too_large) {
      value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
      too_large = value > kMax32;
    }
    cursor.Advance();
  }
  if (too_large) RaiseOverflow();
  // A value that fits 16 bits is an Integer literal, otherwise a Long one: both two's complement.
  if (value <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

double ReadNumericText(std::u16string_view text) {
  Cursor cursor(text);
  if (cursor.Peek() != u'&') return ReadDecimal(cursor);

  cursor.Advance();
  switch (cursor.Peek()) {
    case u'H':
    case u'h':
      cursor.Advance();
      return ReadRadix(cursor, 16);
    case u'O':
    case u'o':
      cursor.Advance();
      return ReadRadix(cursor, 8);
    default:
      return 0.0;
  }
}

}  // namespace runtime
