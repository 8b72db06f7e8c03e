#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/basic_poker_service_container.h"
#include "tndpokerlib/data/common_db_app_config_table.h"
#include "tndpokerlib/data/data_store_context.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_daily_specials_promo.h"
#include "tndpokerlib/data/poker_games_exclusion_by_jurisdiction_helper_table.h"
#include "tndpokerlib/lobby/helpers/lobby_amount_format.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_service_factories.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_global_theme_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace {

using namespace tndpokerlib;

CTndVariant Parse(const std::string& json) {
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(json.c_str(), static_cast<int>(json.size()));
  parser.ParseVariant(value);
  return value;
}

class CTheme : public ITndAppGlobalThemeService {
 public:
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return -1; }
  bool GetActiveThemeId(TTndString<char>& out) override { return out = "winter", true; }
  bool GetThemeIdAt(uint64_t, TTndString<char>& out) override { return GetActiveThemeId(out); }
  bool GetThemeProperty(const TTndString<char>& key, CTndVariant** out) override {
    return m_properties.TryGet(key, out);
  }
  bool GetThemePropertyAt(uint64_t, const TTndString<char>& key, CTndVariant** out) override {
    return GetThemeProperty(key, out);
  }
  bool GetThemePropertyById(const TTndString<char>&, const TTndString<char>& key, CTndVariant** out) override {
    return GetThemeProperty(key, out);
  }

 private:
  CTndVariant m_properties = Parse(R"({"snow": true})");
};

// The tables the filter reads, as a logged-in lobby has them.
class CBenchStore : public ITndPokerAppDB {
 public:
  CBenchStore() : m_config(this, STndDataStoreContext()), m_cashGames(nullptr), m_dailySpecials(nullptr) {
    m_config.Update(R"({"limit": 7, "featureStart": 1000, "jurisdictions": ["SE", "FI", "DK"],
                        "gamesExclusionByJurisdiction": {"DK": {"3": {"all": true}}}})");
    CTndVariant section;
    m_config.GetValue("gamesExclusionByJurisdiction", section);
    m_exclusion.SetConfiguration(section);
    m_exclusion.SetJurisdiction("DK");
    m_session.Parse(Parse(R"({"jurisdiction": "DK", "tokendata": {"jurisdiction": "DK", "cipavailable": true}})"));
    std::string day = R"({"id": 3, "start": 1, "end": 2, "tableType": 2, "gameTags": ["turbo", "ko"]})";
    std::string week = "[" + day;
    for (int i = 1; i < 7; ++i) week += "," + day;
    m_dailySpecials.ApplyDailySpecials(Parse(R"({"events": [)" + week + "]]}"));
  }

  // `count` open games, one in seven of the kind the filters look for.
  void SetCashGames(int count) {
    std::string rows = "[";
    for (int id = 1; id <= count; ++id) {
      if (id > 1) rows += ",";
      const bool omaha = id % 7 == 0;
      rows += "[" + std::to_string(id) + R"(, "T", "trad", ")" + (omaha ? "Omaha" : "HoldEm") + R"(", ")" +
              (omaha ? "PL" : "NL") + R"(", 1, 2, 40, 200, 2, "", )" + std::to_string(id % 3 == 0 ? 4 : 0) + "]";
    }
    m_cashGames.Clear();
    m_cashGames.ApplyCashGames(Parse(R"({"cashgames": )" + rows + "]}"));
  }

  bool QueryTable(const char* guid, void** out) override {
    const std::string id = guid;
    if (id == kAppConfigTableGuid)
      *out = static_cast<ITndCommonDBAppConfigTable*>(&m_config);
    else if (id == kPokerTokenDataTableGuid)
      *out = static_cast<ITndPokerTokenData*>(&m_session);
    else if (id == kCashGamesTableGuid)
      *out = static_cast<ITndPokerDBCashGamesTable*>(&m_cashGames);
    else if (id == kDailySpecialsPromoTableGuid)
      *out = static_cast<ITndPokerDBDailySpecialsPromo*>(&m_dailySpecials);
    else if (id == kGamesExclusionTableGuid)
      *out = static_cast<ITndPokerGamesExclusionByJurisdictionHelperTable*>(&m_exclusion);
    else
      return false;
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return "cg000001"; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 1; }

 private:
  CTndCommonDBAppConfigTable m_config;
  CTndPokerTokenData m_session;
  CTndPokerDBCashGamesTable m_cashGames;
  CTndPokerDBDailySpecialsPromo m_dailySpecials;
  CTndPokerGamesExclusionByJurisdictionHelperTable m_exclusion;
};

class CBenchContainer : public CTndBasicPokerServiceContainer {
 public:
  CBenchContainer() : CTndBasicPokerServiceContainer(m_factories) {
    RegisterService(kAppGlobalThemeServiceGuid, std::make_shared<CTheme>());
  }
  ITndPokerAppDB* GetDataStore() override { return &store; }
  CTndPokerCurrencyFormatter* GetCurrencyFormatter() override { return &m_formatter; }

  CBenchStore store;

 private:
  CTndPokerServiceFactories m_factories;
  CTndPokerCurrencyFormatter m_formatter{CTndVariant(), nullptr};
};

CBenchContainer& Container() {
  static const std::shared_ptr<CBenchContainer> container = [] {
    auto made = std::make_shared<CBenchContainer>();
    TndSetPokerServiceContainerFactory([made] { return made; });
    TndForgetLobbyHelperLookups();
    return made;
  }();
  return *container;
}

const char* const kEntries[] = {
    R"([{"storageType": 0, "filters": [{"available": false}, {"storageType": 1, "storageKey": "cipavailable",
                                                              "compareResult": true}]}])",
    R"([{"storageType": 1, "storageKey": "cipavailable", "compareResult": true}])",
    R"([{"storageType": 2, "storageKey": "featureStart", "compareFunc": "greatereq", "getValueFunc": "datetimenow"}])",
    R"([{"storageType": 3, "storageKey": "partner", "compareResult": true, "storageKeyValue": "acme"}])",
    R"([{"storageType": 4, "storageKey": "jurisdictions", "compareResult": true}])",
    R"([{"storageType": 5, "filterValue": {"tableType": 0, "id": 11}}])",
    R"([{"storageType": 6, "filterValue": {"tags": ["turbo"], "tableType": -1}}])",
    R"([{"storageType": 7, "filterValue": {"game": "Omaha", "type": "PL", "variant": "trad", "noFlags": 4}}])",
    R"([{"storageType": 8, "storageKey": "snow", "compareResult": true}])",
};

void BM_FilterStorageType(benchmark::State& state) {
  Container().store.SetCashGames(300);
  const CTndVariant filter = Parse(kEntries[state.range(0)]);
  for (auto _ : state) benchmark::DoNotOptimize(TndEvaluateLobbyFilters(filter, true));
}
BENCHMARK(BM_FilterStorageType)->DenseRange(0, 8);

// The cash-game test copies every matching game: its cost per game must stay
// flat from 300 to 3,000 games.
void BM_FilterCashGames(benchmark::State& state) {
  Container().store.SetCashGames(static_cast<int>(state.range(0)));
  const CTndVariant filter = Parse(kEntries[7]);
  for (auto _ : state) benchmark::DoNotOptimize(TndEvaluateLobbyFilters(filter, true));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FilterCashGames)->Arg(300)->Arg(3000);

// A lobby list of 500 items, each with a three-entry filter, filtered in one
// frame (33 ms at 30 frames a second).
void BM_Filter500Items(benchmark::State& state) {
  Container().store.SetCashGames(300);
  std::vector<CTndVariant> items;
  for (int i = 0; i < 500; ++i) {
    items.push_back(Parse(std::string(R"([{"storageType": 1, "storageKey": "cipavailable", "compareResult": true},
                                          {"storageType": 4, "storageKey": "jurisdictions", "compareResult": true},
                                          {"storageType": 8, "storageKey": "snow", "compareResult": )") +
                          (i % 2 ? "true" : "false") + "}]"));
  }
  for (auto _ : state) {
    int passed = 0;
    for (const CTndVariant& filter : items) passed += TndEvaluateLobbyFilters(filter, true) ? 1 : 0;
    benchmark::DoNotOptimize(passed);
  }
  state.counters["frame_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * 0.033,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Filter500Items);

void BM_FormatDateTime(benchmark::State& state) {
  Container();
  uint64_t time = 1700000000;
  for (auto _ : state) benchmark::DoNotOptimize(TndFormatDateTime(time++, 3600));
}
BENCHMARK(BM_FormatDateTime);

void BM_FormatBigBlindValue(benchmark::State& state) {
  Container();
  int64_t amount = 12345;
  for (auto _ : state) benchmark::DoNotOptimize(TndFormatAmountInBigBlindsPrecise(amount++, 200, 1));
}
BENCHMARK(BM_FormatBigBlindValue);

}  // namespace
