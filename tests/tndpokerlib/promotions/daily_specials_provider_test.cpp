#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/time_lengths.h"
#include "tests/tndpokerlib/promotions/promotions_hub_fixture.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/poker_db_cash_games_table.h"
#include "tndpokerlib/data/poker_db_daily_specials_promo.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/providers/daily_specials_event_leaderboards.h"

namespace tndpokerlib {
namespace {

using testing::CPromotionsHubHarness;
using testing::ParseJson;
using testing::ToJson;

// 2025-01-01 00:00:00 UTC, a Wednesday: day index 2 of its week.
constexpr int64_t kWednesday = 1735689600;
using tndtest::kDay;

// A leaderboards table whose boards the test sets; it records the
// subscriptions and, when asked to, calls the daily-specials item back from
// another thread while it holds its own lock, as a table that names its
// records after the current event would.
class CLeaderboardsDouble : public ITndPokerDBLeaderboardsTable {
 public:
  bool IsRunning() override { return false; }
  int32_t GetPriority() override { return kPromotionNoPriority; }
  const TTndString<char>& GetKind() override { return m_kind; }
  SPromotionProgress GetProgress() override { return {}; }
  uint64_t GetEndTime() override { return 0; }
  bool SubscribeListUpdates(const TTndString<char>&) override { return false; }
  bool UnsubscribeListUpdates(const TTndString<char>&) override { return false; }
  bool SubscribeLeadeboardDetailsUpdate(const TTndString<char>& id, const TTndString<char>& name,
                                        int32_t flags) override {
    std::lock_guard lock(m_mutex);
    m_calls.push_back("+" + std::string(id.c_str()) + (flags == 1 ? "" : " flags?") +
                      (name == kDailySpecialsPromotionProviderItemId ? "" : " name?"));
    CallBackFromLock();
    return true;
  }
  bool UnsubscribeLeadeboardDetailsUpdate(const TTndString<char>& id, const TTndString<char>&) override {
    std::lock_guard lock(m_mutex);
    m_calls.push_back("-" + std::string(id.c_str()));
    CallBackFromLock();
    return true;
  }
  void UnsubscribeAll() override {}
  uint32_t GetActiveLeaderboardsCount(int32_t) override { return 0; }
  bool HasActiveLeaderboards(int32_t) override { return false; }
  std::vector<STndPokerDBLeaderboardRecord> GetLeaderboards(int32_t) override { return {}; }
  bool GetLeaderboard(const TTndString<char>& id, STndPokerDBLeaderboardRecord& out) override {
    std::lock_guard lock(m_mutex);
    const auto found = m_boards.find(id.c_str());
    if (found == m_boards.end()) return false;
    out = found->second;
    return true;
  }

  void SetBoard(const std::string& id, std::vector<std::pair<std::string, uint32_t>> standings) {
    std::lock_guard lock(m_mutex);
    STndPokerDBLeaderboardRecord& record = m_boards[id];
    record.id = id.c_str();
    record.players.clear();
    for (const auto& [alias, amount] : standings) {
      STndPokerDBLeaderboardPlayerRecord player;
      player.alias = alias.c_str();
      player.amount = amount;
      record.players.push_back(player);
    }
  }
  std::vector<std::string> TakeCalls() {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> calls;
    calls.swap(m_calls);
    return calls;
  }

  IDailySpecialsPromotionProviderItem* callBack = nullptr;
  // The leaderboard id the call back found, or "" when it was not known.
  std::vector<std::string> calledBack;
  bool callBackTimedOut = false;

 private:
  void CallBackFromLock() {
    if (callBack == nullptr) return;
    IDailySpecialsPromotionProviderItem* item = callBack;
    std::packaged_task<std::string()> task([item] {
      TTndString<char> id;
      TTndString<char> name;
      return item->GetCurrentLeaderboard(id, name) ? std::string(id.c_str()) : std::string();
    });
    std::future<std::string> asked = task.get_future();
    // Detached: a caller that deadlocked must not hold the test forever.
    std::thread(std::move(task)).detach();
    if (asked.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      callBackTimedOut = true;
      return;
    }
    calledBack.push_back(asked.get());
  }

  TTndString<char> m_kind = "leaderboards";
  std::recursive_mutex m_mutex;
  std::map<std::string, STndPokerDBLeaderboardRecord> m_boards;
  std::vector<std::string> m_calls;
};

// One day of a schedule: an event object, or a day without one.
std::string Day(int32_t id, int64_t start = 0, int32_t tableType = 0, const char* games = "[101]") {
  if (id == 0) return R"({"id": 0})";
  return R"({"id": )" + std::to_string(id) + R"(, "start": )" + std::to_string(start) + R"(, "end": )" +
         std::to_string(start + 7200) + R"(, "tableType": )" + std::to_string(tableType) + R"(, "games": )" + games +
         R"(, "backgrounds": {"0": 4, "101": 9}})";
}

std::string WeekOf(const std::vector<std::string>& days) {
  std::string week;
  for (const std::string& day : days) week += (week.empty() ? "" : ",") + day;
  return R"({"events": [[)" + week + "]]}";
}

std::string CashGames(const char* rows) { return std::string(R"({"cashgames": [)") + rows + "]}"; }

constexpr const char* kCashGame101 = R"([101, "Daily 101", "H", "HoldEm", "NL", 1, 2, 10, 100, 2, "x", 0])";

constexpr const char* kDailySpecialsEntry = R"([{"id": "dailyspecials", "icon": "ds",
    "delayPromoAssetsUnloadAfterServiceStoppped": "30",
    "defaultReadMoreLinkId": "ds-default",
    "customDefData": {"cpViewBannerTextures": [{"id": "banner/default"}], "kept": 1},
    "events": {"5": {"readMoreLinkId": "ds-cash", "prefixLeaderboardId": "dsCash",
                     "leaderboardCommonName": "Cash Kings", "cpViewBannerTextures": [{"id": "banner/cash"}]},
               "6": {"readMoreLinkId": 7}}}])";

// The hub over real daily-specials and cash-games tables and the
// leaderboards double; the tables' change messages reach the hub as the
// container hands them on.
class DailySpecialsProviderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_h.now = kWednesday + 3600;
    m_cash.SetChangeMessageIds(VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED, VRM_TNDPOKERLIB_DB_CASH_GAMES_DETAILS_UPDATED);
    m_h.store.tables[kDailySpecialsPromoTableGuid] = static_cast<ITndPokerDBDailySpecialsPromo*>(&m_daily);
    m_h.store.tables[kCashGamesTableGuid] = static_cast<ITndPokerDBCashGamesTable*>(&m_cash);
    m_h.store.tables[kLeaderboardsTableGuid] = static_cast<ITndPokerDBLeaderboardsTable*>(&m_boards);
    m_h.store.Login(R"({"jurisdiction": "DK", "tokendata": {"promopriority": {"dailyspecials": 12}}})");
  }
  void TearDown() override {
    m_boards.callBack = nullptr;
    if (m_h.hub) m_h.hub->Shutdown();
  }

  void MakeHub(const std::string& entry = kDailySpecialsEntry) {
    STndClientServicesContext context = m_h.Context();
    context.sendGetDailySpecials = [this](bool nextWeek) {
      std::lock_guard lock(m_sentMutex);
      m_sent.push_back(nextWeek ? R"({"weeks": 1})" : "{}");
      return true;
    };
    m_h.hub = std::make_shared<CPromotionsHelperService>(context);
    ASSERT_TRUE(m_h.hub->Init(CPromotionsHubHarness::Configuration(entry)));
    // Without a session the provider stays down; the hub answers for all its providers.
    m_h.hub->Start();
    void* found = nullptr;
    ASSERT_TRUE(m_h.hub->QueryItemInterface(kDailySpecialsPromotionProviderItemId, false, &found));
    m_item = static_cast<IDailySpecialsPromotionProviderItem*>(found);
  }

  // Hands the tables' posts since the last call to the hub.
  void Deliver() {
    const std::vector<testing::SPosted> posted = m_h.data.poster.Posted();
    for (; m_delivered < posted.size(); ++m_delivered) {
      const uint32_t id = posted[m_delivered].id;
      if (id == VRM_TNDPOKERLIB_DB_DAILY_SPECIALS_UPDATED || id == VRM_TNDPOKERLIB_DB_CASH_GAMES_UPDATED ||
          id == VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED)
        m_h.hub->OnMessage(nullptr, id, posted[m_delivered].data);
    }
  }
  void Schedule(const std::string& payload) {
    m_daily.Update(ParseJson(payload));
    Deliver();
  }
  void FillCashGames(const char* rows) {
    m_cash.ApplyCashGames(ParseJson(CashGames(rows)));
    Deliver();
  }

  // The provider's announcements since the last Mark, in order.
  std::vector<std::string> Announced() {
    std::vector<std::string> seen;
    const std::vector<testing::SPosted> posted = m_h.data.poster.Posted();
    for (; m_announced < posted.size(); ++m_announced) {
      const testing::SPosted& each = posted[m_announced];
      switch (each.id) {
        case VRM_TNDPOKERLIB_DAILY_SPECIALS_PROVIDER_UPDATED:
          seen.push_back("109032");
          break;
        case VRM_TNDPOKERLIB_DAILY_SPECIALS_CHANGED:
          seen.push_back("109033 " + ToJson(each.data));
          break;
        case VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED:
          seen.push_back("109036 " + ToJson(each.data));
          break;
        case VRM_TNDPOKERLIB_PROMOTION_STATE_CHANGED:
          if (ToJson(each.data).find("dailyspecials") != std::string::npos)
            seen.push_back("111243 " + ToJson(each.data));
          break;
        default:
          break;
      }
    }
    return seen;
  }
  std::vector<std::string> TakeSent() {
    std::lock_guard lock(m_sentMutex);
    std::vector<std::string> sent;
    sent.swap(m_sent);
    return sent;
  }

  CPromotionsHubHarness m_h;
  CTndPokerDBDailySpecialsPromo m_daily{&m_h.data.poster};
  CTndPokerDBCashGamesTable m_cash{&m_h.data.poster};
  CLeaderboardsDouble m_boards;
  IDailySpecialsPromotionProviderItem* m_item = nullptr;
  std::mutex m_sentMutex;
  std::vector<std::string> m_sent;
  size_t m_delivered = 0;
  size_t m_announced = 0;
};

TEST_F(DailySpecialsProviderTest, TheRequestAsksForNextWeekOnAServerSundayAndAgainAtEachUtcMidnight) {
  // Saturday 2025-01-04, ten seconds before midnight UTC.
  m_h.now = kWednesday + 4 * kDay - 10;
  MakeHub();
  EXPECT_EQ(TakeSent(), std::vector<std::string>{"{}"}) << "Start asks at once";
  Schedule(WeekOf({Day(0), Day(0), Day(0), Day(0), Day(0), Day(0), Day(0)}));
  m_h.Pass(9);
  EXPECT_TRUE(TakeSent().empty());
  m_h.Pass(1);
  EXPECT_EQ(TakeSent(), std::vector<std::string>{R"({"weeks": 1})"}) << "Sunday 00:00 UTC";
  Schedule(WeekOf({Day(0), Day(0), Day(0), Day(0), Day(0), Day(0), Day(0)}));
  m_h.Pass(kDay - 1);
  EXPECT_TRUE(TakeSent().empty());
  m_h.Pass(1);
  EXPECT_EQ(TakeSent(), std::vector<std::string>{"{}"}) << "Monday asks for this week only";
}

TEST_F(DailySpecialsProviderTest, StartNeedsTheSessionAndStartsOnce) {
  m_h.store.withSession = false;
  MakeHub();
  EXPECT_TRUE(TakeSent().empty());
  EXPECT_FALSE(m_item->IsAvailable(nullptr));
  m_h.store.withSession = true;
  m_h.hub->Stop();
  m_h.hub->Start();
  EXPECT_EQ(TakeSent(), std::vector<std::string>{"{}"}) << "the next login tries again";
}

TEST_F(DailySpecialsProviderTest, TodaysCashEventGoesLiveOnceItsGameIsListed) {
  MakeHub();
  const int64_t start = kWednesday + 5 * 3600;
  Schedule(WeekOf({Day(3, start - 2 * kDay), Day(4, start - kDay), Day(5, start), Day(0), Day(0), Day(0), Day(0)}));
  EXPECT_EQ(Announced(), std::vector<std::string>{"109033 5"}) << "today changed, but game 101 is not listed";
  EXPECT_EQ(m_item->GetTodayEventId(), 5);
  EXPECT_FALSE(m_item->IsAvailable(nullptr));
  ASSERT_NE(m_item->GetCurrentEvent(), nullptr);
  EXPECT_EQ(m_item->GetCurrentEvent()->start, static_cast<uint64_t>(start));

  FillCashGames(kCashGame101);
  EXPECT_EQ(Announced(), (std::vector<std::string>{R"(111243 {"active":true,"id":"dailyspecials"})", "109032"}))
      << "the lobby data ends the wait";
  EXPECT_TRUE(m_item->IsAvailable(nullptr));
  EXPECT_TRUE(m_item->IsTodayGame(101, 0));
  EXPECT_EQ(m_item->GetCashGameBackground(101), 9);
  EXPECT_EQ(m_item->GetPriority(), 12) << "the session's promopriority";
  EXPECT_EQ(std::string(m_item->GetEventReadMoreLinkId().c_str()), "ds-cash");

  // The same schedule again: nothing new to announce.
  Schedule(WeekOf({Day(3, start - 2 * kDay), Day(4, start - kDay), Day(5, start), Day(0), Day(0), Day(0), Day(0)}));
  EXPECT_TRUE(Announced().empty());

  Schedule(WeekOf({Day(0), Day(0), Day(0), Day(0), Day(0), Day(0), Day(0)}));
  EXPECT_EQ(Announced(), (std::vector<std::string>{R"(111243 {"active":false,"id":"dailyspecials"})", "109033 0"}));
  EXPECT_FALSE(m_item->IsAvailable(nullptr));
  EXPECT_EQ(m_item->GetCurrentEvent(), nullptr);
  EXPECT_EQ(std::string(m_item->GetEventReadMoreLinkId().c_str()), "ds-default");
}

TEST_F(DailySpecialsProviderTest, AScheduleWithoutEventsOrWithoutTodayLeavesThePromotionDown) {
  MakeHub();
  m_daily.Update(ParseJson(R"({"error": 1})"));
  Deliver();
  EXPECT_TRUE(Announced().empty()) << "a reply without events changes nothing";
  Schedule(R"({"events": []})");
  EXPECT_EQ(Announced(), (std::vector<std::string>{R"(111243 {"active":false,"id":"dailyspecials"})", "109033 0"}))
      << "an empty schedule is a day without an event";
  Schedule(WeekOf({Day(5, kWednesday), Day(5, kWednesday)}));
  EXPECT_EQ(Announced(), std::vector<std::string>{"109033 0"}) << "a week too short to reach today";
  EXPECT_FALSE(m_item->IsAvailable(nullptr));
}

TEST_F(DailySpecialsProviderTest, BannerTexturesFollowTodaysEventAndReferencesStayValid) {
  MakeHub();
  const CTndVariant& before = m_item->GetCustomDefData();
  EXPECT_EQ(ToJson(before), R"({"cpViewBannerTextures":[{"id":"banner/default"}],"kept":1})");
  FillCashGames(kCashGame101);
  Schedule(WeekOf({Day(0), Day(0), Day(5, kWednesday + 3600), Day(0), Day(0), Day(0), Day(0)}));
  EXPECT_EQ(ToJson(m_item->GetCustomDefData()), R"({"cpViewBannerTextures":[{"id":"banner/cash"}],"kept":1})");
  EXPECT_EQ(ToJson(before), R"({"cpViewBannerTextures":[{"id":"banner/default"}],"kept":1})")
      << "a view's reference still reads the default";
  m_h.hub->Stop();
  EXPECT_EQ(ToJson(m_item->GetCustomDefData()), R"({"cpViewBannerTextures":[{"id":"banner/default"}],"kept":1})");
}

TEST_F(DailySpecialsProviderTest, DayReadMoreLinksComeFromTheEventsSettings) {
  MakeHub();
  Schedule(WeekOf({Day(5, kWednesday - 2 * kDay), Day(6, kWednesday - kDay), Day(7, kWednesday), Day(0)}));
  struct SCase {
    int32_t day;
    const char* link;
  } cases[] = {{0, "ds-cash"},    {1, "ds-default"}, {2, "ds-default"},
               {3, "ds-default"}, {4, "ds-default"}, {-1, "ds-default"}};
  for (const SCase& each : cases)
    EXPECT_EQ(std::string(m_item->GetDayReadMoreLinkId(each.day).c_str()), each.link) << "day " << each.day;
}

TEST_F(DailySpecialsProviderTest, OptInSelectsTheProvidersOwnCategoryOnlyWhenPossible) {
  MakeHub();
  EXPECT_FALSE(m_item->OptIn("x")) << "no opt-in state known";
  EXPECT_TRUE(m_item->UsesOptIn());
}

// The leaderboard of an event two hours ahead whose previous week has
// standings: last week's leader at once, the details 300 s before the
// start, the leader cleared at the start, and the table reaches the item
// from inside its own lock without waiting on the provider.
TEST_F(DailySpecialsProviderTest, TheEventLeaderboardFollowsLastWeekUntilTheStart) {
  const int64_t start = kWednesday + 3 * 3600;
  m_h.now = start - 2 * 3600;
  m_boards.SetBoard("dsCash202452", {{"ann", 300}, {"bob", 100}});
  MakeHub();
  FillCashGames(kCashGame101);
  m_boards.callBack = m_item;
  Schedule(WeekOf({Day(0), Day(0), Day(5, start), Day(0), Day(0), Day(0), Day(0)}));
  EXPECT_EQ(Announced(),
            (std::vector<std::string>{R"(109036 {"eventId":5})", R"(111243 {"active":true,"id":"dailyspecials"})",
                                      "109032", "109033 5"}));
  TTndString<char> alias;
  uint64_t amount = 0;
  ASSERT_TRUE(m_item->GetTodayLeader(alias, amount));
  EXPECT_EQ(std::string(alias.c_str()), "ann");
  EXPECT_EQ(amount, 300u);
  TTndString<char> id;
  TTndString<char> name;
  ASSERT_TRUE(m_item->GetCurrentLeaderboard(id, name));
  EXPECT_EQ(std::string(id.c_str()), "dsCash202501");
  EXPECT_EQ(std::string(name.c_str()), "Cash Kings");
  EXPECT_TRUE(m_boards.TakeCalls().empty()) << "last week has standings, the details wait";

  m_h.Pass(2 * 3600 - 300 - 1);
  EXPECT_TRUE(m_boards.TakeCalls().empty());
  m_h.Pass(1);
  EXPECT_EQ(m_boards.TakeCalls(), std::vector<std::string>{"+dsCash202501"}) << "300 s before the start";
  EXPECT_FALSE(m_boards.callBackTimedOut);
  EXPECT_EQ(m_boards.calledBack, std::vector<std::string>{"dsCash202501"});

  m_h.Pass(299);
  ASSERT_TRUE(m_item->GetTodayLeader(alias, amount));
  EXPECT_EQ(std::string(alias.c_str()), "ann");
  m_h.Pass(1);
  ASSERT_TRUE(m_item->GetTodayLeader(alias, amount));
  EXPECT_EQ(std::string(alias.c_str()), "") << "the start clears last week's leader";
  EXPECT_EQ(amount, 0u);

  // A watcher at the event's table, the first leader of this week, then the watcher leaves.
  EXPECT_EQ(m_item->AddLeaderboardWatcher("table-101", 101), 5);
  EXPECT_EQ(m_item->AddLeaderboardWatcher("table-101", 101), 5) << "registered once";
  EXPECT_EQ(m_item->AddLeaderboardWatcher("table-555", 555), 0) << "not a table of the event";
  m_boards.SetBoard("dsCash202501", {{"cid", 50}});
  m_h.data.poster.PostToAllWindows(VRM_TNDPOKERLIB_LEADERBOARD_STANDING_UPDATED, CTndVariant());
  Deliver();
  EXPECT_EQ(Announced(), std::vector<std::string>{R"(109036 {"eventId":5})"});
  ASSERT_TRUE(m_item->GetEventLeader(5, alias, amount));
  EXPECT_EQ(std::string(alias.c_str()), "cid");
  EXPECT_TRUE(m_item->RemoveLeaderboardWatcher("table-101"));
  EXPECT_FALSE(m_item->RemoveLeaderboardWatcher("table-101"));
  EXPECT_EQ(m_boards.TakeCalls(), std::vector<std::string>{"-dsCash202501"}) << "nobody watches any more";
  EXPECT_FALSE(m_boards.callBackTimedOut);
}

TEST(DailySpecialsEventLeaderboardsTest, LeaderboardIdsNameTheIsoWeekOfTheStart) {
  struct SCase {
    const char* date;
    int64_t seconds;
    const char* week;
  } cases[] = {
      {"Wednesday 2025-01-01", kWednesday, "202501"},
      {"a week earlier, 2024-12-25", kWednesday - 7 * kDay, "202452"},
      {"Monday 2024-12-30 belongs to 2025", kWednesday - 2 * kDay, "202501"},
      {"Sunday 2024-12-29, last second", kWednesday - 2 * kDay - 1, "202452"},
      {"Friday 2021-01-01 belongs to 2020's week 53", 1609459200, "202053"},
  };
  for (const SCase& each : cases)
    EXPECT_EQ(std::string(CDailySpecialsEventLeaderboards::IsoWeekText(static_cast<uint64_t>(each.seconds)).c_str()),
              each.week)
        << each.date;
}

}  // namespace
}  // namespace tndpokerlib
