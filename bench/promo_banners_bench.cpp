#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/variant.h"
#include "tndpokerlib/promotions/banners/poker_promo_banners_service.h"

namespace {

using tndpokerlib::ITndPokerPromoBannersProvider;
using tndpokerlib::SPromoBannerEntry;

// A provider handing out `count` banners with scattered priorities, as the
// back-office provider does with its scheduled banners.
class CBenchBannersProvider : public ITndPokerPromoBannersProvider {
 public:
  CBenchBannersProvider(const TTndString<char>& id, int count, int seed) : m_id(id) {
    for (int i = 0; i < count; ++i) {
      SPromoBannerEntry banner;
      banner.name = id + TTndString<char>(std::to_string(i).c_str());
      banner.type = 2;
      banner.priority = (i * 7919 + seed) % 13;
      banner.order = (i * 104729 + seed) % 31;
      m_banners.push_back(banner);
    }
  }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  bool IsActive() override { return true; }
  const TTndString<char>& GetId() override { return m_id; }
  int32_t GetType() override { return 2; }
  bool CollectBanners(const TTndString<char>&, bool, std::vector<SPromoBannerEntry>& out) override {
    out.insert(out.end(), m_banners.begin(), m_banners.end());
    return !out.empty();
  }

 private:
  TTndString<char> m_id;
  std::vector<SPromoBannerEntry> m_banners;
};

// The service with four providers of entries / 4 banners each.
class CBenchBannersService : public tndpokerlib::CTndPokerPromoBannersService {
 public:
  explicit CBenchBannersService(int entries)
      : CTndPokerPromoBannersService(tndpokerlib::STndClientServicesContext()), m_perProvider(entries / 4) {}
  ITndPokerPromoBannersProvider* CreateProvider(const TTndString<char>& typeName, const CTndVariant&) override {
    return new CBenchBannersProvider(typeName, m_perProvider, ++m_seed);
  }

 private:
  int m_perProvider;
  int m_seed = 0;
};

void BM_GetBanners(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  CBenchBannersService service(entries);
  CTndVariant configuration(TndVariantMap{});
  CTndVariant section(TndVariantMap{});
  CTndVariant providers;
  for (const char* id : {"a", "b", "c", "d"}) {
    CTndVariant entry(TndVariantMap{});
    entry.SetKey("id", id);
    providers.PushBack(entry);
  }
  section.SetKey("providers", providers);
  configuration.SetKey("promoBannersService", section);
  if (!service.Init(configuration)) state.SkipWithError("no providers");
  std::vector<SPromoBannerEntry> out;
  for (auto _ : state) {
    out.clear();
    service.GetBanners("tridora", true, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * entries);
  state.counters["per_entry"] = benchmark::Counter(
      static_cast<double>(entries), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetBanners)->Arg(25)->Arg(100);

}  // namespace
