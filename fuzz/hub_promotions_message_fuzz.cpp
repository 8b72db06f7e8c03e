#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/promotion_types.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/net/server_message_registry.h"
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

// Traps on an announcement that carries anything: 111287 has no payload.
class CCheckingPoster : public tndpokerlib::ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t id, const CTndVariant& data) override {
    if (id == tndpokerlib::VRM_TNDPOKERLIB_PROMOTIONS_UPDATED && data.GetType() != CTndVariant::TYPE_EMPTY)
      __builtin_trap();
    return true;
  }
  bool PostToMainWindow(uint32_t id, const CTndVariant& data) override { return PostToAllWindows(id, data); }
};

// A session whose login turned the opt-ins on.
class CSessionStore : public tndpokerlib::ITndPokerAppDB {
 public:
  CSessionStore() {
    const char* login = R"({"jurisdiction": "DK", "tokendata": {"bonusoptout": false}})";
    m_session.Parse(Parse(login, std::strlen(login)));
  }
  bool QueryTable(const char* guid, void** out) override {
    if (std::strcmp(guid, tndpokerlib::kPokerTokenDataTableGuid) != 0) return false;
    *out = static_cast<tndpokerlib::ITndPokerTokenData*>(&m_session);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

 private:
  tndpokerlib::CTndPokerTokenData m_session;
};

}  // namespace

// The "data" of a 108996 as JSON text, handed to a started hub whose opt-ins
// are on, three times through the server messages (the opt-in states then
// answer for prefixes of what came), and its payload to the bonus keys.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CCheckingPoster poster;
  const std::string json(reinterpret_cast<const char*>(data), size);
  const CTndVariant body = Parse(json.c_str(), json.size());
  CSessionStore store;
  tndpokerlib::CTndServerMessageRegistry registry;
  std::unique_ptr<tndpokerlib::CPromotionsHelperService> hub;
  tndpokerlib::STndClientServicesContext context;
  context.poster = &poster;
  context.store = [&store] { return static_cast<tndpokerlib::ITndPokerAppDB*>(&store); };
  context.serverMessages = [&registry] { return &registry; };
  context.findService = [&hub](const char*) -> tndpokerlib::ITndPokerLibService* { return hub.get(); };
  context.sendGetOptIns = [] { return true; };
  context.sendSelectOptIn = [](const TTndString<char>&, bool) { return true; };
  hub = std::make_unique<tndpokerlib::CPromotionsHelperService>(context);
  const char* configuration = R"({"promotionsService": {"promotionProviders": [{"id": "bonustime", "icon": "b"}]}})";
  if (!hub->Init(Parse(configuration, std::strlen(configuration))) || !hub->Start()) __builtin_trap();
  CTndVariant record(TndVariantMap{});
  record.SetKey("data", body);
  for (int round = 0; round < 3; ++round) registry.Dispatch(record);
  hub->HandlePromotionsMessage(record);
  hub->UpdateBonusOptOut(body.HasKey("payLoad") ? *body.GetMap().at("payLoad") : body, true);
  for (const char* promotion : {"", "a", "promo", "besthand", "\xff"}) {
    const int32_t state = hub->GetOptInState(promotion);
    if (state < 0 || state > tndpokerlib::kPromotionNewBonusesBlocked) __builtin_trap();
    TTndString<char> category;
    if (hub->FindOptInCategory(promotion, category) &&
        std::strncmp(category.c_str(), promotion, std::strlen(promotion)) != 0)
      __builtin_trap();
    hub->SelectOptIn(promotion, true);
  }
  hub->CollectItems(nullptr, true);
  hub->Shutdown();
  return 0;
}
