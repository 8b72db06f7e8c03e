#include <memory>
#include <string>
#include <vector>

#include "app/dashboard/dashboard_widget_control_last_played_cash_game.h"
#include "app/dashboard/dashboard_widget_control_last_played_tridora.h"
#include "app/dashboard/dashboard_widget_control_mtt.h"
#include "app/dashboard/dashboard_widget_provider_last_played_game.h"
#include "app/dashboard/dashboard_widget_provider_mtt.h"
#include "foundation/server_clock.h"
#include "libvint/display/text_field.h"
#include "platform/clock.h"
#include "tests/app/dashboard/dashboard_view_fixture.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/ipoker_db_sng_queues_table.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/services/poker_currency_formatter.h"

namespace dashboardviewtest {
namespace {

// The last-played and tournaments interfaces over values the test sets.
class CGameData : public IDashboardWidgetProviderLastPlayedGame, public IDashboardWidgetProviderMTT {
 public:
  uint32_t GetGameId() override { return gameId; }
  bool IsCashGame() override { return true; }
  bool GetTournaments(std::vector<SDashboardTournamentEntry>& out) override {
    return out = tournaments, !tournaments.empty();
  }
  const CTndVariant& GetTags() override { return tags; }
  uint32_t gameId = 0;
  std::vector<SDashboardTournamentEntry> tournaments;
  CTndVariant tags;
};

// The game widgets over a real data store fed with the server's cash games.
class DashboardGameControlsTest : public DashboardViewTest {
 protected:
  void SetUp() override {
    DashboardViewTest::SetUp();
    std::string rows;
    for (int n = 0; n < 2; ++n) {
      rows += R"(, {"type": "framelayout", "name": "gameTileRecordContainer)" + std::to_string(n) +
              R"(", "children": [)" + Text("") + ", " + Text("") + ", " + Text("") + "]}";
    }
    m_definitions.SetKey(
        "gameTileLandscape",
        ParseJson(Frame("gameTile", R"(, "children": [)" + Text("gameTileTextBuyInValue") + ", " +
                                        Text("gameTileTextGameName") + ", " + Text("gameTileTextPlayersCount") + ", " +
                                        Text("gameTileTextMTTStartDay") + rows + "]")));
    Feed(R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
      [5, "Hold'em NL 1/2", "trad", "HoldEm", "NL", 100, 200, 4000, 20000, 6, "", 0],
      [7, "Hold'em NL 0.50/1", "trad", "HoldEm", "NL", 50, 100, 2000, 10000, 6, "", 0]]}})");
    m_cashGames =
        tndpokerlib::FindTable<tndpokerlib::ITndPokerDBCashGamesTable>(m_store.get(), tndpokerlib::kCashGamesTableGuid);
    ASSERT_NE(m_cashGames, nullptr);
    ASSERT_TRUE(MakeView());
    ASSERT_TRUE(m_view->Show(true));
  }
  void Feed(const std::string& body) {
    m_store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                       tndpokerlib::testing::ServerMessage(body));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*m_store, m_harness.poster, "feed" + std::to_string(++m_marker)));
  }
  // A control of the class over the test's data in a tile of its own.
  template <class TControl, class... TArgs>
  std::shared_ptr<TControl> Make(const std::string& extra, TArgs... args) {
    m_provider = Provider(static_cast<int32_t>(m_providers.size()) + 1, 19, 1,
                          R"({"pageContainerDefPrefix": "gameTile",
                              "mttRecordItemChildrenPatterns": {"landscape": {"textTimeStart": "0", "textName": "1",
                                                                              "textBuyin": "2"}})" +
                              extra + "}");
    m_provider->interfaces = {
        {kDashboardWidgetProviderLastPlayedGameInterfaceId,
         static_cast<IDashboardWidgetProviderLastPlayedGame*>(&m_data)},
        {kDashboardWidgetProviderMTTInterfaceId, static_cast<IDashboardWidgetProviderMTT*>(&m_data)}};
    auto control = std::make_shared<TControl>(args...);
    control->SetCreator(&m_creator);
    control->SetProvider(m_provider.get());
    auto* area = dynamic_cast<libvint::CDisplayObject*>(Object("dashboardViewTileAreaContainer1"));
    EXPECT_NE(area, nullptr);
    EXPECT_TRUE(control->Create(area->GetSharedPtr(), m_definitions));
    m_stage->Lock();
    EXPECT_TRUE(control->Show(true));
    m_stage->Unlock();
    return control;
  }
  std::string Named(IDashboardViewWidgetControl& control, const std::string& name) {
    auto* text =
        dynamic_cast<libvint::CTextField*>(m_stage->FindObjectByNameUnder(name.c_str(), control.GetRootObject().get()));
    return text == nullptr ? "<none>" : !text->IsVisible() ? "<hidden>" : text->GetText().c_str();
  }
  std::string RowText(IDashboardViewWidgetControl& control, int row, int child) {
    const std::string name = "gameTileRecordContainer" + std::to_string(row);
    auto* container = m_stage->FindObjectByNameUnder(name.c_str(), control.GetRootObject().get());
    if (container == nullptr || !container->IsVisible()) return "<hidden>";
    auto* text = dynamic_cast<libvint::CTextField*>(container->GetChildAt(child).get());
    return text != nullptr ? text->GetText().c_str() : "<none>";
  }
  int32_t Deliver(IDashboardViewWidgetControl& control, libvint::IDisplayObject* sender, uint32_t id,
                  const CTndVariant& data = CTndVariant()) {
    m_stage->Lock();
    const int32_t result = control.OnMessage(sender, id, data);
    m_stage->Unlock();
    return result;
  }
  std::vector<std::string> Click(IDashboardViewWidgetControl& control, uint32_t posted) {
    const size_t before = m_recorder->Of(posted).size();
    Deliver(control, control.GetRootObject().get(), kClick);
    return Posted(posted, before);
  }

  tndpokerlib::testing::CDataStoreHarness m_harness;
  std::unique_ptr<tndpokerlib::CTalmirDB> m_store = std::make_unique<tndpokerlib::CTalmirDB>(m_harness.Context());
  tndpokerlib::ITndPokerDBCashGamesTable* m_cashGames = nullptr;
  tndpokerlib::CTndPokerCurrencyFormatter m_formatter{CTndVariant(), nullptr};
  std::shared_ptr<CTestProvider> m_provider;
  CGameData m_data;
  int m_marker = 0;
};

TEST_F(DashboardGameControlsTest, TheLastCashGameShowsItsTableAndHidesWhenItIsGone) {
  m_data.gameId = 5;
  auto control =
      Make<CDashboardWidgetControlLastPlayedCashGame>(R"(, "clickMessageId": 110239)", m_cashGames, &m_formatter);
  EXPECT_EQ(Named(*control, "gameTileTextGameName"), "Hold'em NL 1/2");
  EXPECT_EQ(Named(*control, "gameTileTextBuyInValue"), m_formatter.FormatAmount(20000, 0).c_str());
  EXPECT_EQ(Named(*control, "gameTileTextPlayersCount"), "0");
  EXPECT_EQ(Click(*control, tndpokerlib::VRM_TNDPOKERLIB_SELECT_CASH_GAME),
            std::vector<std::string>{R"(none {"selectGameId":5})"});

  // The players of the shown game change, among others: one update.
  Feed(R"({"tags": ["cgupdate", "pools"], "payLoad": [[7, 1, 1, 0, 0], [5, 3, 2, 9, 9]]})");
  CTndVariant ids;
  ids.SetVector({});
  ids.PushBack(CTndVariant("junk"));
  ids.PushBack(CTndVariant(7));
  ids.PushBack(CTndVariant(5));
  Deliver(*control, nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_DETAILS_UPDATED, ids);
  EXPECT_EQ(Named(*control, "gameTileTextPlayersCount"), "5") << "the first two pools";

  // The game leaves the table: hidden, and a click posts nothing.
  Feed(R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
    [7, "Hold'em NL 0.50/1", "trad", "HoldEm", "NL", 50, 100, 2000, 10000, 6, "", 0]]}})");
  m_data.gameId = 7;
  Deliver(*control, nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED);
  EXPECT_EQ(Named(*control, "gameTileTextGameName"), "Hold'em NL 0.50/1");
  m_data.gameId = 5;
  Deliver(*control, nullptr, tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED);
  EXPECT_FALSE(control->GetRootObject()->IsVisible());
  EXPECT_EQ(Click(*control, tndpokerlib::VRM_TNDPOKERLIB_SELECT_CASH_GAME), std::vector<std::string>{});
}

TEST_F(DashboardGameControlsTest, TheCashGameClickNamesItsKeyByTheConfiguredParameter) {
  struct SCase {
    const char* param;
    std::vector<std::string> seen;
  };
  const SCase cases[] = {
      {R"(, "clickMessageParam": {"cashGameId": 0})", {R"(none {"cashGameId":5})"}},
      {R"(, "clickMessageParam": 3)", {R"(none {"selectGameId":5})"}},
      {"", {R"(none {"selectGameId":5})"}},
  };
  m_data.gameId = 5;
  for (const SCase& test : cases) {
    auto control = Make<CDashboardWidgetControlLastPlayedCashGame>(
        std::string(R"(, "clickMessageId": 110239)") + test.param, m_cashGames, &m_formatter);
    EXPECT_EQ(Click(*control, tndpokerlib::VRM_TNDPOKERLIB_SELECT_CASH_GAME), test.seen) << test.param;
  }
}

TEST_F(DashboardGameControlsTest, TournamentRowsShowLocalTimesAndTheDayWhenItIsNotToday) {
  const int64_t now = platform::clock::WallUnixSeconds() + TndServerClockOffset.load();
  const int64_t today = now - now % 86400;
  struct SCase {
    const char* name;
    int64_t start;
    bool dayShown;
  };
  const SCase cases[] = {
      {"later today", today + 86399, false},
      {"tomorrow", today + 86400 + 3600, true},
  };
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    m_data.tournaments = {{11, static_cast<uint64_t>(test.start), "Turbo 5", 500}};
    auto control = Make<CDashboardWidgetControlMTT>("", &m_formatter);
    EXPECT_EQ(RowText(*control, 0, 1), "Turbo 5");
    EXPECT_EQ(RowText(*control, 0, 2), m_formatter.FormatAmount(500, 0).c_str());
    EXPECT_EQ(RowText(*control, 1, 0), "<hidden>");
    EXPECT_EQ(Named(*control, "gameTileTextMTTStartDay") != "<hidden>", test.dayShown);
  }
}

TEST_F(DashboardGameControlsTest, TheTournamentClickFiltersTheScheduleByTheTags) {
  struct SCase {
    const char* tags;
    std::vector<std::string> seen;
  };
  const SCase cases[] = {
      {R"(["turbo"])", {R"(none {"externalFilterSetupData":{"tags":["turbo"]}})"}},
      {"[]", {"none -"}},
  };
  for (const SCase& test : cases) {
    m_data.tags = ParseJson(test.tags);
    auto control = Make<CDashboardWidgetControlMTT>(R"(, "clickMessageId": 110250)", &m_formatter);
    EXPECT_EQ(Click(*control, tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED), test.seen) << test.tags;
  }
}

TEST_F(DashboardGameControlsTest, TheJackpotQueueRestylesByItsFirstTagWithALayout) {
  Feed(R"({"tags": ["sngupdate", "rules"], "payLoad": {"sngid": 9, "rules": {"tournamentType": "JPSNG", "buyIn": 200,
         "game": "HoldEm", "tournamentTags": ["A", 4, "B"], "minimumPlayers": 3}}})");
  auto* queues =
      tndpokerlib::FindTable<tndpokerlib::ITndPokerDBSNGQueuesTable>(m_store.get(), tndpokerlib::kSngQueuesTableGuid);
  ASSERT_NE(queues, nullptr);
  ASSERT_TRUE(queues->GetQueue(9));
  const std::string hideName = R"({"landscape": [{"id": "gameTileTextGameName", "visible": false}]})";
  const std::string hidePlayers = R"({"landscape": [{"id": "gameTileTextPlayersCount", "visible": false}]})";
  struct SCase {
    const char* name;
    std::string layouts;
    bool nameShown;
    bool playersShown;
  };
  const SCase cases[] = {
      {"the later tag B has a layout", R"({"B": )" + hideName + R"(, "default": )" + hidePlayers + "}", false, true},
      {"no tag has one: the default", R"({"C": )" + hideName + R"(, "default": )" + hidePlayers + "}", true, false},
      {"no default: nothing restyled", R"({"C": )" + hideName + "}", true, true},
      {"an entry of another form is skipped", R"({"B": {"landscape": {"id": "gameTileTextGameName"}}})", true, true},
  };
  m_data.gameId = 9;
  for (const SCase& test : cases) {
    SCOPED_TRACE(test.name);
    auto control = Make<CDashboardWidgetControlLastPlayedTridora>(
        R"(, "clickMessageId": 111242, "gameTypeObjectsLayouts": )" + test.layouts, queues, &m_formatter);
    EXPECT_EQ(Named(*control, "gameTileTextBuyInValue"), m_formatter.FormatAmount(200, 0).c_str());
    EXPECT_EQ(Named(*control, "gameTileTextGameName") != "<hidden>", test.nameShown);
    EXPECT_EQ(Named(*control, "gameTileTextPlayersCount") != "<hidden>", test.playersShown);
  }
  // The bare id, unless the parameter asks for the record.
  auto bare = Make<CDashboardWidgetControlLastPlayedTridora>(R"(, "clickMessageId": 111242)", queues, &m_formatter);
  EXPECT_EQ(Click(*bare, tndpokerlib::VRM_TNDPOKERLIB_SELECT_TRIDORA_GAME), std::vector<std::string>{"none 9"});
  auto keyed = Make<CDashboardWidgetControlLastPlayedTridora>(
      R"(, "clickMessageId": 111242, "clickMessageParam": {"selectGameId": 1})", queues, &m_formatter);
  EXPECT_EQ(Click(*keyed, tndpokerlib::VRM_TNDPOKERLIB_SELECT_TRIDORA_GAME),
            std::vector<std::string>{R"(none {"selectGameId":9})"});
  m_data.gameId = 10;
  auto missing = Make<CDashboardWidgetControlLastPlayedTridora>(R"(, "clickMessageId": 111242)", queues, &m_formatter);
  EXPECT_FALSE(missing->GetRootObject()->IsVisible()) << "a queue the table lacks";
}

}  // namespace
}  // namespace dashboardviewtest
