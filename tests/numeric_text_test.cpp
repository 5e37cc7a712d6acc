// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/numeric_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>

#include "runtime/overflow_error.h"

namespace {

using runtime::OverflowError;
using runtime::ReadNumericText;

struct Reading {
  const char* name;
  std::u16string text;
  double expected;
};

void PrintTo(const Reading& reading, std::ostream* os) { *os << reading.name; }

class NumericTextReads : public testing::TestWithParam<Reading> {};

TEST_P(NumericTextReads, GivesTheNumberAtTheStart) {
  const Reading& reading = GetParam();
  const double value = ReadNumericText(reading.text);
  EXPECT_EQ(value, reading.expected);
  EXPECT_EQ(std::signbit(value), std::signbit(reading.expected));
}

std::string RowName(const testing::TestParamInfo<Reading>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Decimal, NumericTextReads,
    testing::Values(Reading{"Integer", u"42", 42.0}, Reading{"Fraction", u"3.25", 3.25},
                    Reading{"NegativeFraction", u"-3.25", -3.25}, Reading{"PlusSign", u"+5", 5.0},
                    Reading{"LeadingPoint", u".5", 0.5}, Reading{"TrailingPoint", u"5.", 5.0},
                    Reading{"NegativeLeadingPoint", u"-.5", -0.5},
                    Reading{"LeadingZeros", u"007", 7.0}, Reading{"Zero", u"0", 0.0},
                    Reading{"NegativeZero", u"-0", -0.0},
                    Reading{"SecondPointStops", u"1.2.3", 1.2},
                    Reading{"SecondSignStops", u"1-2", 1.0},
                    Reading{"DoubleSignStops", u"--5", 0.0}),
    RowName);

INSTANTIATE_TEST_SUITE_P(Blanks, NumericTextReads,
                         testing::Values(Reading{"Leading", u"   12", 12.0},
                                         Reading{"Inside", u"1 0", 10.0},
                                         Reading{"TabAndLineFeed", u"\t1\n2", 12.0},
                                         Reading{"AfterSign", u"- 5", -5.0},
                                         Reading{"AroundPoint", u"1 . 5", 1.5},
                                         Reading{"InsideExponent", u"1 e 2", 100.0},
                                         Reading{"InsideRadix", u"& H F F", 255.0},
                                         Reading{"CarriageReturnStops", u"1\r2", 1.0},
                                         Reading{"NoBreakSpaceStops", u"1\u00A02", 1.0}),
                         RowName);

INSTANTIATE_TEST_SUITE_P(
    Exponent, NumericTextReads,
    testing::Values(
        Reading{"LowerE", u"1e3", 1000.0}, Reading{"UpperE", u"1E3", 1000.0},
        Reading{"UpperD", u"25D-1", 2.5}, Reading{"LowerD", u"2d2", 200.0},
        Reading{"PlusSign", u"1e+2", 100.0}, Reading{"NoDigitAfterLetter", u"3e", 3.0},
        Reading{"NoDigitAfterSign", u"3e+", 3.0}, Reading{"LetterThenText", u"3ex", 3.0},
        Reading{"WithoutMantissa", u"e5", 0.0}, Reading{"PointThenExponent", u".e5", 0.0},
        Reading{"FractionalExponentStops", u"1e2.5", 100.0}, Reading{"Underflow", u"1e-400", 0.0},
        Reading{"NegativeUnderflow", u"-1e-400", -0.0},
        Reading{"DigitsDoNotLiftAnUnderflow", u"1000e-327", 0.0},
        Reading{"ZerosBeyondTheRange", u"0.000e999", 0.0},
        Reading{"Subnormal", u"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        Reading{"LargestDouble", u"1.7976931348623157e308", std::numeric_limits<double>::max()}),
    RowName);

INSTANTIATE_TEST_SUITE_P(
    Radix, NumericTextReads,
    testing::Values(Reading{"Hex", u"&H1F", 31.0}, Reading{"HexLowerCase", u"&hff", 255.0},
                    Reading{"HexSixteenBitMinusOne", u"&HFFFF", -1.0},
                    Reading{"HexSixteenBitLowest", u"&H8000", -32768.0},
                    Reading{"HexSixteenBitHighest", u"&H7FFF", 32767.0},
                    Reading{"HexThirtyTwoBit", u"&H10000", 65536.0},
                    Reading{"HexThirtyTwoBitMinusOne", u"&HFFFFFFFF", -1.0},
                    Reading{"HexLeadingZerosKeepValue", u"&H0000FFFF", -1.0},
                    Reading{"HexStopsAtNonDigit", u"&H1G", 1.0},
                    Reading{"HexWithoutDigit", u"&H", 0.0},
                    Reading{"HexIsIntegerOnly", u"&H1.5", 1.0}, Reading{"Octal", u"&O17", 15.0},
                    Reading{"OctalLowerCase", u"&o17", 15.0},
                    Reading{"OctalSixteenBitMinusOne", u"&O177777", -1.0},
                    Reading{"OctalThirtyTwoBit", u"&O200000", 65536.0},
                    Reading{"OctalThirtyTwoBitMinusOne", u"&O37777777777", -1.0},
                    Reading{"OctalStopsAtEight", u"&O78", 7.0},
                    Reading{"OctalWithoutDigit", u"&O", 0.0}, Reading{"AmpersandAlone", u"&", 0.0},
                    Reading{"AmpersandDigits", u"&17", 0.0},
                    Reading{"SignBeforePrefix", u"-&H10", 0.0}),
    RowName);

INSTANTIATE_TEST_SUITE_P(
    NotANumber, NumericTextReads,
    testing::Values(Reading{"Empty", u"", 0.0}, Reading{"OnlyBlanks", u" \t\n", 0.0},
                    Reading{"Letters", u"abc", 0.0}, Reading{"TrailingLetters", u"7xyz", 7.0},
                    Reading{"LoneMinus", u"-", 0.0}, Reading{"LonePlus", u"+", 0.0},
                    Reading{"LonePoint", u".", 0.0}, Reading{"SignAndPoint", u"-.", 0.0},
                    Reading{"Cyrillic", u"пет", 0.0}, Reading{"FullWidthDigit", u"\uFF15", 0.0},
                    Reading{"Comma", u"1,5", 1.0}, Reading{"Infinity", u"inf", 0.0},
                    Reading{"NaN", u"nan", 0.0}, Reading{"HexFloatSyntax", u"0x10", 0.0}),
    RowName);

struct Overflowing {
  const char* name;
  std::u16string text;
};

void PrintTo(const Overflowing& row, std::ostream* os) { *os << row.name; }

class NumericTextOverflows : public testing::TestWithParam<Overflowing> {};

TEST_P(NumericTextOverflows, RaisesOverflowError) {
  EXPECT_THROW(ReadNumericText(GetParam().text), OverflowError);
}

INSTANTIATE_TEST_SUITE_P(BeyondRange, NumericTextOverflows,
                         testing::Values(Overflowing{"JustBeyondLargestDouble", u"1.8e308"},
                                         Overflowing{"PowerBeyondRange", u"1e309"},
                                         Overflowing{"NegativeBeyondRange", u"-1e309"},
                                         Overflowing{"DigitsCarryThePower", u"100000e304"},
                                         Overflowing{"FractionCarriesThePower", u"0.001e312"},
                                         Overflowing{"HugeExponent", u"1e99999999999999999999"},
                                         Overflowing{"ManyDigits", std::u16string(400, u'9')},
                                         Overflowing{"HexBeyondThirtyTwoBits", u"&H100000000"},
                                         Overflowing{"OctalBeyondThirtyTwoBits", u"&O40000000000"}),
                         [](const testing::TestParamInfo<Overflowing>& info) {
                           return std::string(info.param.name);
                         });

// The value is the correctly rounded double of the decimal read, whatever its length.
TEST(NumericText, RoundsCorrectlyLikeTheCompiler) {
  EXPECT_EQ(ReadNumericText(u"0.1"), 0.1);
  EXPECT_EQ(ReadNumericText(u"2.2250738585072014e-308"), 2.2250738585072014e-308);
  EXPECT_EQ(ReadNumericText(u"9007199254740993"), 9007199254740992.0);
  // Halfway between two doubles only when every digit is taken into account.
  const std::u16string long_tail = u"9007199254740993" + std::u16string(2999, u'0') + u"1e-3000";
  EXPECT_EQ(ReadNumericText(long_tail), 9007199254740994.0);
}

// A box keeps whatever is pasted into it, and every digit of it counts, however long.
TEST(NumericText, ReadsEveryDigitOfALongPaste) {
  std::u16string text(100000, u'0');
  text.back() = u'7';
  EXPECT_EQ(ReadNumericText(text), 7.0);
  text[1] = u'.';
  EXPECT_EQ(ReadNumericText(text), 0.0);
  text.assign(100000, u'1');
  EXPECT_THROW(ReadNumericText(text), OverflowError);
}

// The toolkit sets the C library's locale from the environment, and under a locale with a
// decimal comma the C library's own conversions read "2.5" as 2. The reading must not follow.
class UnderCommaLocale : public testing::Test {
 protected:
  static constexpr const char* kCommaLocale = "bg_BG.UTF-8";

  void SetUp() override {
    try {
      // Sets the C library's locale as well, as the toolkit does.
      previous_ = std::locale::global(std::locale(kCommaLocale));
    } catch (const std::runtime_error&) {
      GTEST_SKIP() << "the " << kCommaLocale
                   << " locale is not installed (scripts/install-deps.sh test generates it)";
    }
    switched_ = true;
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  }

  void TearDown() override {
    if (switched_) std::locale::global(previous_);
  }

 private:
  std::locale previous_;
  bool switched_ = false;
};

class NumericTextUnderCommaLocale : public UnderCommaLocale,
                                    public testing::WithParamInterface<Reading> {};

TEST_P(NumericTextUnderCommaLocale, StillReadsThePoint) {
  const Reading& reading = GetParam();
  EXPECT_EQ(ReadNumericText(reading.text), reading.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, NumericTextUnderCommaLocale,
    testing::Values(
        Reading{"Fraction", u"2.5", 2.5}, Reading{"NegativeFraction", u"-3.25", -3.25},
        Reading{"LeadingPoint", u".5", 0.5}, Reading{"BlanksAroundPoint", u"1 . 5", 1.5},
        Reading{"CommaStillStops", u"1,5", 1.0}, Reading{"FractionAndExponent", u"2.5e-1", 0.25},
        Reading{"NearestDouble", u"0.1", 0.1},
        Reading{"LargestDouble", u"1.7976931348623157e308", std::numeric_limits<double>::max()},
        Reading{"HalfwayOnlyWithEveryDigit",
                u"9007199254740993" + std::u16string(2999, u'0') + u"1e-3000", 9007199254740994.0}),
    RowName);

TEST_F(UnderCommaLocale, ReadingOverflowsBeyondTheRangeWithAFraction) {
  EXPECT_THROW(ReadNumericText(u"1.8e308"), OverflowError);
}

}  // namespace
