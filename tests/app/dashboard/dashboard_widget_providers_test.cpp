#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/dashboard/dashboard_values.h"
#include "foundation/record_members.h"
#include "app/dashboard/dashboard_widget_provider_game_lab.h"
#include "app/dashboard/dashboard_widget_provider_last_played_game.h"
#include "app/dashboard/dashboard_widget_provider_loyalty.h"
#include "app/dashboard/dashboard_widget_provider_mtt.h"
#include "tests/app/dashboard/dashboard_fixture.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"

namespace dashboardtest {
namespace {

constexpr const char* kCashGames = R"({"tags": ["getcashgames", "ok"], "payLoad": {"cashgames": [
  [5, "Hold'em NL 1/2", "trad", "HoldEm", "NL", 100, 200, 4000, 20000, 6, "", 0],
  [7, "Hold'em NL 0.50/1", "trad", "HoldEm", "NL", 50, 100, 2000, 10000, 6, "", 0]
]}})";

class CProvidersTest : public CDashboardTest {
 protected:
  void Feed(const std::string& body) {
    store->OnMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_MESSAGE_RECEIVED,
                     tndpokerlib::testing::ServerMessage(body));
    ASSERT_TRUE(tndpokerlib::testing::DrainStore(*store, harness.poster, "feed" + std::to_string(++m_marker)));
  }

  // The started helper's provider of the first entry, as its concrete class.
  template <class TProvider>
  TProvider* First(const std::string& providers) {
    auto* made = MakeHelper(providers);
    EXPECT_TRUE(StartOnWindow(*made));
    EXPECT_FALSE(made->GetProviders().empty());
    return made->GetProviders().empty() ? nullptr
                                        : dynamic_cast<TProvider*>(made->GetProviders().begin()->second.get());
  }

  void Store(const char* key, const std::string& json) { Settings()->SetValue(key, ParseJson(json)); }

  // 209194 posts since the last Drain.
  int Changes() {
    int changes = 0;
    for (const std::string& arrived : Drain()) changes += arrived.rfind("209194", 0) == 0 ? 1 : 0;
    return changes;
  }

 private:
  int m_marker = 0;
};

TEST_F(CProvidersTest, SettingsKeysHideTheWidgetOnceTheyAreOldEnoughOrNotTimes) {
  const int64_t twoHoursAgo = now - 7200;
  const struct {
    const char* stored;
    const char* hours;
    bool visible;
    const char* why;
  } cases[] = {
      {nullptr, "1", true, "neither key stored"},
      {"two hours", "1", true, "older than one hour"},
      {"two hours", "3", false, "younger than three hours"},
      {"two hours", "2", false, "exactly the minimum is not older"},
      {"\"text\"", "1", false, "a value that is no number"},
      {"two hours", "0", false, "no minimum age: stored is enough"},
      {"future", "1", true, "a time in the future counts as old enough"},
      {"two hours", "\"1\"", true, "hours as decimal text"},
      {"two hours", "1.9", true, "hours truncated"},
      {"two hours", "9223372036854775807", false, "hours beyond the range saturate instead of wrapping"},
  };
  for (const auto& c : cases) {
    helper.reset();
    store = std::make_unique<tndpokerlib::CTalmirDB>(harness.Context());
    if (c.stored != nullptr) {
      const std::string value = std::string(c.stored) == "two hours" ? std::to_string(twoHoursAgo)
                                : std::string(c.stored) == "future"  ? std::to_string(now + 100)
                                                                     : c.stored;
      Store("identityCreated", value);
    }
    CTndPokerDashboardViewHelperService service(Context());
    ASSERT_TRUE(service.Init(Configuration(std::string(R"([{"widgetType": 12, "tileArea": 1,
        "settingsKeysNotExisted": ["identityChanged", "identityCreated"], "settingsKeyExistenceMinHoursValue": )") +
                                           c.hours + "}]")));
    ASSERT_TRUE(service.Start());
    auto* provider = service.GetProviders().at(1).get();
    EXPECT_TRUE(provider->IsReady());
    EXPECT_EQ(c.visible, provider->IsVisible()) << c.why;
    service.Stop();
    EXPECT_FALSE(provider->IsVisible()) << "stopped";
  }
}

TEST_F(CProvidersTest, ASettingsUpdateOfAWatchedKeyAnnouncesAChange) {
  First<CDashboardWidgetProviderBase>(R"([{"widgetType": 5, "tileArea": 1, "settingsKeysNotExisted": ["a", "b"]}])");
  Drain();
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, ParseJson(R"({"c": 1})"));
  EXPECT_EQ(0, Changes());
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, ParseJson(R"({"c": 1, "b": 2})"));
  EXPECT_EQ(1, Changes());
}

TEST_F(CProvidersTest, TheLastPlayedGameIsTheFirstHeldOneUnlessASlaveWasPlayedLater) {
  Feed(kCashGames);
  const struct {
    const char* master;
    const char* slave;
    uint32_t game;
    const char* why;
  } cases[] = {
      {R"([{"gameId": 5, "time": 100}, {"gameId": 7, "time": 200}])", "[]", 5, "stored order, not time"},
      {R"([{"gameId": 9, "time": 100}, {"gameId": 7, "time": 200}])", "[]", 7, "a game no longer held is passed"},
      {R"([{"gameId": 5, "time": 100}])", R"([{"gameId": 7, "time": 101}])", 0, "a slave played later"},
      {R"([{"gameId": 5, "time": 100}])", R"([{"gameId": 7, "time": 100}])", 5, "an equal time keeps the master"},
      {R"([{"gameId": 5, "time": 100}])", R"([{"gameId": 9, "time": 900}])", 5, "a slave game not held"},
      {R"([{"gameId": 5, "time": 100}])", R"([{"gameId": 7}])", 5, "a slave record without time"},
      {R"([{"gameId": "abc", "time": 100}, {"gameId": "7", "time": 1}])", "[]", 7,
       "a malformed id is absent, a decimal text is read"},
      {R"([{"gameId": -5}, {"gameId": 4294967301}, {"gameId": [5]}, {"gameId": 7}])", "[]", 7,
       "negative, too large and container ids are absent"},
      {R"({"gameId": 5})", "[]", 0, "a list that is no array"},
      {nullptr, "[]", 0, "no list"},
  };
  for (const auto& c : cases) {
    helper.reset();
    Settings()->RemoveValue("lastPlayedCG");
    if (c.master != nullptr) Store("lastPlayedCG", c.master);
    Store("lastPlayedLumora20", c.slave);
    CTndPokerDashboardViewHelperService service(Context());
    ASSERT_TRUE(service.Init(Configuration(R"([{"widgetType": 19, "tileArea": 1, "settingsKey": "lastPlayedCG",
        "settingsKeySlaves": ["lastPlayedLumora20", ["lastPlayedTridora", true], 12, [""]]}])")));
    ASSERT_TRUE(service.Start());
    auto* provider = dynamic_cast<CDashboardWidgetProviderLastPlayedGame*>(service.GetProviders().at(1).get());
    ASSERT_NE(nullptr, provider);
    EXPECT_EQ(c.game, provider->GetGameId()) << c.why;
    EXPECT_EQ(c.game != 0, provider->IsVisible()) << c.why;
    EXPECT_TRUE(provider->IsCashGame());
    void* found = nullptr;
    EXPECT_TRUE(service.QueryWidgetProviderInterface(kDashboardWidgetProviderLastPlayedGameInterfaceId, &found));
    EXPECT_EQ(static_cast<IDashboardWidgetProviderLastPlayedGame*>(provider), found);
  }
}

TEST_F(CProvidersTest, TheLastPlayedListsAreReadAgainWhenTheSettingsChange) {
  Feed(kCashGames);
  Store("lastPlayedCG", R"([{"gameId": 5, "time": 100}])");
  auto* provider = First<CDashboardWidgetProviderLastPlayedGame>(R"([{"widgetType": 19, "tileArea": 1,
      "settingsKey": "lastPlayedCG", "settingsKeySlaves": [["lastPlayedTridora", false]]}])");
  ASSERT_NE(nullptr, provider);
  Drain();
  ASSERT_EQ(5u, provider->GetGameId());
  // The table announces each change with 108694 to the main window; here the test posts it.
  Store("lastPlayedTridora", R"([{"gameId": 7, "time": 500}])");
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED,
                          ParseJson(R"({"lastPlayedTridora": 1})"));
  EXPECT_EQ(1, Changes()) << "a slave's key refreshes the master";
  EXPECT_EQ(0u, provider->GetGameId());
  Store("lastPlayedTridora", R"([])");
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED, ParseJson(R"({"other": 1})"));
  EXPECT_EQ(0, Changes()) << "other keys do not";
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED, CTndVariant());
  EXPECT_EQ(1, Changes()) << "the game tables' messages do";
  EXPECT_EQ(5u, provider->GetGameId());
  Store("lastPlayedCG", R"("broken")");
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED, CTndVariant());
  EXPECT_EQ(0, Changes()) << "a value that is no array clears the id without a post";
  EXPECT_EQ(0u, provider->GetGameId());
}

TEST_F(CProvidersTest, TheNeverPlayedWidgetCountsItsShowingsOnceArmed) {
  const std::string entry = R"([{"widgetType": 17, "tileArea": 1, "settingsKeysNotExisted": ["playedTridora"],
      "maxShowTimes": 3, "storageSettingsKey": "neverPlayedTridora",
      "settingsKeysExistenceForMaxShowTimes": ["lastPlayedCG"]}])";
  auto* provider = First<CDashboardWidgetProviderBase>(entry);
  ASSERT_NE(nullptr, provider);
  provider->OnWidgetShown();
  CTndVariant stored;
  EXPECT_FALSE(Settings()->GetValue("neverPlayedTridora", stored)) << "not armed: nothing counted";
  Store("neverPlayedTridora", R"({"other": "kept"})");
  Store("lastPlayedCG", "[]");
  for (int shown = 1; shown <= 5; ++shown) {
    EXPECT_EQ(shown <= 4, provider->IsVisible()) << "before showing " << shown;
    provider->OnWidgetShown();
  }
  ASSERT_TRUE(Settings()->GetValue("neverPlayedTridora", stored));
  EXPECT_EQ(R"({"other":"kept","widgetVisibleCount":4})", ToJson(stored)) << "counts up to the limit + 1, then stays";
  Settings()->RemoveValue("lastPlayedCG");
  EXPECT_TRUE(provider->IsVisible()) << "disarmed";
  Store("playedTridora", "1");
  EXPECT_FALSE(provider->IsVisible()) << "the settings-keys rule comes first";
}

// Server times of one UTC day: 2023-11-13 (a Monday) at hh:mm.
int64_t At(int hours, int minutes) { return 1'699'833'600 + hours * 3600 + minutes * 60; }

class CTournamentsTest : public CProvidersTest {
 protected:
  void Add(uint64_t trid, int64_t time, const std::string& extra = "", const char* tags = R"(["daily"])") {
    auto* table = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentsDataTable>(
        store.get(), tndpokerlib::kTournamentsDataTableGuid);
    ASSERT_NE(nullptr, table);
    table->ApplyTournamentsUpdate(
        ParseJson(R"({"trid": )" + std::to_string(trid) + R"(, "tname": "T)" + std::to_string(trid) +
                  R"(", "tournamentType": "MTT", "buyIn": 500, "time": )" + std::to_string(time) +
                  R"(, "tournamentTags": )" + tags + (extra.empty() ? "" : ", " + extra) + "}"),
        "");
  }

  std::string Entries(CDashboardWidgetProviderMTT& provider) {
    std::vector<SDashboardTournamentEntry> entries;
    provider.GetTournaments(entries);
    std::string text;
    for (const auto& entry : entries) text += std::to_string(entry.trid) + " ";
    return text;
  }

  CDashboardWidgetProviderMTT* Started(const std::string& extra = "") {
    auto* made = MakeHelper(R"([{"widgetType": 2, "tileArea": 1, "tags": ["daily"])" + extra + "}]");
    EXPECT_TRUE(StartOnWindow(*made));
    return dynamic_cast<CDashboardWidgetProviderMTT*>(made->GetProviders().at(1).get());
  }
};

TEST_F(CTournamentsTest, TheDaysComingTournamentsAndThoseInLateRegistration) {
  now = At(18, 0);
  Add(1, At(17, 0), R"("registrationCloses": )" + std::to_string(At(18, 30)));
  Add(2, At(17, 30), R"("registrationCloses": )" + std::to_string(At(17, 45)));
  Add(3, At(20, 0));
  Add(4, At(19, 0), "", R"(["weekly"])");
  Add(5, At(9, 0) - 86400);
  Add(6, At(10, 0) + 86400);
  Add(0, At(21, 0));
  auto* provider = Started();
  ASSERT_NE(nullptr, provider);
  EXPECT_FALSE(provider->IsReady()) << "waits for the list";
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED, CTndVariant());
  EXPECT_EQ((std::vector<std::string>{"109034", R"(209194 {"id":1})", R"(209193 {"id":1})", "209192"}), Drain());
  EXPECT_EQ("1 3 ", Entries(*provider));
  EXPECT_TRUE(provider->IsReady());
  EXPECT_EQ(provider, helper->GetWidgetProviderForTileArea(1));
}

TEST_F(CTournamentsTest, TheWalkAtFixedServerTimes) {
  const struct {
    int64_t now;
    const char* extra;
    const char* entries;
    const char* why;
  } cases[] = {
      {At(22, 0), "", "11 12 ", "nothing left today: the whole of the next day that has some"},
      {At(22, 0), R"(, "activeOnWeekDays": [1])", "", "limited to weekdays: no next day"},
      {At(8, 0), R"(, "maxRecords": 2)", "1 2 ", "maxRecords"},
      {At(8, 0), R"(, "maxRecords": 0)", "1 2 3 ", "no maxRecords: all of the day"},
  };
  for (const auto& c : cases) {
    helper.reset();
    store = std::make_unique<tndpokerlib::CTalmirDB>(harness.Context());
    now = c.now;
    Add(1, At(9, 0));
    Add(2, At(10, 0));
    Add(3, At(11, 0));
    Add(11, At(9, 0) + 2 * 86400);
    Add(12, At(23, 0) + 2 * 86400);
    Add(13, At(1, 0) + 3 * 86400);
    CTndPokerDashboardViewHelperService service(Context());
    ASSERT_TRUE(service.Init(
        Configuration(R"([{"widgetType": 2, "tileArea": 1, "tags": ["daily"])" + std::string(c.extra) + "}]")));
    ASSERT_TRUE(service.Start()) << c.why;
    auto* provider = dynamic_cast<CDashboardWidgetProviderMTT*>(service.GetProviders().at(1).get());
    provider->Refresh();
    EXPECT_EQ(c.entries, Entries(*provider)) << c.why;
  }
}

TEST_F(CTournamentsTest, WeekdaysLimitTheStartAndOnlyCountOrFirstChangesAnnounce) {
  now = At(12, 0);
  for (const char* days : {R"([6, 7])", R"([2])"}) {
    CTndPokerDashboardViewHelperService service(Context());
    ASSERT_TRUE(service.Init(Configuration(
        R"([{"widgetType": 2, "tileArea": 1, "tags": ["daily"], "activeOnWeekDays": )" + std::string(days) + "}]")));
    ASSERT_TRUE(service.Start());
    EXPECT_FALSE(service.GetProviders().at(1)->Start()) << "already started or not today";
  }
  CTndPokerDashboardViewHelperService monday(Context());
  ASSERT_TRUE(
      monday.Init(Configuration(R"([{"widgetType": 2, "tileArea": 1, "tags": ["daily"], "activeOnWeekDays": [1]},
      {"widgetType": 2, "tileArea": 1, "tags": ["daily"], "activeOnWeekDays": [6, 7]}])")));
  ASSERT_TRUE(monday.Start());
  EXPECT_FALSE(monday.GetProviders().at(1)->Stop() == false) << "Monday is weekday 1";
  EXPECT_FALSE(monday.GetProviders().at(2)->Stop()) << "not started on a Monday";
  Add(1, At(13, 0));
  Add(2, At(14, 0));
  auto* provider = Started();
  provider->OnWidgetShown();
  Drain();
  Add(2, At(14, 0), R"("tname": "Renamed")");
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED, CTndVariant());
  EXPECT_EQ(0, Changes()) << "a change behind the first entry";
  Add(3, At(12, 30));
  poster.PostToMainWindow(tndpokerlib::VRM_TNDPOKERLIB_TOURNAMENTS_LIST_UPDATED, CTndVariant());
  EXPECT_EQ(1, Changes());
  EXPECT_EQ("3 1 2 ", Entries(*provider));
}

TEST_F(CTournamentsTest, WithoutTagsThereIsNoProvider) {
  auto* made = MakeHelper(R"([{"widgetType": 2, "tileArea": 1}, {"widgetType": 2, "tileArea": 1, "tags": []}])");
  EXPECT_TRUE(made->GetProviders().empty());
}

std::string DescribeLoyalty(const SDashboardLoyaltySnapshot& d) {
  std::string text = "level " + std::to_string(d.level) + " next " + std::to_string(d.nextLevel) + " points " +
                     std::to_string(d.points) + " span " + std::to_string(d.levelStartPoints) + "-" +
                     std::to_string(d.nextLevelPoints) + " progress " + std::to_string(d.levelProgress) + " steps";
  for (const auto& step : d.steps) {
    text += " [" + std::to_string(step.points) + " " + std::to_string(step.fraction) + " " + step.prizeText.c_str() +
            " " + std::to_string(step.prizeValue) + "]";
  }
  return text + " current \"" + d.currentStepPrizes.c_str() + "\"";
}

TEST_F(CProvidersTest, TheLoyaltyMaths) {
  const std::string levels = R"("rewards": {"loyaltyLevels": [
      {"levelUpPoints": 1000, "pointMultiplier": 1},
      {"levelUpPoints": 3000, "pointMultiplier": 1.5, "stepPrizes": [[25, [["A", 5], ["B", 1]]], [100, [["C", 9]]]]},
      {"levelUpPoints": 3000, "pointMultiplier": 2},
      {"levelUpPoints": 6000, "pointMultiplier": 2.5},
      {"levelUpPoints": 9000, "pointMultiplier": 3}]})";
  const struct {
    int32_t level;
    std::string record;
    const char* expected;
  } cases[] = {
      {2, R"({"points": 2000, "currentStep": 0, )" + levels + "}",
       "level 2 next 3 points 2000 span 1000-3000 progress 0.500000 steps [1500 0.250000 A 5] current \"A\nB\""},
      {2, R"({"points": 12.5, "pointsValueMultiplier": 10, "currentStep": 1, )" + levels + "}",
       "level 2 next 3 points 125 span 10000-30000 progress -0.493750 steps [15000 0.250000 A 5] current \"C\""},
      {5, R"({"points": 9500, )" + levels + "}",
       "level 5 next 0 points 9500 span 6000-9000 progress 1.000000 steps current \"\""},
      {3, R"({"points": 2999, )" + levels + "}",
       "level 3 next 4 points 2999 span 3000-3000 progress 0.000000 steps current \"\""},
      {3, R"({"points": 3000, )" + levels + "}",
       "level 3 next 4 points 3000 span 3000-3000 progress 1.000000 steps current \"\""},
      {2, R"({"points": 2000})", "level 2 next 0 points 3000 span 3000-3000 progress 0.000000 steps current \"\""},
      {2, R"({"points": 1e30, "pointsValueMultiplier": "nan", )" + levels + "}",
       "level 2 next 3 points 2147483647 span 1000-3000 progress 1.000000 steps [1500 0.250000 A 5] current \"A\nB\""},
      {9, R"({"points": 50, )" + levels + "}",
       "level 9 next 10 points 50 span 0-0 progress 1.000000 steps [1500 0.250000 A 5] current \"A\nB\""},
  };
  auto* provider = First<CDashboardWidgetProviderLoyalty>(R"([{"widgetType": 15, "tileArea": 1}])");
  ASSERT_NE(nullptr, provider);
  for (const auto& c : cases) {
    provider->UpdateLoyaltyData(c.level, ParseJson(c.record));
    const SDashboardLoyaltySnapshot snapshot = provider->GetSnapshot();
    EXPECT_EQ(c.expected, DescribeLoyalty(snapshot)) << c.record;
    EXPECT_FALSE(std::isnan(snapshot.levelProgress));
    EXPECT_EQ(snapshot.level, provider->GetLevel());
    EXPECT_EQ(snapshot.points, provider->GetPoints());
  }
  provider->UpdateLoyaltyData(5, ParseJson(R"({"points": 1, )" + levels + "}"));
  provider->UpdateLoyaltyData(4, ParseJson(R"({"points": 1, )" + levels + "}"));
  EXPECT_FLOAT_EQ(3.0f, provider->GetNextLevelPointMultiplier());
  provider->UpdateLoyaltyData(5, ParseJson(R"({"points": 1, )" + levels + "}"));
  EXPECT_FLOAT_EQ(3.0f, provider->GetNextLevelPointMultiplier()) << "the top level keeps the last value";
}

TEST_F(CProvidersTest, TheLoyaltyOptInHidesOnlyTheLoyaltyWidget) {
  class COptInHub : public CMarketHub {
   public:
    bool AreOptInsKnown() override { return true; }
    int32_t GetOptInState(const TTndString<char>& category) override { return category == "newloyalty" ? 1 : 0; }
  } optIns;
  auto context = Context();
  context.findService = [&](const char*) -> tndpokerlib::ITndPokerLibService* { return &optIns; };
  CTndPokerDashboardViewHelperService service(context);
  ASSERT_TRUE(service.Init(Configuration(R"([{"widgetType": 15, "tileArea": 1}, {"widgetType": 14, "tileArea": 2}])")));
  ASSERT_TRUE(service.Start());
  EXPECT_FALSE(service.GetProviders().at(1)->IsVisible());
  EXPECT_TRUE(service.GetProviders().at(2)->IsVisible());
}

TEST(DashboardValuesTest, IdsAreReadWithoutThrowing) {
  const struct {
    const char* json;
    bool read;
    uint32_t id;
  } cases[] = {
      {"7", true, 7},     {"\"7\"", true, 7},   {"7.0", true, 7},     {"4294967295", true, 4294967295u},
      {"0", false, 0},    {"-7", false, 0},     {"7.5", false, 0},    {"4294967296", false, 0},
      {"\"\"", false, 0}, {"\"7x\"", false, 0}, {"\"-7\"", false, 0}, {"\"99999999999999999999\"", false, 0},
      {"true", false, 0}, {"[7]", false, 0},    {"{}", false, 0},     {"null", false, 0},
  };
  for (const auto& c : cases) {
    const CTndVariant value = ParseJson(std::string(R"({"v": )") + c.json + "}");
    uint32_t id = 0;
    EXPECT_EQ(c.read, TndDashboardReadId(TndRecord::Member(value, "v"), id)) << c.json;
    EXPECT_EQ(c.id, id) << c.json;
  }
  EXPECT_EQ(INT64_MAX, TndDashboardSaturatingProduct(INT64_MAX / 2, 3600));
  EXPECT_EQ(INT64_MIN, TndDashboardSaturatingProduct(INT64_MIN / 2, 3600));
  EXPECT_EQ(7200, TndDashboardSaturatingProduct(2, 3600));
  EXPECT_EQ(INT64_MIN, TndDashboardSaturatingSum(INT64_MIN, -1));
}

}  // namespace
}  // namespace dashboardtest
