#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/defparser/definition_parser2.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/net/inet_message_poster.h"
#include "tndpokerlib/services/poker_table_chat_service.h"

namespace {

using namespace tndpokerlib;

CTndVariant Parse(const std::string& json) {
  CTndVariant value;
  tnddefparser::CTndDefinitionParser2 parser(json.c_str(), static_cast<int>(json.size()));
  parser.ParseVariant(value);
  return value;
}

class CNoPoster : public ITndNetMessagePoster {
 public:
  bool PostToAllWindows(uint32_t, const CTndVariant&) override { return true; }
  bool PostToMainWindow(uint32_t, const CTndVariant&) override { return true; }
};

// A store that holds only a tournaments table with one tagged tournament.
class CTournamentStore : public ITndPokerAppDB {
 public:
  CTournamentStore() {
    m_tournaments.ApplyTournamentsUpdate(Parse(R"({"trid": 77, "tname": "Major", "tournamentType": "MTT",
        "tags": ["bounty", "turbo", "sunday", "major"]})"),
                                         "");
  }
  bool QueryTable(const char* guid, void** out) override {
    if (std::string(guid) != kTournamentsDataTableGuid) return false;
    *out = static_cast<ITndPokerDBTournamentsDataTable*>(&m_tournaments);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return ""; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

 private:
  CNoPoster m_poster;
  CTndPokerDBTournamentsDataTable m_tournaments{&m_poster, this, "", [] { return int64_t{1000}; }};
};

// 50 groups of one asset; with filters each tests the tournament's tags,
// without them every group is shown at once.
std::string Definition(bool filtered) {
  std::string groups;
  for (int i = 1; i <= 50; ++i) {
    groups += (i > 1 ? ", " : "") + std::string(R"({"id": )") + std::to_string(i) + R"(, "fillType": 1)";
    if (filtered)
      groups += R"(, "tableFilter": {"types": [0, 1], "filters": [{}, {"tagsConsist": ["x)" + std::to_string(i) +
                R"(", "major"], "tagsExcluded": ["cancelled", "y)" + std::to_string(i) + R"("]}]})";
    groups += "}";
  }
  return R"({"defPokerTableChatAssets": [{"id": 1, "type": 2, "resourceId": "a"}], "defPokerTableChatGroups": [)" +
         groups + "]}";
}

void Run(benchmark::State& state, bool filtered) {
  CTournamentStore store;
  STndClientServicesContext context;
  context.store = [&store]() -> ITndPokerAppDB* { return &store; };
  CTndPokerTableChatService service(context);
  if (!service.LoadContent(Parse(Definition(filtered)))) {
    state.SkipWithError("the content did not load");
    return;
  }
  std::vector<STableChatGroup> groups;
  for (auto _ : state) {
    groups.clear();
    service.GetGroupsForTable(1, 77, groups);
    benchmark::DoNotOptimize(groups.data());
  }
  if (groups.size() != 50) state.SkipWithError("a group was not shown");
  // Per group.
  state.SetItemsProcessed(state.iterations() * 50);
}

// GetGroupsForTable for a tournament table over 50 groups that each filter
// by the tournament's tags, beside the same 50 groups without filters.
void BM_GetGroupsForTableFiltered(benchmark::State& state) { Run(state, true); }
void BM_GetGroupsForTableUnfiltered(benchmark::State& state) { Run(state, false); }

BENCHMARK(BM_GetGroupsForTableFiltered);
BENCHMARK(BM_GetGroupsForTableUnfiltered);

}  // namespace
