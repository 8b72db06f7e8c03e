#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_promo_games_container_table.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora21.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/promotions_helper_service.h"

namespace {

CTndVariant Parse(const char* text, size_t size) {
  CTndVariant value;
  try {
    // A copy with its terminating zero, which the parser reads for an empty text.
    const std::string terminated(text, size);
    tnddefparser::CTndDefinitionParser2 parser(terminated.c_str(), static_cast<int>(terminated.size()));
    parser.ParseVariant(value);
  } catch (...) {
    value.Clear();
  }
  return value;
}

CTndVariant Parse(const std::string& text) { return Parse(text.c_str(), text.size()); }

class CQuietPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { return true; }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { return true; }
};

// The session and the promo-games container, nothing else.
class CFuzzStore : public tndpokerlib::ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    if (std::strcmp(guid, tndpokerlib::kPokerTokenDataTableGuid) == 0) {
      *out = static_cast<tndpokerlib::ITndPokerTokenData*>(&session);
      return true;
    }
    if (std::strcmp(guid, tndpokerlib::kPromoGamesContainerTableGuid) != 0) return false;
    *out = static_cast<tndpokerlib::ITndPokerDBPromoGamesContainerTable*>(&container);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  tndpokerlib::CTndPokerTokenData session;
  tndpokerlib::CTndPokerDBPromoGamesContainerTable container{this, nullptr};
};

// A 108996 record around a promo-game push.
CTndVariant Push(const char* tag, const CTndVariant& payLoad) {
  CTndVariant tags;
  tags.PushBack(CTndVariant(tag));
  CTndVariant body(TndVariantMap{});
  body.SetKey("tags", tags);
  body.SetKey("payLoad", payLoad);
  CTndVariant record(TndVariantMap{});
  record.SetKey("data", body);
  return record;
}

}  // namespace

// The token wheel's "customData" as JSON text: sent in a "campaignUpdate"
// both as the item's pending progress update and as the table's campaign
// data it reloads from; then every wheel question is asked and the update
// consumed. Nothing may throw, overflow or read past a list.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CQuietPoster poster;
  const CTndVariant customData = Parse(reinterpret_cast<const char*>(data), size);
  CFuzzStore store;
  std::unique_ptr<tndpokerlib::CPromotionsHelperService> hub;
  tndpokerlib::STndClientServicesContext context;
  context.store = [&store] { return static_cast<tndpokerlib::ITndPokerAppDB*>(&store); };
  context.poster = &poster;
  context.serverTimeSeconds = [] { return int64_t{1000}; };
  context.findService = [&hub](const char* guid) -> tndpokerlib::ITndPokerLibService* {
    return std::strcmp(guid, tndpokerlib::kPromotionsHelperServiceGuid) == 0 ? hub.get() : nullptr;
  };
  hub = std::make_unique<tndpokerlib::CPromotionsHelperService>(context);
  if (!hub->Init(Parse(std::string(R"({"promotionsService": {"promotionProviders": [{"id": "promogames", "icon": "p",
      "items": [{"id": "tridora21", "customDefData": {"providerItem": {"progressUpdateRequestTimeout": "3"}}}]}]}})"))) ||
      !hub->Start())
    __builtin_trap();
  store.container.ApplyServerMessage(Parse(std::string(R"({"tridora21": {"tiers": [[7]], "endingTime": 4000}})")),
                                     "promoInfo");
  store.container.ApplyServerMessage(Parse(std::string(R"({"tridora21": {"tokensAvailable": [1]}})")),
                                     "promogameupdate");
  CTndVariant game(TndVariantMap{});
  game.SetKey("progressStates", Parse(std::string("[{}]")));
  game.SetKey("customData", customData);
  CTndVariant payLoad(TndVariantMap{});
  payLoad.SetKey("tridora21", game);
  store.container.ApplyServerMessage(payLoad, "campaignUpdate");
  CTndVariant changed;
  changed.PushBack(CTndVariant("tridora21"));
  hub->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_PROMO_GAMES_UPDATED, changed);
  hub->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED, Push("campaignUpdate", payLoad));
  void* found = nullptr;
  if (!hub->QueryItemInterface(tndpokerlib::kTridora21ItemInterfaceId, false, &found)) __builtin_trap();
  auto* wheel = static_cast<tndpokerlib::IPromotionProviderItemTridora21*>(found);
  tndpokerlib::STridora21ProgressUpdate update;
  wheel->GetProgressUpdate(1, update);
  wheel->NotifyInstanceReady(update.instance);
  wheel->GetDailyAttempts();
  wheel->GetRecentMultipliers();
  wheel->GetCollectedMultiplier();
  wheel->HasAttemptsLeft();
  wheel->ConsumeProgressUpdate(1);
  wheel->GetRecentMultipliers();
  hub->Shutdown();
  return 0;
}
