#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/memory_stream.h"
#include "foundation/variant.h"

namespace {

// A settings-like map: a few thousand keys of numbers, flags, texts and small
// nested records, as the user and local settings files hold.
CTndVariant SettingsMap(int entryCount) {
  CTndVariant settings;
  for (int i = 0; i < entryCount; ++i) {
    const TTndString<char> key = TTndString<char>::Format("lobby.table.%05d.setting", i);
    switch (i % 5) {
      case 0:
        settings.SetKey(key.c_str(), i);
        break;
      case 1:
        settings.SetKey(key.c_str(), i % 2 == 0);
        break;
      case 2:
        settings.SetKey(key.c_str(), TTndString<char>::Format("value text number %d", i));
        break;
      case 3:
        settings.SetKey(key.c_str(), static_cast<float>(i) / 7.0f);
        break;
      default: {
        CTndVariant record;
        record.SetKey("x", i);
        record.SetKey("y", i * 2);
        record.SetKey("name", "window");
        settings.SetKey(key.c_str(), std::move(record));
        break;
      }
    }
  }
  return settings;
}

void BM_VariantWriteBinary(benchmark::State& state) {
  const CTndVariant settings = SettingsMap(static_cast<int>(state.range(0)));
  std::vector<uint8_t> bytes;
  for (auto _ : state) {
    bytes.clear();
    settings.WriteBinary(bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_VariantWriteBinary)->Arg(500)->Arg(5000);

void BM_VariantReadBinary(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  SettingsMap(static_cast<int>(state.range(0))).WriteBinary(bytes);
  for (auto _ : state) {
    TndMemoryBuffer::TndIMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CTndVariant value;
    value.ReadBinary(in);
    benchmark::DoNotOptimize(value.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_VariantReadBinary)->Arg(500)->Arg(5000);

}  // namespace
