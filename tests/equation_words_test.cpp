// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/description/equation_words.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compares the whole Bulgarian sentence built by ui::EquationInWords with the expected text. The
// suite at the end feeds its rows one at a time to the single test body, and a row's name labels
// it in listings and failures.
struct Spoken {
  const char* name;
  // The result's base and exponent come first, as text, then the factors as numbers.
  core::PowerProduct product;
  std::u16string words;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Spoken's namespace;
// otherwise failures print raw bytes.
void PrintTo(const Spoken& row, std::ostream* os) { *os << row.name; }

class EquationWordsTest : public testing::TestWithParam<Spoken> {};

TEST_P(EquationWordsTest, SpeakTheWholeEquation) {
  EXPECT_EQ(ui::EquationInWords(GetParam().product), GetParam().words);
}

// Equations need not hold: 8^2.5 · 2^0.25 is 2^7.75, yet the sentence says 2^8. Row names must be
// unique and use only ASCII letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Equations, EquationWordsTest,
    testing::Values(Spoken{"TheExercise",
                           {u"2", u"18", {core::Power{8, 2}, core::Power{16, 3}}},
                           u"8 на степен 2, по 16 на степен 3, е равно на 2 на степен 18"},
                    Spoken{"EmptyBoxesAsZero",
                           {u"2", u"0", {core::Power{2, 0}, core::Power{2, 0}}},
                           u"2 на степен 0, по 2 на степен 0, е равно на 2 на степен 0"},
                    Spoken{"FractionWithDecimalComma",
                           {u"2", u"8", {core::Power{8, 2.5}, core::Power{2, 0.25}}},
                           u"8 на степен 2,5, по 2 на степен 0,25, е равно на 2 на степен 8"},
                    Spoken{"NegativeAndNegativeZero",
                           {u"2", u"-3", {core::Power{2, -3}, core::Power{4, -0.0}}},
                           u"2 на степен -3, по 4 на степен 0, е равно на 2 на степен -3"},
                    Spoken{
                        "HugeAsReadBack",
                        {u"2", u"0", {core::Power{2, 1e300}, core::Power{2, -1e300}}},
                        u"2 на степен 1e+300, по 2 на степен -1e+300, е равно на 2 на степен 0"}),
    [](const testing::TestParamInfo<Spoken>& info) { return std::string(info.param.name); });

}  // namespace
