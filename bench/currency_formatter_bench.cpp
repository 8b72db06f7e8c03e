#include <benchmark/benchmark.h>

#include <cstdint>

#include "foundation/format_amount.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using tndpokerlib::CTndPokerCurrencyFormatter;

constexpr int64_t kAmount = 123456789;

// The kind of the built-in format each style ends in (styles 3 and 5 without
// a crown account format like style 2 and like nothing).
int32_t KindOfStyle(uint32_t style) {
  switch (style) {
    case 6:
      return 0;
    case 7:
      return 4;
    default:
      return 1;
  }
}

libvint::CTndFormatAmount::Settings EuroDefaults() {
  return {{"currency", "€{amount}"}, {"long_cents", ".%02d"}, {"long_thousands", ",%03d%s"}};
}

// Views format every amount they show through the formatter: its snapshot
// copy must cost a small fraction of the format itself.
void BM_CurrencyFormatter_FormatAmount(benchmark::State& state) {
  CTndPokerCurrencyFormatter formatter(CTndVariant(), nullptr);
  formatter.ConfigureForLanguage("en_US");
  const auto style = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(formatter.FormatAmount(kAmount, style, false, false));
}
BENCHMARK(BM_CurrencyFormatter_FormatAmount)->DenseRange(0, 7);

// The peer: the bare amount format, on the same amount and kind.
void BM_CurrencyFormatter_BareFormat(benchmark::State& state) {
  libvint::CTndFormatAmount format;
  format.Configure(EuroDefaults());
  const int32_t kind = KindOfStyle(static_cast<uint32_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(format.Format(kAmount, kind));
}
BENCHMARK(BM_CurrencyFormatter_BareFormat)->DenseRange(0, 7);

}  // namespace
