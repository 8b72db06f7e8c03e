#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/string.h"

namespace {

void BM_TndFormat(benchmark::State& state) {
  for (auto _ : state) {
    TTndString<char> line = TTndString<char>::Format("[%s] seat %d bets %lld of %s", "CTable", 7, 123456789LL, "EUR");
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_TndFormat);

void BM_TndFormatWide(benchmark::State& state) {
  for (auto _ : state) {
    TTndString<wchar_t> title = TTndString<wchar_t>::FormatWide(L"%s - Table %d (%.2f)", L"Morvik", 42, 0.25);
    benchmark::DoNotOptimize(title);
  }
}
BENCHMARK(BM_TndFormatWide);

// A lobby row: twenty fields split at one of two separators.
void BM_Split(benchmark::State& state) {
  std::string row;
  for (int i = 0; i < 20; ++i) {
    row += "field" + std::to_string(i) + (i % 2 ? "|" : ";");
  }
  const TTndString<char> text(row);
  const TTndString<char> separators("|;");
  std::vector<TTndString<char>> parts;
  for (auto _ : state) {
    parts.clear();
    benchmark::DoNotOptimize(text.Split(parts, separators));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Split);

void BM_Utf8ToUtf16(benchmark::State& state) {
  std::string text;
  while (text.size() < 4096) {
    text += "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x82\xA1 poker ";
  }
  const TTndString<char> utf8(text);
  for (auto _ : state) {
    benchmark::DoNotOptimize(TndUtf8ToWide(utf8));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(utf8.size()));
}
BENCHMARK(BM_Utf8ToUtf16);

}  // namespace
