#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_promo_eligibility_table.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/promotions/promotions_helper_service.h"

namespace {

using tndpokerlib::CPromotionsHelperService;

CTndVariant Parse(const std::string& text) {
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(value);
  return value;
}

// A session with opt-ins on and one running eligibility window per virtual promotion.
class CBenchStore : public tndpokerlib::ITndPokerAppDB {
 public:
  explicit CBenchStore(int promotions) {
    std::string rules;
    for (int i = 0; i < promotions; ++i)
      rules += (i ? ", " : "") + std::string("\"v") + std::to_string(i) + "\": {\"start\": 1, \"stop\": 4000000000}";
    m_session.Parse(Parse(R"({"tokendata": {"bonusoptout": false}, "promoeligibility": {)" + rules + "}}"));
    m_eligibility.ApplyRules(m_session.GetPromoEligibility());
  }
  bool QueryTable(const char* guid, void** out) override {
    if (std::strcmp(guid, tndpokerlib::kPokerTokenDataTableGuid) == 0) {
      *out = static_cast<tndpokerlib::ITndPokerTokenData*>(&m_session);
      return true;
    }
    if (std::strcmp(guid, tndpokerlib::kPromoEligibilityTableGuid) != 0) return false;
    *out = static_cast<tndpokerlib::ITndPokerPromoEligibilityTable*>(&m_eligibility);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

 private:
  tndpokerlib::CTndPokerTokenData m_session;
  tndpokerlib::CTndPokerPromoEligibilityTable m_eligibility{0};
};

// A started hub with `promotions` virtual promotions and `categories` opt-in categories.
struct SBenchHub {
  SBenchHub(int promotions, int categories) : store(promotions) {
    tndpokerlib::STndClientServicesContext context;
    context.store = [this] { return static_cast<tndpokerlib::ITndPokerAppDB*>(&store); };
    context.serverTimeSeconds = [] { return int64_t{2000000000}; };
    context.findService = [this](const char*) -> tndpokerlib::ITndPokerLibService* { return hub.get(); };
    hub = std::make_unique<CPromotionsHelperService>(context);
    std::string entries;
    for (int i = 0; i < promotions; ++i)
      entries +=
          (i ? ", " : "") + std::string(R"({"icon": "i", "virtual": true, "id": "v)") + std::to_string(i) + "\"}";
    hub->Init(Parse(R"({"promotionsService": {"promotionProviders": [)" + entries + "]}}"));
    hub->Start();
    std::string names;
    for (int i = 0; i < categories; ++i)
      names += (i ? ", " : "") + std::string("\"promo") + std::to_string(i * 7919 % categories) + "-x\"";
    CTndVariant record(TndVariantMap{});
    record.SetKey("data", Parse(R"({"tags": ["getoptins", "ok"], "payLoad": {"optableIn": [)" + names + "]}}"));
    hub->HandlePromotionsMessage(record);
  }
  CBenchStore store;
  std::unique_ptr<CPromotionsHelperService> hub;
};

void BM_FindOptInCategory(benchmark::State& state) {
  SBenchHub bench(1, static_cast<int>(state.range(0)));
  TTndString<char> category;
  int i = 0;
  for (auto _ : state) {
    const std::string id = "promo" + std::to_string(i++ % state.range(0));
    benchmark::DoNotOptimize(bench.hub->FindOptInCategory(id.c_str(), category));
  }
}
BENCHMARK(BM_FindOptInCategory)->Arg(100)->Arg(1000);

void BM_GetOptInState(benchmark::State& state) {
  SBenchHub bench(1, static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    const std::string id = "promo" + std::to_string(i++ % state.range(0));
    benchmark::DoNotOptimize(bench.hub->GetOptInState(id.c_str()));
  }
}
BENCHMARK(BM_GetOptInState)->Arg(100)->Arg(1000);

void BM_CollectItems(benchmark::State& state) {
  SBenchHub bench(static_cast<int>(state.range(0)), 10);
  for (auto _ : state) benchmark::DoNotOptimize(bench.hub->CollectItems(nullptr, true));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CollectItems)->Arg(50)->Arg(200);

}  // namespace
