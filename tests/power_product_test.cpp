// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/power_product.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "runtime/overflow_error.h"

namespace {

using core::ComputePowerProduct;
using runtime::Integer16;
using runtime::OverflowError;

// List positions of the bases, counted from 0.
constexpr Integer16 kNone = -1;
constexpr Integer16 kTwo = 0;
constexpr Integer16 kFour = 1;
constexpr Integer16 kEight = 2;
constexpr Integer16 kSixteen = 3;
constexpr Integer16 kThirtyTwo = 4;
constexpr Integer16 kSixtyFour = 5;

struct Exercise {
  const char* name;
  Integer16 position1;
  std::u16string text1;
  Integer16 position2;
  std::u16string text2;
  std::optional<std::u16string> exponent;  // nullopt: OverflowError
};

void PrintTo(const Exercise& row, std::ostream* os) { *os << row.name; }

class PowerProductTest : public testing::TestWithParam<Exercise> {};

TEST_P(PowerProductTest, GivesBaseTwoAndTheExponentSumOrOverflows) {
  const Exercise& row = GetParam();
  if (row.exponent) {
    const core::PowerProduct product =
        ComputePowerProduct(row.position1, row.text1, row.position2, row.text2);
    EXPECT_EQ(product.base, u"2");
    EXPECT_EQ(product.exponent, *row.exponent);
  } else {
    EXPECT_THROW(ComputePowerProduct(row.position1, row.text1, row.position2, row.text2),
                 OverflowError);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Exercises, PowerProductTest,
    testing::Values(Exercise{"StartValues", kTwo, u"1", kTwo, u"1", u"2"},
                    Exercise{"EightSquaredTimesSixteenCubed", kEight, u"2", kSixteen, u"3", u"18"},
                    Exercise{"LargestBases", kSixtyFour, u"2", kThirtyTwo, u"3", u"27"},
                    Exercise{"LargestShownExponent", kTwo, u"32767", kTwo, u"0", u"32767"},
                    Exercise{"OneBeyondLargest", kTwo, u"32767", kTwo, u"1", std::nullopt},
                    Exercise{"TieAboveLargestOverflows", kTwo, u"32767.5", kTwo, u"0",
                             std::nullopt},
                    Exercise{"JustBelowTieShowsLargest", kTwo, u"32767.4", kTwo, u"0", u"32767"},
                    Exercise{"SmallestShownExponent", kTwo, u"-32768", kTwo, u"0", u"-32768"},
                    Exercise{"OneBelowSmallest", kTwo, u"-32768", kTwo, u"-1", std::nullopt},
                    Exercise{"BothEmpty", kTwo, u"", kTwo, u"", u"0"},
                    Exercise{"LettersCountAsZero", kTwo, u"abc", kFour, u"1", u"2"},
                    Exercise{"LeadingNumberCounts", kTwo, u"7xyz", kTwo, u"0", u"7"},
                    Exercise{"NegativeExponent", kTwo, u"-3", kFour, u"1", u"-1"},
                    Exercise{"HalfTiesToEvenZero", kTwo, u"0.5", kTwo, u"0", u"0"},
                    Exercise{"OneAndHalfTiesToTwo", kTwo, u"1.5", kTwo, u"0", u"2"},
                    Exercise{"TwoAndHalfTiesToTwo", kTwo, u"2.5", kTwo, u"0", u"2"},
                    Exercise{"SumRoundedNotTerms", kTwo, u"0.4", kTwo, u"0.4", u"1"},
                    Exercise{"NoFirstSelection", kNone, u"12345", kFour, u"3", u"6"},
                    Exercise{"NoSecondSelection", kEight, u"2", kNone, u"1e308", u"6"},
                    Exercise{"ProductBeyondDouble", kSixtyFour, u"1e308", kTwo, u"0", std::nullopt},
                    Exercise{"SumBeyondDouble", kTwo, u"1.5e308", kTwo, u"1.5e308", std::nullopt},
                    Exercise{"HugeTermsCancel", kTwo, u"1e300", kTwo, u"-1e300", u"0"},
                    Exercise{"UnreadableNumber", kTwo, u"1e400", kTwo, u"0", std::nullopt},
                    Exercise{"JustUnreadable", kTwo, u"1e309", kTwo, u"0", std::nullopt},
                    Exercise{"JustUnreadableNegative", kTwo, u"0", kTwo, u"-1e309", std::nullopt},
                    Exercise{"PositionBeyondSixteenBits", 32767, u"1", kTwo, u"1", std::nullopt},
                    Exercise{"HexExponent", kFour, u"&H10", kTwo, u"0", u"32"}),
    [](const testing::TestParamInfo<Exercise>& info) { return std::string(info.param.name); });

// The bases and exponents the calculation reports using are those it computed with, so that
// what a screen reader hears is what was computed.
struct UsedFactors {
  const char* name;
  Integer16 position1;
  std::u16string text1;
  Integer16 position2;
  std::u16string text2;
  core::Power first;
  core::Power second;
};

void PrintTo(const UsedFactors& row, std::ostream* os) { *os << row.name; }

class UsedFactorsTest : public testing::TestWithParam<UsedFactors> {};

TEST_P(UsedFactorsTest, AreTheNumbersTheSumWasMadeOf) {
  const UsedFactors& row = GetParam();
  const auto product = ComputePowerProduct(row.position1, row.text1, row.position2, row.text2);
  EXPECT_EQ(product.factors[0].base, row.first.base);
  EXPECT_EQ(product.factors[0].exponent, row.first.exponent);
  EXPECT_EQ(product.factors[1].base, row.second.base);
  EXPECT_EQ(product.factors[1].exponent, row.second.exponent);
}

INSTANTIATE_TEST_SUITE_P(
    Exercises, UsedFactorsTest,
    testing::Values(
        UsedFactors{"EightSquaredTimesSixteenCubed", kEight, u"2", kSixteen, u"3", {8, 2}, {16, 3}},
        UsedFactors{"LargestBase", kSixtyFour, u"1", kTwo, u"1", {64, 1}, {2, 1}},
        UsedFactors{"EmptyIsZero", kTwo, u"", kFour, u"", {2, 0}, {4, 0}},
        UsedFactors{"FractionAsRead", kEight, u"2.5", kTwo, u" 7xyz", {8, 2.5}, {2, 7}},
        UsedFactors{"HexAsRead", kTwo, u"&H10", kTwo, u"-3", {2, 16}, {2, -3}},
        UsedFactors{"NoBaseIsOne", kNone, u"5", kTwo, u"1", {1, 5}, {2, 1}}),
    [](const testing::TestParamInfo<UsedFactors>& info) { return std::string(info.param.name); });

}  // namespace
