#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/promotions/generic_mtt_virtual_promo_view_page.h"
#include "bench/headless_engine.h"
#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "libvint/core/boss.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/stage.h"
#include "libvint/widgets/widget_creators.h"
#include "platform/clock.h"
#include "tndpokerlib/basic_poker_service_container.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/data/poker_promo_eligibility_table.h"
#include "tndpokerlib/lobby/lobby_control_types.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/promotions/promotions_helper_service.h"
#include "tndpokerlib/query_poker_service.h"

// The generic virtual tournament page's Refresh, as every tournament update
// runs it: the promotion's tournaments found by its tag within its week in
// the real tournaments table, listed in start and buy-in order and written
// into the page's rows, with 500 and 5,000 tournaments in the table (a third
// of them the promotion's, in no order). The page comes from the asset
// set's records over the real hub, its virtual provider and the session's
// eligibility. The cost should grow at most as n log n: ns_per_tournament at
// 5,000 within 1.4 times that at 500.
namespace {

using namespace tndpokerlib;

constexpr int64_t kDay = 86400;

CTndVariant Parse(const std::string& text) {
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(text.c_str(), static_cast<int>(text.size()));
  parser.ParseVariant(value);
  return value;
}

class CQuietPoster : public ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { return true; }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { return true; }
};

class CBenchStore : public ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    if (std::strcmp(guid, kPokerTokenDataTableGuid) == 0) {
      *out = static_cast<ITndPokerTokenData*>(&session);
      return true;
    }
    if (std::strcmp(guid, kPromoEligibilityTableGuid) == 0) {
      *out = static_cast<ITndPokerPromoEligibilityTable*>(&eligibility);
      return true;
    }
    if (std::strcmp(guid, kTournamentsDataTableGuid) != 0) return false;
    *out = static_cast<ITndPokerDBTournamentsDataTable*>(&tournaments);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return {}; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  CQuietPoster poster;
  CTndPokerTokenData session;
  CTndPokerPromoEligibilityTable eligibility{0};
  CTndPokerDBTournamentsDataTable tournaments{&poster, this, "", [] { return platform::clock::WallUnixSeconds(); }};
};

CTndPokerServiceFactories& NoFactories() {
  static CTndPokerServiceFactories factories;
  return factories;
}

// The process's container: the bench's store and the hub the page looks up.
class CBenchContainer : public CTndBasicPokerServiceContainer {
 public:
  CBenchContainer() : CTndBasicPokerServiceContainer(NoFactories()) {}
  ITndPokerAppDB* GetDataStore() override { return store; }
  ITndPokerAppDB* store = nullptr;
};

// The asset set's virtual pages' records, read as one record.
CTndVariant Definitions() {
  std::ifstream file(std::string(TND_TEST_DATA_DIR) + "/../../assets/promotions/virtual_promo_pages_records.rdfi");
  std::string text = "{\n";
  for (std::string line; std::getline(file, line);)
    if (line.rfind("#include", 0) != 0) text += line + "\n";
  return Parse(text + "}");
}

// `count` tournaments over two weeks from a day back, every third one the
// promotion's, with repeating start times and buy-ins.
void AddTournaments(CTndPokerDBTournamentsDataTable& table, int64_t now, int count) {
  for (int i = 0; i < count; ++i) {
    const uint32_t mix = static_cast<uint32_t>(i) * 2654435761u;
    const int64_t start = now - kDay + static_cast<int64_t>(mix % (14 * 24)) * 3600;
    const char* tag = i % 3 == 0 ? "virtualFreerollWeek" : "sundayMajor";
    table.ApplyTournamentsUpdate(
        Parse(R"({"trid": )" + std::to_string(1000 + i) + R"(, "tname": "Tournament )" + std::to_string(i) +
              R"(", "tournamentType": "MTT", "game": "holdem", "type": "nl", "time": )" + std::to_string(start) +
              R"(, "registrationOpens": )" + std::to_string(start - kDay) + R"(, "registrationCloses": )" +
              std::to_string(start + 1800) + R"(, "running": false, "tournamentStatus": "NOT_STARTED",
              "entryAllowed": true, "buyIn": )" +
              std::to_string(mix % 7 * 500) + R"(, "currency": "EUR", "seats": 9, "tournamentTags": [")" + tag +
              R"("]})"),
        "");
  }
}

void BM_GenericVirtualPageRefresh(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  if (!headless::StartEngine()) {
    state.SkipWithError("the engine did not start");
    return;
  }
  libvint::CDisplayObjectsCreator& creator = *libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  static const bool registered = [&creator] {
    libvint::RegisterWidgetCreators(creator);
    TndRegisterLobbyControlTypes(creator);
    return true;
  }();
  (void)registered;
  const int64_t now = platform::clock::WallUnixSeconds();
  CBenchStore store;
  store.session.Parse(Parse(R"({"tokendata": {"bonusoptout": false}, "promoeligibility": {"freerollWeek":
      {"start": )" + std::to_string(now - kDay) +
                            R"(, "stop": )" + std::to_string(now + 7 * kDay) +
                            R"(, "tags": ["virtualFreerollWeek"]}}})"));
  store.eligibility.ApplyRules(store.session.GetPromoEligibility());
  AddTournaments(store.tournaments, now, count);
  auto container = std::make_shared<CBenchContainer>();
  container->store = &store;
  TndReleasePokerServiceContainer();
  TndSetPokerServiceContainerFactory([container] { return container; });
  std::shared_ptr<CPromotionsHelperService> hub;
  STndClientServicesContext context;
  context.store = [&store] { return static_cast<ITndPokerAppDB*>(&store); };
  context.poster = &store.poster;
  context.serverTimeSeconds = [] { return platform::clock::WallUnixSeconds(); };
  context.findService = [&hub](const char* guid) -> ITndPokerLibService* {
    return std::strcmp(guid, kPromotionsHelperServiceGuid) == 0 ? hub.get() : nullptr;
  };
  hub = std::make_shared<CPromotionsHelperService>(context);
  hub->Init(Parse(R"({"promotionsService": {"promotionProviders": [{"id": "freerollWeek", "icon": "w",
      "virtual": true, "customDefData": {"virtualPromoGenericMTTPage": true,
      "pageConfigurationDefId": "virtualPromoGenericMTTPageConfiguration"}}]}})"));
  hub->Start();
  container->RegisterService(kPromotionsHelperServiceGuid, hub);
  const CTndVariant definitions = Definitions();
  auto stage = std::make_shared<libvint::CStage>(nullptr);
  stage->SetSize(1280, 800);
  std::shared_ptr<libvint::CDisplayObject> parent =
      creator.CreateFromDefinition(Parse(R"({ type: "framelayout", name: "pagesHost" })"));
  stage->AddChild(parent);
  {
    CGenericMTTVirtualPromoViewPage page;
    IPromotionProviderItem* item = hub->FindItem("freerollWeek", false);
    std::vector<CTndVariant> found;
    CTndVariant filter(TndVariantMap{});
    filter.SetKey("tags", Parse(R"(["virtualFreerollWeek"])"));
    store.tournaments.GetTournaments(filter, &found);
    if (item == nullptr || !page.Create(item, parent, &definitions) || !page.Show(true) || page.GetParts() == nullptr ||
        page.GetParts()->rowTexts.empty() || found.size() < static_cast<size_t>(count / 3)) {
      state.SkipWithError("the page did not show the promotion's tournaments");
    } else {
      const auto start = std::chrono::steady_clock::now();
      for (auto _ : state) {
        const CTndStageLock lock(stage.get());
        page.Refresh();
      }
      const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                        static_cast<double>(std::max<int64_t>(state.iterations(), 1));
      state.counters["tournaments"] = count;
      state.counters["ns_per_tournament"] = ns / count;
      page.Show(false);
    }
  }
  hub->Shutdown();
  TndReleasePokerServiceContainer();
  TndSetPokerServiceContainerFactory(nullptr);
}
BENCHMARK(BM_GenericVirtualPageRefresh)->Arg(500)->Arg(5000);

}  // namespace
