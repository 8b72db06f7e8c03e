#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tndpokerlib/net/http_listener_pool_service.h"
#include "tndpokerlib/promotions/banners/poker_promo_banners_provider_poker_bo_defined_banners.h"

namespace {

class CFuzzProvider : public tndpokerlib::CTndPokerPromoBannersProviderPokerBODefinedBanners {
 public:
  using CTndPokerPromoBannersProviderPokerBODefinedBanners::CTndPokerPromoBannersProviderPokerBODefinedBanners;
  using CTndPokerPromoBannersProviderPokerBODefinedBanners::SetResponseBody;
};

}  // namespace

// Three clock values, then a back-office reply body: parsed, scheduled at
// each clock value and asked for every kind of category.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tndpokerlib::CHttpListenerPoolService pool;
  FuzzedDataProvider input(data, size);
  std::vector<int64_t> clocks;
  for (int i = 0; i < 3; ++i) clocks.push_back(input.ConsumeIntegral<int64_t>());
  const std::string body = input.ConsumeRemainingBytesAsString();
  size_t clock = 0;
  tndpokerlib::STndClientServicesContext context;
  context.serverTimeSeconds = [&] { return clocks[clock % clocks.size()]; };
  context.findService = [](const char*) -> tndpokerlib::ITndPokerLibService* { return &pool; };
  CFuzzProvider provider(context);
  CTndVariant entry(TndVariantMap{});
  entry.SetKey("id", "pokerBODefined");
  CTndVariant excluded;
  excluded.PushBack(CTndVariant("sngs"));
  entry.SetKey("excludeCategoriesFromAll", excluded);
  if (!provider.Init(entry)) __builtin_trap();
  provider.SetResponseBody(body.c_str());
  provider.ParseReply();
  for (clock = 0; clock < clocks.size(); ++clock) {
    provider.UpdateActiveBanners();
    std::vector<tndpokerlib::SPromoBannerEntry> out;
    for (const char* category : {"", "cash", "tridora"}) provider.CollectBanners(category, clock % 2 == 0, out);
    if (out.size() > 3 * tndpokerlib::CTndPokerPromoBannersProviderPokerBODefinedBanners::kMaxBanners) __builtin_trap();
  }
  return 0;
}
