#include <benchmark/benchmark.h>

#include "foundation/format_amount.h"

namespace {

// Lobby lists format thousands of amounts per refresh; each kind is measured on
// a large grouped amount, the costliest path of its kind.
void BM_FormatAmount(benchmark::State& state) {
  const libvint::CTndFormatAmount format;
  const auto kind = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(format.Format(123456789, kind));
  }
}
BENCHMARK(BM_FormatAmount)->DenseRange(0, 11);

void BM_FormatAmountConfigure(benchmark::State& state) {
  libvint::CTndFormatAmount format;
  const libvint::CTndFormatAmount::Settings settings = {
      {"currency", "{amount} EUR"},  {"integer", "%lld"},  {"long", "%d%s"},          {"long_cents", ",%02d"},
      {"long_thousands", ".%03d%s"}, {"coinsize", "%.2f"}, {"coinsize_cent", "%d c"}, {"credits", "{amount} cr"}};
  for (auto _ : state) {
    format.Configure(settings);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FormatAmountConfigure);

}  // namespace
