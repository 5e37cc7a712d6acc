// SPDX-License-Identifier: GPL-3.0-or-later
// Two kinds of input, told apart by the low bit of the first byte.
//
// Free texts (bit clear): arbitrary positions and texts, checked against the calculation's
// contract: it either throws OverflowError or gives the base "2" and an exponent in
// -32768..32767 written as plain decimal digits. The next four bytes are the two positions,
// then come the two texts separated by a zero byte. A byte stands for the character of the
// same code, except 0xFF, which takes the next two bytes as one UTF-16 code unit, so the
// dictionary's ASCII tokens stay useful and any unit can be reached.
//
// Built numbers (bit set): the bytes choose two numbers piece by piece (sign, digits, point,
// exponent, blanks between any two characters, what follows the number) and write each both
// as a pupil might type it and plainly. The plain form is read by the C library's strtod, the
// exponent sum is rounded by nearbyint, and the reading and the calculation must agree with
// them value for value. The program's own numeric reading and rounding are not used for the
// expected values. One input in eight instead writes one number in hexadecimal and in octal, which
// must read alike.
//
// Anything else escaping, or a disagreement, ends the run as a crash.

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/power_product.h"
#include "runtime/numeric_text.h"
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

void CheckContract(const std::uint8_t* data, const std::uint8_t* end) {
  if (end - data < 4) return;
  const auto position1 = static_cast<std::int16_t>(data[0] | (data[1] << 8));
  const auto position2 = static_cast<std::int16_t>(data[2] | (data[3] << 8));
  data += 4;
  const std::u16string text1 = DecodeText(data, end);
  const std::u16string text2 = DecodeText(data, end);

  try {
    const core::PowerProduct product =
        core::ComputePowerProduct(position1, text1, position2, text2);
    if (product.base != u"2" || !IsPlainInteger16(product.exponent)) std::abort();
  } catch (const runtime::OverflowError&) {
    // The one failure the contract allows.
  }
}

// The input's bytes one at a time; zeros once they run out.
class ByteSource {
 public:
  ByteSource(const std::uint8_t* data, const std::uint8_t* end) : data_(data), end_(end) {}
  std::uint8_t Take() { return data_ < end_ ? *data_++ : 0; }

 private:
  const std::uint8_t* data_;
  const std::uint8_t* end_;
};

// Writes a text, putting a blank before a character wherever the mask's bit for it is set.
class TypedText {
 public:
  explicit TypedText(std::uint8_t blank_mask) : mask_(blank_mask) {}

  void Put(char16_t c) {
    constexpr char16_t kBlanks[] = {u' ', u'\t', u'\n'};
    if ((mask_ >> (count_ % 8)) & 1) text_ += kBlanks[(count_ + mask_) % 3];
    text_ += c;
    ++count_;
  }
  void Put(std::u16string_view s) {
    for (char16_t c : s) Put(c);
  }
  void Put(std::string_view s) {
    for (char c : s) Put(static_cast<char16_t>(c));
  }

  const std::u16string& Text() const { return text_; }

 private:
  std::uint8_t mask_;
  unsigned count_ = 0;
  std::u16string text_;
};

struct BuiltNumber {
  std::u16string text;
  std::optional<double> value;  // nullopt: reading it overflows
};

std::string Digits(ByteSource& in, std::size_t count, std::string_view alphabet) {
  std::string digits;
  for (std::size_t i = 0; i < count; ++i) digits += alphabet[in.Take() % alphabet.size()];
  return digits;
}

// Mostly short; now and then up to a thousand digits.
std::size_t DigitCount(ByteSource& in, bool long_run) {
  if (!long_run) return in.Take() % 20;
  const std::size_t high = in.Take();
  return high * 4 + in.Take() % 4;
}

// Neither a digit nor a blank, so none of these continues the number before it; "e", "E+"
// and "d-" are exponent letters with no digit after them.
constexpr std::u16string_view kStops[] = {
    u"",  u"x",  u"\r", u"\u00A0", u",",      u"\u044F", u"+",      u"-",
    u"e", u"E+", u"d-", u".",      u"\uFF15", u"\u0660", u"\u00B9", u"%"};

BuiltNumber BuildDecimal(ByteSource& in) {
  const std::uint8_t shape = in.Take();
  TypedText typed(in.Take());
  std::string plain;

  if (shape & 0x01) {
    const char sign = (shape & 0x02) ? '-' : '+';
    typed.Put(sign);
    plain += sign;
  }
  const std::string integer = Digits(in, DigitCount(in, shape & 0x04), "0123456789");
  typed.Put(integer);
  plain += integer;
  std::string fraction;
  if (shape & 0x08) {
    fraction = Digits(in, DigitCount(in, shape & 0x04), "0123456789");
    typed.Put(u'.');
    typed.Put(fraction);
    plain += '.' + fraction;
  }
  const bool has_digits = !integer.empty() || !fraction.empty();
  if (shape & 0x10) {
    typed.Put(static_cast<char16_t>("eEdD"[in.Take() % 4]));
    std::string exponent;
    if (shape & 0x20) exponent += (shape & 0x40) ? '-' : '+';
    const std::string exponent_digits = Digits(in, in.Take() % 8, "0123456789");
    exponent += exponent_digits;
    typed.Put(exponent);
    // Without a digit the letter is not part of the number.
    if (!exponent_digits.empty()) plain += 'e' + exponent;
  }
  typed.Put(kStops[in.Take() % std::size(kStops)]);

  if (!has_digits) return {typed.Text(), 0.0};
  // The fuzzer never changes the process locale, so strtod reads '.' as the point.
  char* end = nullptr;
  const double value = std::strtod(plain.c_str(), &end);
  if (*end != '\0') {
    std::fprintf(stderr, "strtod did not take all of %s\n", plain.c_str());
    std::abort();
  }
  if (std::isinf(value)) return {typed.Text(), std::nullopt};
  return {typed.Text(), value};
}

// Mostly a list's own positions -1..5, sometimes any 16-bit value.
std::int16_t BuildPosition(ByteSource& in) {
  const std::uint8_t choice = in.Take();
  if (choice < 0xF0) return static_cast<std::int16_t>(choice % 7 - 1);
  const int low = in.Take();
  return static_cast<std::int16_t>(low | (in.Take() << 8));
}

std::string Describe(const std::u16string& text) {
  std::string out = "\"";
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
      out += escaped;
    }
  }
  return out + "\"";
}

[[noreturn]] void Disagree(const char* what, const std::u16string& detail) {
  std::fprintf(stderr, "%s: %s\n", what, Describe(detail).c_str());
  std::abort();
}

void CheckReading(const BuiltNumber& number) {
  std::optional<double> read;
  try {
    read = runtime::ReadNumericText(number.text);
  } catch (const runtime::OverflowError&) {
  }
  if (read.has_value() != number.value.has_value()) {
    Disagree(read ? "read a number where strtod overflows" : "overflowed where strtod reads",
             number.text);
  }
  // Bit for bit: the sign of a zero included.
  if (read && std::bit_cast<std::uint64_t>(*read) != std::bit_cast<std::uint64_t>(*number.value)) {
    std::fprintf(stderr, "read %.17g, strtod %.17g\n", *read, *number.value);
    Disagree("the reading differs from strtod", number.text);
  }
}

// Writes the number's digits in the radix, most significant first, after as many zeros.
std::string RadixDigits(std::uint64_t value, unsigned radix, std::size_t leading_zeros) {
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[value % radix]);
    value /= radix;
  } while (value != 0);
  return std::string(leading_zeros, '0') + digits;
}

// One number written both in hexadecimal and in octal, each with its own leading zeros, letter
// case, blanks and what follows it. The two spellings must read alike, and a value that fits 15
// bits as itself; how larger values map to signed ones is the tables' to pin down, not
// restated here.
struct RadixPair {
  std::u16string hex;
  std::u16string octal;
  std::uint64_t value;
};

std::u16string TypeRadix(ByteSource& in, char letter, const std::string& digits, char16_t stop) {
  const std::uint8_t shape = in.Take();
  TypedText typed(in.Take());
  typed.Put(u'&');
  typed.Put(static_cast<char16_t>((shape & 0x01) ? letter : letter + ('a' - 'A')));
  for (char digit : digits) {
    const bool lower = (shape & 0x02) && digit >= 'A';
    typed.Put(static_cast<char16_t>(lower ? digit + ('a' - 'A') : digit));
  }
  typed.Put(stop);
  return typed.Text();
}

RadixPair BuildRadixPair(ByteSource& in) {
  std::uint64_t value = 0;
  const std::size_t bytes = in.Take() % 6;  // up to 40 bits: both sides of 16 and 32
  for (std::size_t i = 0; i < bytes; ++i) value = value << 8 | in.Take();
  const std::string hex = RadixDigits(value, 16, in.Take() % 4);
  const std::string octal = RadixDigits(value, 8, in.Take() % 4);
  return {TypeRadix(in, 'H', hex, u"G.x "[in.Take() % 4]),
          TypeRadix(in, 'O', octal, u"89.x"[in.Take() % 4]), value};
}

std::optional<double> ReadOrOverflow(const std::u16string& text) {
  try {
    return runtime::ReadNumericText(text);
  } catch (const runtime::OverflowError&) {
    return std::nullopt;
  }
}

void CheckRadixPair(const RadixPair& pair) {
  const std::optional<double> hex = ReadOrOverflow(pair.hex);
  const std::optional<double> octal = ReadOrOverflow(pair.octal);
  const std::u16string texts = pair.hex + u" | " + pair.octal;
  if (hex.has_value() != octal.has_value()) Disagree("one spelling overflows, one not", texts);
  if (hex && std::bit_cast<std::uint64_t>(*hex) != std::bit_cast<std::uint64_t>(*octal)) {
    Disagree("the two spellings read differently", texts);
  }
  if (pair.value <= 0x7FFF && hex != static_cast<double>(pair.value)) {
    Disagree("a 15-bit value is not read as itself", texts);
  }
  if (hex && (*hex != std::trunc(*hex) || *hex < -2147483648.0 || *hex > 4294967295.0)) {
    Disagree("a radix number read as no 32-bit integer", texts);
  }
}

// The exponent text the calculation must give, or nullopt for an overflow.
std::optional<std::u16string> ExpectedExponent(std::int16_t position1, const BuiltNumber& number1,
                                               std::int16_t position2, const BuiltNumber& number2) {
  if (position1 == 32767 || position2 == 32767) return std::nullopt;
  if (!number1.value || !number2.value) return std::nullopt;
  const double x1 = *number1.value * (position1 + 1);
  const double x2 = *number2.value * (position2 + 1);
  const double sum = x1 + x2;
  if (!std::isfinite(x1) || !std::isfinite(x2) || !std::isfinite(sum)) return std::nullopt;
  const double rounded = std::nearbyint(sum);  // halves to even under FE_TONEAREST
  if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
  const std::string digits = std::to_string(static_cast<int>(rounded));
  return std::u16string(digits.begin(), digits.end());
}

void CheckAgainstReference(const std::uint8_t* data, const std::uint8_t* end) {
  ByteSource in(data, end);
  if (in.Take() % 8 == 0) {
    CheckRadixPair(BuildRadixPair(in));
    return;
  }
  const std::int16_t position1 = BuildPosition(in);
  const BuiltNumber number1 = BuildDecimal(in);
  const std::int16_t position2 = BuildPosition(in);
  const BuiltNumber number2 = BuildDecimal(in);
  CheckReading(number1);
  CheckReading(number2);

  const std::optional<std::u16string> expected =
      ExpectedExponent(position1, number1, position2, number2);
  std::optional<core::PowerProduct> product;
  try {
    product = core::ComputePowerProduct(position1, number1.text, position2, number2.text);
  } catch (const runtime::OverflowError&) {
  }
  const std::u16string texts = number1.text + u" | " + number2.text;
  if (product.has_value() != expected.has_value()) {
    std::fprintf(stderr, "positions %d and %d\n", position1, position2);
    Disagree(product ? "no overflow where the reference overflows"
                     : "an overflow where the reference has none",
             texts);
  }
  if (product && (product->base != u"2" || product->exponent != *expected)) {
    std::fprintf(stderr, "positions %d and %d\n", position1, position2);
    Disagree(
        ("gave 2^" + Describe(product->exponent) + ", expected 2^" + Describe(*expected)).c_str(),
        texts);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::fesetround(FE_TONEAREST);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  if (data[0] & 1) {
    CheckAgainstReference(data + 1, data + size);
  } else {
    CheckContract(data + 1, data + size);
  }
  return 0;
}
