// SPDX-License-Identifier: GPL-3.0-or-later
#include <benchmark/benchmark.h>

#include <string>

#include "core/power_product.h"

namespace {

void BM_ShortTexts(benchmark::State& state) {
  const std::u16string text1 = u"2";
  const std::u16string text2 = u"3.5";
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::ComputePowerProduct(2, text1, 3, text2));
  }
}
BENCHMARK(BM_ShortTexts);

// A long fraction makes every character an accepted digit that reaches the converter.
void BM_LongFraction(benchmark::State& state) {
  std::u16string text(static_cast<std::size_t>(state.range(0)), u'3');
  text[1] = u'.';
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::ComputePowerProduct(0, text, 0, u"1"));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongFraction)->RangeMultiplier(4)->Range(8, 32767)->Complexity();

// Blanks are skipped wherever they stand, so a text of blanks is read to its end.
void BM_LongBlanks(benchmark::State& state) {
  std::u16string text(static_cast<std::size_t>(state.range(0)), u' ');
  text.back() = u'7';
  for (auto _ : state) {
    benchmark::DoNotOptimize(core::ComputePowerProduct(0, text, 0, u"1"));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LongBlanks)->RangeMultiplier(4)->Range(8, 32767)->Complexity();

}  // namespace

BENCHMARK_MAIN();
