#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/server_message_registry.h"
#include "tndpokerlib/promotions/ibonus_time_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/promotions_helper_service.h"

namespace {

CTndVariant Parse(const char* text, size_t size) {
  CTndVariant value;
  try {
    tnddefparser::CTndDefinitionParser2 parser(text, static_cast<int>(size));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

class CQuietPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { return true; }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { return true; }
};

}  // namespace

// A bonus-time push's payLoad as JSON text: pushed under the provider's id
// and as a "verifytokenstatus" reply to a started hub, then every item
// question asked; the progress must never divide by nothing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CQuietPoster poster;
  const std::string json(reinterpret_cast<const char*>(data), size);
  const CTndVariant payLoad = Parse(json.c_str(), json.size());
  tndpokerlib::CTndServerMessageRegistry registry;
  std::unique_ptr<tndpokerlib::CPromotionsHelperService> hub;
  tndpokerlib::STndClientServicesContext context;
  context.poster = &poster;
  context.serverMessages = [&registry] { return &registry; };
  context.serverTimeSeconds = [] { return int64_t{1000}; };
  context.findService = [&hub](const char*) -> tndpokerlib::ITndPokerLibService* { return hub.get(); };
  context.sendVerifyTokenStatus = [](const TTndString<char>&, const TTndString<char>&, uint32_t, uint64_t) {
    return true;
  };
  hub = std::make_unique<tndpokerlib::CPromotionsHelperService>(context);
  const char* configuration =
      R"({"promotionsService": {"promotionProviders": [{"id": "bonustime", "icon": "b", "langIdPromoTitle": "%s%n%s"}]}})";
  if (!hub->Init(Parse(configuration, std::strlen(configuration))) || !hub->Start()) __builtin_trap();
  for (const char* tag : {"bonustime", "verifytokenstatus"}) {
    CTndVariant body(TndVariantMap{});
    body.SetKey("tags", Parse(tag[0] == 'b' ? R"(["bonustime"])" : R"(["verifytokenstatus", "ok"])", 0));
    body.SetKey("payLoad", payLoad);
    CTndVariant record(TndVariantMap{});
    record.SetKey("data", body);
    registry.Dispatch(record);
  }
  void* found = nullptr;
  if (!hub->QueryItemInterface(tndpokerlib::kBonusTimeItemInterfaceId, false, &found)) __builtin_trap();
  auto* item = static_cast<tndpokerlib::IBonusTimePromotionProviderItem*>(found);
  const tndpokerlib::SPromotionProgress progress = item->GetProgress();
  if (progress.total == 0) __builtin_trap();
  TTndString<char> text;
  item->GetTitle(text);
  item->GetTheme();
  item->FindEligibleQueueId(3);
  item->RequestTokenVerification("t1", 7, 1);
  item->TakeVerifiedToken("t1", text);
  tndpokerlib::SBonusTimePromoData promo;
  item->GetPromoData(promo);
  hub->Shutdown();
  return 0;
}
