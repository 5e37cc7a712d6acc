// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/integer16.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "runtime/overflow_error.h"
#include "runtime/variant_arithmetic.h"

namespace {

using namespace runtime;

// Checks 16-bit integer rounding, addition and text output, and double arithmetic, mostly at the
// edges of their ranges. Rounding is driven by a table: each row carries a double and either the
// integer it must become or nullopt, and the one parameterised test turns that choice into an
// equality check or an expected OverflowError. The remaining tests call their functions directly
// and share no state.
struct Rounding {
  const char* name;
  double value;
  std::optional<Integer16> expected;  // nullopt: OverflowError
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Rounding; failures then show the row's name.
void PrintTo(const Rounding& row, std::ostream* os) { *os << row.name; }

class RoundToInteger16Test : public testing::TestWithParam<Rounding> {};

TEST_P(RoundToInteger16Test, RoundsHalvesToEvenWithinRange) {
  const Rounding& row = GetParam();
  if (row.expected) {
    EXPECT_EQ(RoundToInteger16(row.value), *row.expected);
  } else {
    EXPECT_THROW(RoundToInteger16(row.value), OverflowError);
  }
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The range is judged after rounding: the tie 32767.5 goes to the even 32768 and overflows, while
// -32768.5 goes to the even -32768 and fits. 0.49999999999999994 is the double just below one
// half, which adding 0.5 and truncating would wrongly turn into 1. Row names become test names, so
// they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, RoundToInteger16Test,
    testing::Values(
        Rounding{"HalfToZero", 0.5, 0}, Rounding{"OneAndHalfUp", 1.5, 2},
        Rounding{"TwoAndHalfDown", 2.5, 2}, Rounding{"MinusHalfToZero", -0.5, 0},
        Rounding{"MinusOneAndHalf", -1.5, -2}, Rounding{"MinusTwoAndHalf", -2.5, -2},
        Rounding{"BelowHalf", 0.49999999999999994, 0}, Rounding{"AboveHalf", 2.5000000000000004, 3},
        Rounding{"NegativeAboveHalf", -2.6, -3}, Rounding{"NegativeZero", -0.0, 0},
        Rounding{"Highest", 32767.0, 32767}, Rounding{"HighestFromBelowHalf", 32767.4, 32767},
        Rounding{"HighestTieOverflows", 32767.5, std::nullopt},
        Rounding{"OneBeyondHighest", 32768.0, std::nullopt}, Rounding{"Lowest", -32768.0, -32768},
        Rounding{"LowestTieRoundsToEven", -32768.5, -32768},
        Rounding{"LowestFromAboveHalf", -32768.6, std::nullopt},
        Rounding{"OneBelowLowest", -32769.0, std::nullopt}, Rounding{"Huge", 1e300, std::nullopt},
        Rounding{"PlusInfinity", kInfinity, std::nullopt},
        Rounding{"MinusInfinity", -kInfinity, std::nullopt},
        Rounding{"NaN", std::numeric_limits<double>::quiet_NaN(), std::nullopt}),
    [](const testing::TestParamInfo<Rounding>& info) { return std::string(info.param.name); });

TEST(AddInteger16, AddsWithinRangeAndRaisesBeyondIt) {
  EXPECT_EQ(AddInteger16(-1, 1), 0);
  EXPECT_EQ(AddInteger16(5, 1), 6);
  EXPECT_EQ(AddInteger16(32766, 1), 32767);
  EXPECT_EQ(AddInteger16(-32768, 0), -32768);
  EXPECT_THROW(AddInteger16(32767, 1), OverflowError);
  EXPECT_THROW(AddInteger16(-32768, -1), OverflowError);
}

TEST(Integer16ToText, WritesPlainDecimalDigits) {
  EXPECT_EQ(Integer16ToText(0), u"0");
  EXPECT_EQ(Integer16ToText(2), u"2");
  EXPECT_EQ(Integer16ToText(18), u"18");
  EXPECT_EQ(Integer16ToText(-1), u"-1");
  EXPECT_EQ(Integer16ToText(32767), u"32767");
  EXPECT_EQ(Integer16ToText(-32768), u"-32768");
}

TEST(VariantArithmetic, StaysWithinTheDoubleRange) {
  constexpr double kMax = std::numeric_limits<double>::max();
  EXPECT_EQ(VariantMultiply(2.5, 3), 7.5);
  // The IEEE product is -0.0, which compares equal to 0.0, so the sign of zero is not checked.
  EXPECT_EQ(VariantMultiply(-4.0, 0), 0.0);
  EXPECT_EQ(VariantMultiply(kMax, 1), kMax);
  // Twice the largest double would be infinity in IEEE arithmetic; the error must be raised
  // instead.
  EXPECT_THROW(VariantMultiply(kMax, 2), OverflowError);
  EXPECT_THROW(VariantMultiply(-kMax, 6), OverflowError);

  EXPECT_EQ(VariantAdd(1.5, 2.25), 3.75);
  EXPECT_EQ(VariantAdd(kMax, -kMax), 0.0);
  EXPECT_THROW(VariantAdd(kMax, kMax), OverflowError);
  EXPECT_THROW(VariantAdd(-kMax, -kMax), OverflowError);
}

}  // namespace
