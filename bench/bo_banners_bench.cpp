#include <benchmark/benchmark.h>

#include <string>

#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_poker_bo_defined_banners.h"

namespace {

using tndpokerlib::CTndPokerPromoBannersProviderPokerBODefinedBanners;

// 2024-05-31, a Friday, 11:30 UTC.
constexpr int64_t kNow = 1717155000;

class CBenchProvider : public CTndPokerPromoBannersProviderPokerBODefinedBanners {
 public:
  using CTndPokerPromoBannersProviderPokerBODefinedBanners::CTndPokerPromoBannersProviderPokerBODefinedBanners;
  using CTndPokerPromoBannersProviderPokerBODefinedBanners::SetResponseBody;
};

// A back-office reply of `count` banners mixing every schedule rule, with
// the images, texts and links a real banner carries.
std::string Reply(int count) {
  std::string text = R"({"banners": [)";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    text += i ? "," : "";
    text += R"({"banner_name": "banner)" + n + R"(", "position": )" + std::to_string((i * 7919) % 97) +
            R"(, "start_date": "2024-05-01", "end_date": )" + (i % 3 ? R"("2024-06-30")" : "null") +
            R"(, "start_hour": )" + std::to_string(i % 12) + R"(, "end_hour": 23, "week_days": )" +
            std::to_string(i % 2 ? 127 : 65) + R"(, "game_type": ")" + (i % 4 ? "cash" : "sngs") +
            R"(", "excluded": ["SE", "FI"], "included": ["DK", "NO", "SE"], "image": "bo/banner)" + n +
            R"(.png", "title": "Banner )" + n + R"(", "link": "https://example.org/promo/)" + n + R"("})";
  }
  return text + "]}";
}

void BM_ParseAndSchedule(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  tndpokerlib::CHttpListenerPoolService pool;
  tndpokerlib::STndClientServicesContext context;
  context.serverTimeSeconds = [] { return kNow; };
  context.findService = [&pool](const char*) -> tndpokerlib::ITndPokerLibService* { return &pool; };
  CBenchProvider provider(context);
  CTndVariant entry(TndVariantMap{});
  entry.SetKey("id", "pokerBODefined");
  if (!provider.Init(entry)) state.SkipWithError("no provider");
  const std::string reply = Reply(count);
  for (auto _ : state) {
    provider.SetResponseBody(reply.c_str());
    benchmark::DoNotOptimize(provider.ParseReply());
    benchmark::DoNotOptimize(provider.UpdateActiveBanners());
  }
  state.SetComplexityN(count);
  state.counters["ns_per_banner"] = benchmark::Counter(
      static_cast<double>(count) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseAndSchedule)->Arg(50)->Arg(500)->Complexity(benchmark::oN);

}  // namespace
