#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/data/ipoker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_sng_queues_table.h"
#include "tndpokerlib/data/poker_db_tournaments_data_table.h"
#include "tndpokerlib/data/poker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/lobby/helpers/lobby_filters.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ipromotion_provider_item_tridora_promo.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/server_time.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;

// The "tridorapromo" entry of the double's configuration: queues tagged
// "closedTag" are filtered out by the real lobby evaluator, those tagged
// "openTag" pass.
constexpr const char* kTridoraPromoEntry = R"({"id": "tridorapromo", "icon": "jp", "promoTitle": "Launch",
    "statusMessages": [108700],
    "gamesAvailabilityFilters": {"closedTag": [{"available": false}], "openTag": [{"available": true}]},
    "alternativePromoParams": {"timebased": {"promoTitle": "Timed launch", "icon": "jpTimed"}}})";

// The launch table, the queues and the cash games of a real store, under a
// hub made from `entry`; the server clock is the wall clock's, as the
// launch table reads it.
class TridoraPromoProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLobbyFilters();
    m_h.now = TndGetServerTime();
    m_h.store.tables[kSngQueuesTableGuid] = static_cast<ITndPokerDBSNGQueuesTable*>(&m_queues);
    m_h.store.tables[kCashGamesTableGuid] = static_cast<ITndPokerDBCashGamesTable*>(&m_cashGames);
    m_h.store.tables[kTournamentsDataTableGuid] = static_cast<ITndPokerDBTournamentsDataTable*>(&m_tournaments);
  }

  // Logs in with the promotion's eligibility window around now, then starts a hub over `entry`.
  bool Begin(const std::string& ruleExtra = "", const std::string& entry = kTridoraPromoEntry) {
    m_h.store.Login(R"({"jurisdiction": "DK", "country": "DK", "promoeligibility": {"tridorapromo": {"start": )" +
                    At(-1000) + R"(, "stop": )" + At(100000) + ruleExtra + "}}}");
    m_launch = std::make_unique<CTndPokerDBTridoraLaunchPromoTable>(&m_h.store, &m_h.data.poster);
    m_launch->SetChangeMessageId(VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED);
    m_h.store.tables[kTridoraLaunchPromoTableGuid] = static_cast<ITndPokerDBTridoraLaunchPromoTable*>(m_launch.get());
    m_hub = m_h.MakeHub();
    if (!m_hub->Init(CPromotionsHubHarness::Configuration("[" + entry + "]")) || !m_hub->Start()) return false;
    void* found = nullptr;
    if (!m_hub->QueryItemInterface(kTridoraPromoItemInterfaceId, false, &found)) return false;
    m_item = static_cast<IPromotionProviderItemTridoraPromo*>(found);
    return true;
  }

  // A "tridorapromo" push applied by the launch table; its change message goes to the hub.
  void Push(const std::string& payload) {
    const size_t since = m_h.data.poster.Posted().size();
    m_launch->ApplyPromotion(ParseJson(payload));
    Deliver(since);
  }
  // The change messages posted since `since`, handed to the hub as the container does.
  void Deliver(size_t since) {
    const std::vector<testing::SPosted> posted = m_h.data.poster.Posted();
    for (size_t i = since; i < posted.size(); ++i)
      if (posted[i].id == VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED)
        m_hub->OnMessage(nullptr, posted[i].id, posted[i].data);
  }

  // A "getjpsngs" reply with one jackpot queue.
  void AddQueue(int id, int buyIn, const std::string& tag) {
    m_queues.ApplySngList(ParseJson(R"({"games": [{"sngid": )" + std::to_string(id) +
                                    R"(, "rules": {"tournamentType": "JPSNG", "buyIn": )" + std::to_string(buyIn) +
                                    R"(, "tournamentTags": [")" + tag + R"("]}}]})"));
  }

  // kEntry with `extra` members added.
  static std::string EntryWith(const std::string& extra) {
    const std::string entry = kTridoraPromoEntry;
    return entry.substr(0, entry.size() - 1) + ", " + extra + "}";
  }

  std::string At(int64_t delta) const { return std::to_string(m_h.now.load() + delta); }

  // A time-based push whose window of queue 6 is active and ends `endIn` seconds from now.
  std::string TimedLevels(int64_t endIn) const {
    return R"({"phases": [{"sngId": 5, "startingTime": )" + At(-5000) + R"(, "endingTime": )" + At(-2000) +
           R"(}, {"sngId": 6, "active": true, "startingTime": )" + At(-100) + R"(, "endingTime": )" + At(endIn) +
           R"(}, {"sngId": 7, "startingTime": )" + At(endIn) + R"(, "endingTime": )" + At(endIn + 3000) + "}]}";
  }

  std::vector<std::string> StateChanges() { return m_h.Posts(VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED); }

  CPromotionsHubHarness m_h;
  CTndPokerDBSNGQueuesTable m_queues{nullptr};
  CTndPokerDBCashGamesTable m_cashGames{nullptr};
  CTndPokerDBTournamentsDataTable m_tournaments{nullptr, nullptr, "brandA"};
  std::unique_ptr<CTndPokerDBTridoraLaunchPromoTable> m_launch;
  CPromotionsHelperService* m_hub = nullptr;
  IPromotionProviderItemTridoraPromo* m_item = nullptr;
};

constexpr const char* kSteps = R"({"nextRoundStarts": 1700000000, "phases": [
    {"sngId": 5, "hitTime": 100, "hitTournamentId": 71},
    {"sngId": 6, "active": true, "tournamentsPlayed": 2, "maxRounds": 5},
    {"sngId": 7}]})";

TEST_F(TridoraPromoProviderTest, StepModeWaitsForTheActiveQueueAndReportsItWhenAJackpotUpdateBringsIt) {
  ASSERT_TRUE(Begin());
  AddQueue(5, 100, "openTag");
  m_h.Mark();
  Push(kSteps);
  EXPECT_FALSE(m_item->IsAvailable(nullptr)) << "the active level's queue 6 is not known yet";
  EXPECT_EQ(std::vector<std::string>{}, StateChanges()) << "running but not available: nothing new to report";
  EXPECT_EQ(6, m_item->GetActiveLevelId());
  EXPECT_TRUE(m_item->HasLevelInfo());
  const SPromotionProgress onlyFive = m_item->GetProgress();
  EXPECT_EQ(1, onlyFive.done);
  EXPECT_EQ(1, onlyFive.total) << "levels whose queue is missing count nothing";

  AddQueue(6, 200, "openTag");
  m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED, CTndVariant());
  EXPECT_EQ(std::vector<std::string>{R"({"active":true,"id":"tridorapromo"})"}, StateChanges());
  EXPECT_TRUE(m_item->IsAvailable(nullptr));
  AddQueue(7, 300, "otherTag");
  const SPromotionProgress all = m_item->GetProgress();
  EXPECT_EQ(1, all.done);
  EXPECT_EQ(3, all.total);

  m_h.Mark();
  m_hub->OnMessage(nullptr, VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_LIST_LOADED, CTndVariant());
  EXPECT_TRUE(StateChanges().empty()) << "the queue is known: updates no longer re-check";
  EXPECT_EQ(kPromotionNoPriority, m_item->GetPriority()) << "no promopriority in the session";
  EXPECT_FALSE(m_item->UsesOptIn());
  EXPECT_FALSE(m_item->CanOptIn("tridorapromo", true));
}

TEST_F(TridoraPromoProviderTest, TheActiveQueuesTagPicksItsFilterForTheRealEvaluator) {
  struct SCase {
    const char* tags;
    bool available;
  };
  const SCase cases[] = {
      {"closedTag", false},
      {"openTag", true},
      {"untagged", true},
  };
  ASSERT_TRUE(Begin(R"(, "cg": {"gameids": [17]})"));
  Push(kSteps);
  for (const SCase& c : cases) {
    AddQueue(6, 200, c.tags);
    EXPECT_EQ(c.available, m_item->IsAvailable(nullptr)) << c.tags;
    EXPECT_EQ(c.available, m_item->IsSngQueueAvailable(6)) << c.tags;
  }
  EXPECT_FALSE(m_item->IsSngQueueAvailable(99)) << "no such queue";
  SPromotionTableFilter listed{0, 17};
  SPromotionTableFilter unlisted{0, 18};
  SPromotionTableFilter any{-1, 0};
  EXPECT_TRUE(m_item->IsAvailable(&any));
  EXPECT_TRUE(m_item->IsAvailable(&listed));
  EXPECT_FALSE(m_item->IsAvailable(&unlisted)) << "the eligibility rule's cash games";
}

TEST_F(TridoraPromoProviderTest, MysteryModeNeedsNoQueueAndHasNoProgress) {
  ASSERT_TRUE(Begin());
  m_h.Mark();
  Push(R"({"mystery": true, "phases": [{"sngId": 5}], "sngTemplateIds": [5]})");
  EXPECT_EQ(0, m_item->GetActiveLevelId());
  EXPECT_TRUE(m_item->IsMystery());
  EXPECT_FALSE(m_item->IsTimeBased());
  EXPECT_EQ(std::vector<std::string>{R"({"active":true,"id":"tridorapromo"})"}, StateChanges());
  const SPromotionProgress progress = m_item->GetProgress();
  EXPECT_EQ(-1, progress.done);
  EXPECT_EQ(0, progress.total);
  TTndString<char> icon;
  ASSERT_TRUE(m_item->GetIcon(icon));
  EXPECT_EQ("jp", std::string(icon.c_str())) << "no theme icons and no time-based alternative";
  TTndString<char> title;
  ASSERT_TRUE(m_item->GetTitle(title));
  EXPECT_EQ("Launch", std::string(title.c_str()));
}

TEST_F(TridoraPromoProviderTest, ATimeBasedPromotionUsesItsAlternativesAndIsAvailableInsideItsWindow) {
  ASSERT_TRUE(Begin(R"(, "timebased": true)"));
  EXPECT_TRUE(m_item->IsTimeBased()) << "from the eligibility entry, before any push";
  EXPECT_TRUE(m_item->IsAvailable(nullptr)) << "not running yet, inside the window, no active level";
  TTndString<char> text;
  ASSERT_TRUE(m_item->GetTitle(text));
  EXPECT_EQ("Timed launch", std::string(text.c_str()));
  ASSERT_TRUE(m_item->GetIcon(text));
  EXPECT_EQ("jpTimed", std::string(text.c_str()));

  AddQueue(6, 200, "closedTag");
  Push(TimedLevels(1000));
  ASSERT_NE(nullptr, m_item->GetCurrentTimedLevel());
  EXPECT_EQ(6, m_item->GetCurrentTimedLevel()->sngId);
  EXPECT_FALSE(m_item->IsAvailable(nullptr)) << "the current level's queue is filtered out";
  AddQueue(6, 200, "openTag");
  EXPECT_TRUE(m_item->IsAvailable(nullptr));
  EXPECT_EQ(-1, m_item->GetProgress().done);

  m_hub->Stop();
  EXPECT_FALSE(m_item->IsAvailable(nullptr));
}

TEST_F(TridoraPromoProviderTest, OutsideItsWindowOrWithoutTheJurisdictionATimeBasedPromotionIsNotOffered) {
  struct SCase {
    std::string rule;
    bool timeBased;
    bool available;
  };
  const SCase cases[] = {
      {R"(, "timebased": true, "jurisdictions": ["SE"])", false, false},
      {R"(, "timebased": true, "countries": ["SE"])", false, false},
      {R"(, "timebased": false)", false, false},
      {R"(, "timebased": true)", true, true},
  };
  for (const SCase& c : cases) {
    m_h.hub.reset();
    ASSERT_TRUE(Begin(c.rule)) << c.rule;
    EXPECT_EQ(c.timeBased, m_item->IsTimeBased()) << c.rule;
    EXPECT_EQ(c.available, m_item->IsAvailable(nullptr)) << c.rule;
    m_hub->Shutdown();
  }
}

TEST_F(TridoraPromoProviderTest, TheLevelTimerPostsTheChangeMessageAtTheLevelsEnd) {
  ASSERT_TRUE(Begin(R"(, "timebased": true)"));
  AddQueue(6, 200, "openTag");
  Push(TimedLevels(3));
  m_h.Mark();
  m_h.data.juggler.AdvanceTime(2000);
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED).empty());
  m_h.data.juggler.AdvanceTime(1000);
  EXPECT_EQ(std::vector<std::string>{R"({"tridorapromo":{"active":true,"mystery":false,"updated":true}})"},
            m_h.Posts(VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED));

  // A new level re-arms; Stop drops the timer.
  Push(TimedLevels(5));
  m_hub->Stop();
  m_h.Mark();
  m_h.data.juggler.AdvanceTime(10000);
  EXPECT_TRUE(m_h.Posts(VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED).empty());
}

TEST_F(TridoraPromoProviderTest, ALevelEndingFarInTheFutureArmsAClampedTimer) {
  ASSERT_TRUE(Begin(R"(, "timebased": true)"));
  AddQueue(6, 200, "openTag");
  m_h.Mark();
  Push(R"({"phases": [{"sngId": 6, "active": true, "startingTime": 1, "endingTime": 9223372036854775000}]})");
  ASSERT_NE(nullptr, m_item->GetActiveLevel());
  m_h.data.juggler.AdvanceTime(1000);
  EXPECT_EQ(1u, m_h.Posts(VRM_TNDPOKERLIB_DB_TRIDORA_LAUNCH_PROMO_UPDATED).size())
      << "only the table's own report: the end does not wrap to a past time";
}

// Nudge rules for the time-based mode; the current level is queue 6 with
// buy-in 200, ending in 1000 s.
TEST_F(TridoraPromoProviderTest, TableNudgeDelaysFollowTheFirstMatchingRule) {
  struct SCase {
    const char* name;
    std::string rules;
    int32_t gameKind;
    uint64_t gameId;
    int64_t delay;
  };
  const std::string past = At(-10);
  const std::string future = At(10);
  const SCase cases[] = {
      {"no levels: matches now", R"([{}])", 0, 21, 0},
      {"first rule ended, second decides", R"([{"end": )" + past + R"(, "showBeforeEnd": 10}, {"showBeforeEnd": 300}])",
       0, 21, 700},
      {"rule not started yet", R"([{"start": )" + future + R"(}])", 0, 21, -1},
      {"show before end covers the rest", R"([{"showBeforeEnd": 1200}])", 0, 21, 0},
      {"empty level list ends with none", R"([{"levels": []}, {}])", 0, 21, -1},
      {"every level above the buy-in", R"([{"levels": [{"buyIn": 500}]}, {}])", 0, 21, -1},
      {"last level at or below the buy-in decides",
       R"([{"levels": [{"buyIn": 100, "0": []}, {"buyIn": 200, "0": [{"game": "holdem"}]}, {"buyIn": 300, "0": []}]}])",
       0, 21, 0},
      {"a level without buy-in keeps the match",
       R"([{"levels": [{"buyIn": 100, "0": [{"game": "holdem"}]}, {"0": []}]}])", 0, 21, 0},
      {"level without the kind's key matches", R"([{"levels": [{"buyIn": 100, "2": []}]}])", 0, 21, 0},
      {"empty criteria list does not match", R"([{"levels": [{"buyIn": 100, "0": []}]}])", 0, 21, -1},
      {"cash flags 0 ignore the game's", R"([{"levels": [{"buyIn": 1, "0": [{"flags": 0, "potType": "NL"}]}]}])", 0, 21,
       0},
      {"cash flags share no bit", R"([{"levels": [{"buyIn": 1, "0": [{"flags": 2}]}]}])", 0, 21, -1},
      {"cash flags share a bit", R"([{"levels": [{"buyIn": 1, "0": [{"flags": 6}]}]}])", 0, 21, 0},
      {"maxBB equal to the big blind", R"([{"levels": [{"buyIn": 1, "0": [{"maxBB": 2}]}]}])", 0, 21, -1},
      {"minBB equal to the big blind", R"([{"levels": [{"buyIn": 1, "0": [{"minBB": 2, "maxBB": 3}]}]}])", 0, 21, 0},
      {"other variant", R"([{"levels": [{"buyIn": 1, "0": [{"variant": "fast"}]}]}])", 0, 21, -1},
      {"unknown cash game", R"([{"levels": [{"buyIn": 1, "0": [{}]}]}])", 0, 99, -1},
      {"sng in buy-in range", R"([{"levels": [{"buyIn": 1, "3": [{"minBuyIn": 100, "maxBuyIn": 200}]}]}])", 3, 6, 0},
      {"sng above max buy-in", R"([{"levels": [{"buyIn": 1, "2": [{"maxBuyIn": 199}]}]}])", 2, 6, -1},
      {"every criterion tag held", R"([{"levels": [{"buyIn": 1, "3": [{"tags": ["openTag"]}]}]}])", 3, 6, 0},
      {"a tag the queue lacks", R"([{"levels": [{"buyIn": 1, "3": [{"tags": ["openTag", "x"]}]}]}])", 3, 6, -1},
      {"empty tag list never matches a tagged queue", R"([{"levels": [{"buyIn": 1, "3": [{"tags": []}]}]}])", 3, 6, -1},
      {"second criterion matches", R"([{"levels": [{"buyIn": 1, "3": [{"tags": ["x"]}, {"minBuyIn": 1}]}]}])", 3, 6, 0},
      {"tournament by buy-in and tags", R"([{"levels": [{"buyIn": 1, "1": [{"minBuyIn": 50, "tags": ["sunday"]}]}]}])",
       1, 73, 0},
      {"tournament below min buy-in", R"([{"levels": [{"buyIn": 1, "1": [{"minBuyIn": 60}]}]}])", 1, 73, -1},
      {"unknown game kind", R"([{"levels": [{"buyIn": 1, "5": [{}]}]}])", 5, 6, -1},
  };
  AddQueue(6, 200, "openTag");
  m_cashGames.ApplyCashGames(ParseJson(R"({"cashgames": [[21, "Table 21", "trad", "holdem", "NL", 1, 2, 40, 1000, 2,
      "x", 4]]})"));
  m_tournaments.ApplyTournamentsUpdate(
      ParseJson(R"({"trid": 73, "tname": "Sunday", "buyIn": 55, "tournamentTags": ["sunday", "big"]})"), "");
  for (const SCase& c : cases) {
    m_h.hub.reset();
    ASSERT_TRUE(
        Begin(R"(, "timebased": true)", EntryWith(R"("tableNudgesEligibility": {"timebased": )" + c.rules + "}")));
    Push(TimedLevels(1000));
    EXPECT_EQ(c.delay, m_item->GetTableNudgeDelay(c.gameKind, c.gameId)) << c.name;
    EXPECT_EQ(c.delay, m_item->GetNudgeDelay(c.gameKind, c.gameId)) << c.name;
  }
}

TEST_F(TridoraPromoProviderTest, NoNudgeOutsideTimeBasedModeOrWithoutRulesForTheMode) {
  const std::string entry = EntryWith(R"("tableNudgesEligibility": {"normal": [{}], "timebased": [{}]})");
  ASSERT_TRUE(Begin("", entry));
  AddQueue(6, 200, "openTag");
  Push(kSteps);
  EXPECT_EQ(-1, m_item->GetTableNudgeDelay(3, 6)) << "step mode: rules exist but the table is not time-based";

  m_h.hub.reset();
  ASSERT_TRUE(Begin(R"(, "timebased": true)", entry));
  Push(R"({"phases": [{"sngId": 6, "active": true, "startingTime": )" + At(-100) + R"(, "endingTime": )" + At(-1) +
       "}]}");
  EXPECT_EQ(-1, m_item->GetTableNudgeDelay(3, 6)) << "no level ends after now";
  Push(TimedLevels(1000));
  EXPECT_EQ(0, m_item->GetTableNudgeDelay(3, 6));
}

TEST(TridoraPromoProviderMakingTest, DisabledInTheConfigurationOrWithoutItsTableTheKindMakesNoProvider) {
  {
    CPromotionsHubHarness h;
    auto* hub = h.MakeHub();
    EXPECT_FALSE(hub->Init(CPromotionsHubHarness::Configuration(std::string("[") + kTridoraPromoEntry + "]")))
        << "no launch table";
  }
  CPromotionsHubHarness h;
  CTndPokerDBTridoraLaunchPromoTable table(&h.store, &h.data.poster);
  h.store.tables[kTridoraLaunchPromoTableGuid] = static_cast<ITndPokerDBTridoraLaunchPromoTable*>(&table);
  ASSERT_TRUE(h.config.Update(R"({"disableTridoraPromo": "true"})"));
  auto* hub = h.MakeHub();
  EXPECT_FALSE(hub->Init(CPromotionsHubHarness::Configuration(std::string("[") + kTridoraPromoEntry + "]")));
}

}  // namespace
}  // namespace tndpokerlib
