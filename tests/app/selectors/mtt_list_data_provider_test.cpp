#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/selectors/lobby_mtt_list_sort.h"
#include "foundation/record_members.h"
#include "tests/app/selectors/mtt_list_fixture.h"
#include "tests/libvint/widgets/item_id_search.h"

namespace mtttest {
namespace {

using tndpokerlib::testing::ParseJson;

uint64_t IdOf(const CTndVariant& record) { return TndRecord::Member(record, "trid").ToUInt64(); }
int64_t Number(const CTndVariant& record, const char* key) { return CLobbyMttListSort::NumberOf(record, key); }

bool HasTag(const CTndVariant& record, const std::string& tag) {
  for (const TTndString<char>& text : TndRecord::Texts(TndRecord::Member(record, "tournamentTags")))
    if (text == tag) return true;
  return false;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Where a tournament belongs in the start column, from its record alone:
// 0 started and still taking entries, 1 upcoming, 2 private, 3 running and
// closed for entry, 4 ended.
int32_t StartCategory(const CTndVariant& record, int64_t now) {
  const auto& member = [&](const char* key) { return TndRecord::Member(record, key); };
  if (TndRecord::Text(member("tournamentStatus")) == "ENDED") return 4;
  const bool inProgress = member("running").ToBool() ? Number(record, "time") < now
                                                     : TndRecord::Text(member("tournamentStatus")) == "ON_BREAK";
  const bool entryClosed = now >= Number(record, "registrationCloses") ||
                           (record.HasKey("entryAllowed") && !member("entryAllowed").ToBool());
  if (inProgress && entryClosed) return 3;
  if (HasTag(record, "private")) return 2;
  return Number(record, "time") <= now ? 0 : 1;
}

// Ten thousand tournaments from the samples in the real tables, pinned rows capped at 3.
class MttListLargeTest : public CMttListTest {
 protected:
  void SetUp() override {
    CMttListTest::SetUp();
    LoadTournaments(m_store.m_tournaments, 10000, kNow);
    ASSERT_NO_FATAL_FAILURE(MakeProvider(R"({"maxPinnedMtt": 3})"));
  }
  std::vector<uint64_t> Ids(const std::vector<CTndVariant>& rows) {
    std::vector<uint64_t> ids;
    for (const CTndVariant& row : rows) ids.push_back(IdOf(row));
    return ids;
  }
  // The normal rows shown, after the pinned section.
  std::vector<CTndVariant> NormalRows() {
    std::vector<CTndVariant> rows = Shown();
    rows.erase(rows.begin(), rows.begin() + 3);
    return rows;
  }
};

TEST_F(MttListLargeTest, EveryColumnSortsTheWholeListInItsOrderAndDescendingMirrorsIt) {
  struct SCase {
    int32_t column;
    // Whether b may follow a in the ascending display order.
    std::function<bool(const CTndVariant& a, const CTndVariant& b)> inOrder;
  };
  const int64_t now = kNow;
  const SCase cases[] = {
      {0,
       [now](const CTndVariant& a, const CTndVariant& b) {
         const int32_t ca = StartCategory(a, now);
         const int32_t cb = StartCategory(b, now);
         if (ca != cb) return ca < cb;
         if (ca == 0) return Number(a, "registrationCloses") <= Number(b, "registrationCloses");
         if (ca != 1) return true;
         if (Number(a, "time") != Number(b, "time")) return Number(a, "time") < Number(b, "time");
         return Number(a, "buyIn") >= Number(b, "buyIn");
       }},
      {1,
       [](const CTndVariant& a, const CTndVariant& b) {
         return Lower(TndRecord::Member(a, "tname").GetStringRef()) <=
                Lower(TndRecord::Member(b, "tname").GetStringRef());
       }},
      {2, [](const CTndVariant& a, const CTndVariant& b) { return Number(a, "buyIn") <= Number(b, "buyIn"); }},
      {3,
       [](const CTndVariant& a, const CTndVariant& b) {
         const auto prize = [](const CTndVariant& r) {
           return r.HasKey("prizePool") ? Number(r, "prizePool") + Number(r, "totalBountyPrizes") : 0;
         };
         return prize(a) <= prize(b);
       }},
      {4, [](const CTndVariant& a, const CTndVariant& b) { return Number(a, "count") <= Number(b, "count"); }},
      {5,
       [](const CTndVariant& a, const CTndVariant& b) {
         const int64_t da = Number(a, "durationEstimateSeconds");
         const int64_t db = Number(b, "durationEstimateSeconds");
         return db == 0 || (da != 0 && da <= db);
       }},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column));
    m_stage->Lock();
    m_provider->SetSortOrder(c.column, true);
    m_stage->Unlock();
    ASSERT_NO_FATAL_FAILURE(Publish());
    const std::vector<CTndVariant> pinned = [&] {
      std::vector<CTndVariant> rows = Shown();
      rows.resize(3);
      return rows;
    }();
    const std::vector<CTndVariant> ascending = NormalRows();
    ASSERT_EQ(10000u - 3, ascending.size());
    for (size_t i = 1; i < ascending.size(); ++i)
      ASSERT_TRUE(c.inOrder(ascending[i - 1], ascending[i]))
          << "rows " << IdOf(ascending[i - 1]) << " and " << IdOf(ascending[i]) << " at " << i;
    for (size_t i = 1; i < pinned.size(); ++i) EXPECT_TRUE(c.inOrder(pinned[i - 1], pinned[i]));

    m_stage->Lock();
    ASSERT_TRUE(m_provider->SetSortOrder(c.column, false));
    m_stage->Unlock();
    std::vector<CTndVariant> shown = Shown();
    EXPECT_EQ(Ids(pinned), Ids({shown.begin(), shown.begin() + 3})) << "the pinned rows keep their order";
    std::vector<CTndVariant> descending = NormalRows();
    if (c.column != 5) {
      std::reverse(descending.begin(), descending.end());
      EXPECT_EQ(Ids(ascending), Ids(descending)) << "a mirror, not a new sort";
      continue;
    }
    // Longest first; the rows without an estimate stay at the bottom.
    bool estimates = true;
    for (size_t i = 0; i < descending.size(); ++i) {
      const int64_t d = Number(descending[i], "durationEstimateSeconds");
      if (d == 0) estimates = false;
      ASSERT_TRUE(estimates || d == 0) << "an estimate below the rows without one at " << i;
      if (i > 0 && d != 0) {
        ASSERT_GE(Number(descending[i - 1], "durationEstimateSeconds"), d);
      }
    }
    m_stage->Lock();
    m_provider->SetSortOrder(0, true);
    m_stage->Unlock();
  }
}

TEST_F(MttListLargeTest, PinnedRowsBeyondTheMaximumJoinTheNormalRowsAtTheirSortedPlaces) {
  ASSERT_NO_FATAL_FAILURE(Publish());
  // What the table routes to the pinned list: pinned and open for registration now.
  std::vector<tndpokerlib::TndTournamentRecordPtr> rows;
  std::vector<tndpokerlib::TndTournamentRecordPtr> pinned;
  m_store.m_tournaments.GetTournamentLists(ParseJson(R"({"__tagPinned": true})"), rows, pinned);
  ASSERT_GT(pinned.size(), 3u);
  ASSERT_TRUE(CLobbyMttListSort::Sort(pinned, 0, true, kNow, std::atomic<bool>(false)));
  const std::vector<CTndVariant> shown = Shown();
  ASSERT_EQ(10000u, shown.size());
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(IdOf(*pinned[i]), IdOf(shown[i])) << "pinned row " << i;
  std::set<uint64_t> normal;
  for (size_t i = 3; i < shown.size(); ++i) normal.insert(IdOf(shown[i]));
  for (size_t i = 3; i < pinned.size(); ++i) EXPECT_EQ(1u, normal.count(IdOf(*pinned[i]))) << "a trimmed pinned row";
  EXPECT_EQ(10000u - 3, normal.size()) << "every other tournament once";
}

TEST_F(MttListLargeTest, EachFilterKeyKeepsExactlyTheRowsThatPassItInTheirSortedOrder) {
  // A ticket for the bounty tournaments of 22.00, one for the satellites of
  // 10.00, one for a single tournament by id, and an expired one.
  const auto ticket = [](int id, int64_t expires, int amount, const char* trnids, const char* tags) {
    return "[" + std::to_string(id) + R"(, "T", )" + std::to_string(expires) + ", " + std::to_string(amount) +
           R"(, {"trnids": )" + trnids + R"(, "tags": )" + tags + R"(}, "active", 1])";
  };
  m_store.m_tickets.ApplyTickets(
      ParseJson(R"({"tourtickets": [)" + ticket(1, kNow + 86400, 2200, "[]", R"(["bounty"])") + "," +
                ticket(2, kNow + 86400, 1000, "[]", R"(["satellite"])") + "," +
                ticket(3, kNow + 86400, 2600, "[100018]", R"(["turbo"])") + "," +
                ticket(4, kNow - 10, 10000, "[]", R"(["trophy"])") + "]}"),
      false);
  ASSERT_NO_FATAL_FAILURE(Publish());
  const std::vector<CTndVariant> withPinned = Shown();
  // Without "pinned" in a filter's tags the pinned tournaments sort among the others.
  ASSERT_TRUE(m_provider->SetFilter(ParseJson(R"({"tname": ""})"), true));
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, 2));
  const std::vector<CTndVariant> all = Shown();
  ASSERT_EQ(10000u, all.size());
  EXPECT_NE(Ids(withPinned), Ids(all));
  const auto owned = [&](const CTndVariant& r) {
    const int64_t buyIn = Number(r, "buyIn");
    return (HasTag(r, "bounty") && buyIn == 2200) || (HasTag(r, "satellite") && buyIn == 1000) || IdOf(r) == 100018;
  };
  const auto lacksOr = [](const CTndVariant& r, const char* key, bool pass) { return !r.HasKey(key) || pass; };
  struct SCase {
    const char* filter;
    std::function<bool(const CTndVariant&)> keeps;
    bool pinnedShown;
  };
  const SCase cases[] = {
      {R"({"seats": 9})", [&](const CTndVariant& r) { return lacksOr(r, "seats", Number(r, "seats") == 9); }, false},
      {R"({"seats": "6"})", [&](const CTndVariant& r) { return lacksOr(r, "seats", Number(r, "seats") == 6); }, false},
      {R"({"buyIn": [{"minValue": 0, "maxValue": 0}, {"minValue": 1000, "maxValue": 2300}]})",
       [&](const CTndVariant& r) {
         const int64_t b = Number(r, "buyIn");
         return lacksOr(r, "buyIn", b == 0 || (b >= 1000 && b <= 2300));
       },
       false},
      {R"({"buyIn": [{"minValue": 50000}]})",
       [&](const CTndVariant& r) { return lacksOr(r, "buyIn", Number(r, "buyIn") >= 50000); }, false},
      {R"({"buyIn": [{"maxValue": 500}, 7]})", [&](const CTndVariant&) { return true; }, false},
      {R"({"game": "Omaha"})",
       [&](const CTndVariant& r) { return lacksOr(r, "game", TndRecord::Text(Member(r, "game")) == "Omaha"); }, false},
      {R"({"tags": ["turbo", "bounty"]})",
       [&](const CTndVariant& r) { return HasTag(r, "turbo") && HasTag(r, "bounty"); }, false},
      {R"({"tags": ["addon"]})", [&](const CTndVariant& r) { return Member(r, "rebuyRules").HasKey("addon"); }, false},
      {R"({"tags": ["ticketsowned"]})", owned, false},
      {R"({"tagsExclude": ["ticketsowned", "private"]})",
       [&](const CTndVariant& r) { return !owned(r) && !HasTag(r, "private"); }, false},
      {R"({"tags": ["trophy", "ticketsowned"]})", [&](const CTndVariant&) { return false; }, false},
      {R"({"tname": "BOUNTY hunter #1"})",
       [&](const CTndVariant& r) {
         return Lower(TndRecord::Text(Member(r, "tname"))).find("bounty hunter #1") != std::string::npos ||
                std::to_string(IdOf(r)).find("bounty hunter #1") != std::string::npos;
       },
       false},
      {R"({"tname": "10004"})",
       [&](const CTndVariant& r) {
         return std::to_string(IdOf(r)).find("10004") != std::string::npos ||
                TndRecord::Text(Member(r, "tname")).find("10004") != std::string::npos;
       },
       false},
      {R"({"tname": "12345"})",
       [&](const CTndVariant& r) {
         return std::to_string(IdOf(r)).find("12345") != std::string::npos ||
                Member(r, "targetTournament").ToString().find("12345") != std::string::npos;
       },
       false},
      {R"({"tname": ""})", [&](const CTndVariant&) { return true; }, false},
      {R"({"tags": ["pinned"]})", [&](const CTndVariant& r) { return HasTag(r, "pinned"); }, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.filter);
    const int32_t seen = m_window.Count(GM_TNDPOKER_MTT_LIST_REFRESHED);
    ASSERT_TRUE(m_provider->SetFilter(ParseJson(c.filter), true));
    ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, seen + 1));
    std::vector<CTndVariant> shown = Shown();
    std::vector<uint64_t> expected;
    if (c.pinnedShown) {
      // The pinned section first, then the normal rows tagged "pinned".
      ASSERT_GE(shown.size(), 3u);
      for (size_t i = 0; i < 3; ++i) EXPECT_EQ(IdOf(withPinned[i]), IdOf(shown[i]));
      shown.erase(shown.begin(), shown.begin() + 3);
      for (size_t i = 3; i < withPinned.size(); ++i)
        if (c.keeps(withPinned[i])) expected.push_back(IdOf(withPinned[i]));
    } else {
      for (const CTndVariant& row : all)
        if (c.keeps(row)) expected.push_back(IdOf(row));
    }
    EXPECT_EQ(expected, Ids(shown));
    EXPECT_FALSE(expected.empty() && std::string(c.filter).find("trophy") == std::string::npos)
        << "a filter that keeps something";
  }
}

// A handful of tournaments for exact expectations.
class MttListSmallTest : public CMttListTest {
 protected:
  // Rows 1-5 start every ten minutes from now + 10 min; 6 and 7 are pinned
  // and open for registration.
  void AddFive() {
    for (int i = 1; i <= 5; ++i)
      Add(R"({"trid": )" + std::to_string(i) + R"(, "time": )" + std::to_string(kNow + 600 * i) + "}");
  }
  void AddPinned() {
    for (int i = 6; i <= 7; ++i)
      Add(R"({"trid": )" + std::to_string(i) + R"(, "time": )" + std::to_string(kNow + 100 * i) +
          R"(, "registrationOpens": )" + std::to_string(kNow - 60) + R"(, "tournamentTags": ["pinned"]})");
  }
};

TEST_F(MttListSmallTest, InitNeedsTheConfigurationAndTheTemplatesOfItsPlatform) {
  const std::string row = R"({"type": "framelayout"})";
  struct SCase {
    std::string definition;
    int32_t platformId;
    bool ok;
  } cases[] = {
      {R"({"pDataProviderItemLandscape": )" + row + R"(, "pDataProviderExpandedItemLandscape": )" + row + "}", 1,
       false},
      {R"({"pDataProviderConfig": {}, "pDataProviderItemLandscape": )" + row +
           R"(, "pDataProviderExpandedItemLandscape": )" + row + "}",
       1, true},
      {R"({"pDataProviderConfig": {}, "pDataProviderItemLandscape": )" + row +
           R"(, "pDataProviderExpandedItemLandscape": )" + row + "}",
       0, false},
      {R"({"pDataProviderConfig": {}, "pDataProviderItemLandscape": {}, "pDataProviderExpandedItemLandscape": )" + row +
           "}",
       1, false},
      {R"({"pDataProviderConfig": {}, "pDataProviderItemLandscape": )" + row + R"(, "pDataProviderItemPortrait": )" +
           row + R"(, "pDataProviderExpandedItemPortrait": )" + row + "}",
       0, false},
  };
  for (const SCase& c : cases) {
    STalmirSelectorServices services;
    services.platformId = [&c] { return c.platformId; };
    CLobbyGamesSelectorMttListDataProvider provider(&m_owner, services);
    EXPECT_EQ(c.ok, provider.Init(ParseJson(c.definition), "p")) << c.definition << " on platform " << c.platformId;
  }

  ASSERT_NO_FATAL_FAILURE(MakeProvider(R"({
      "childrenPatterns": {"landscape": {"firstColumnBack": "0/2/1", "iconFavoritesSelected": "3"},
                           "portrait": {"textBuyIn": "4"}},
      "colors": {"firstColumnDefaultBack": 4278190335, "firstColumnLateRegBack": 4294901760,
                 "itemBackEven": 4281545523, "itemBackOdd": 4282664004, "itemElementsSet1Default": 4294967295},
      "maxPinnedMtt": -1, "useMttLevel3Data": true, "animateLateRegTimeTillEnd": 300})"));
  using Paths = CLobbyGamesSelectorMttListDataProvider::SMttListChildPaths;
  EXPECT_EQ((std::vector<int64_t>{0, 2, 1}), m_provider->GetListChildPaths(2).paths[Paths::kFirstColumnBack]);
  EXPECT_EQ((std::vector<int64_t>{3}), m_provider->GetListChildPaths(2).paths[Paths::kIconFavoritesSelected]);
  EXPECT_EQ((std::vector<int64_t>{4}), m_provider->GetListChildPaths(1).paths[Paths::kTextBuyIn]);
  EXPECT_TRUE(m_provider->GetListChildPaths(1).paths[Paths::kFirstColumnBack].empty());
  EXPECT_EQ((std::array<uint32_t, 4>{0xFF0000FF, 0xFF0000FF, 0xFFFF0000, 0xFF0000FF}),
            m_provider->GetFirstColumnColors());
  EXPECT_EQ((std::array<uint32_t, 2>{0xFF333333, 0xFF444444}), m_provider->GetBackgroundColors());
  EXPECT_EQ((std::array<uint32_t, 2>{0xFFFFFFFF, 0xFFFFFFFF}), m_provider->GetElementColors());
  EXPECT_EQ(-1, m_provider->GetMaxPinnedRows());
  EXPECT_TRUE(m_provider->IsDetailsSubscriptionOn());
}

TEST_F(MttListSmallTest, PositionsViewTypesAndParityFollowThePinnedRowsTheDetailsRowAndTheTrailingRow) {
  ASSERT_NO_FATAL_FAILURE(MakeProvider(R"({"useMttLevel3Data": true})", true));
  EXPECT_EQ("t", Positions()) << "before the first rebuild only the trailing row";
  ASSERT_NO_FATAL_FAILURE(Publish());
  EXPECT_EQ("t", Positions()) << "an empty table";
  AddFive();
  AddPinned();
  ASSERT_NO_FATAL_FAILURE(Publish());
  struct SStep {
    const char* action;
    std::function<bool()> run;
    bool result;
    const char* positions;
    const char* odd;
    const char* held;
  };
  const auto toggle = [this](int32_t p) {
    return [this, p] {
      m_stage->Lock();
      const bool result = m_provider->ToggleExpandedAt(p);
      m_stage->Unlock();
      return result;
    };
  };
  const auto sort = [this](int32_t column, bool ascending) {
    return [this, column, ascending] {
      m_stage->Lock();
      const bool result = m_provider->SetSortOrder(column, ascending);
      m_stage->Unlock();
      return result;
    };
  };
  const SStep steps[] = {
      {"nothing expanded", [] { return true; }, true, "6 7 1 2 3 4 5 t", "1010101", ""},
      {"the third of five rows", toggle(4), true, "6 7 1 2 3 d 4 5 t", "10101-01", "3x1 "},
      {"the details row", toggle(5), false, "6 7 1 2 3 d 4 5 t", "10101-01", "3x1 "},
      {"the trailing row", toggle(8), false, "6 7 1 2 3 d 4 5 t", "10101-01", "3x1 "},
      {"a row below it, directly", toggle(6), true, "6 7 1 2 3 4 d 5 t", "101010-1", "4x1 "},
      {"a pinned row, directly", toggle(0), true, "6 d 7 1 2 3 4 5 t", "1-010101", "6x1 "},
      {"the expanded row again", toggle(0), false, "6 7 1 2 3 4 5 t", "1010101", ""},
      {"the second row", toggle(3), true, "6 7 1 2 d 3 4 5 t", "1010-101", "2x1 "},
      {"descending", sort(0, false), true, "6 7 5 4 3 2 1 t", "1010101", ""},
      {"a normal row, descending", toggle(2), true, "6 7 5 d 4 3 2 1 t", "101-0101", "5x1 "},
      {"outside the list", toggle(40), false, "6 7 5 4 3 2 1 t", "1010101", ""},
  };
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.action);
    EXPECT_EQ(step.result, step.run());
    EXPECT_EQ(step.positions, Positions());
    std::string odd;
    m_stage->Lock();
    for (int32_t p = 0; p + 1 < m_provider->GetCount(); ++p)
      odd += m_provider->GetItemViewType(p) == 1 ? "-" : m_provider->IsOddRow(p) ? "1" : "0";
    m_stage->Unlock();
    EXPECT_EQ(step.odd, odd) << "rows counted from 1 without the details row";
    EXPECT_EQ(step.held, m_monitor.Held());
  }
  EXPECT_EQ("+3 +4 -3 +6 -4 -6 +2 -2 +5 -5 ", m_monitor.m_log)
      << "a direct switch takes the new tournament before it lets the old one go";
  m_stage->Lock();
  EXPECT_TRUE(m_provider->GetRowAt(-1).GetType() == CTndVariant::TYPE_EMPTY);
  EXPECT_TRUE(m_provider->GetRowAt(7).GetType() == CTndVariant::TYPE_EMPTY) << "the trailing row";
  EXPECT_EQ(0u, m_provider->GetTournamentIdAt(99));
  EXPECT_EQ(3, m_provider->GetViewTypeCount());
  m_stage->Unlock();
}

// The index of the rows' ids answers the position a walk over the rows
// finds, whatever moves them: the details row, the order, rebuilds that add
// and remove tournaments, two tournaments on one item id, a filter that
// hides the pinned rows.
TEST_F(MttListSmallTest, TheIdIndexFollowsTheRowsThroughEveryKindOfChange) {
  ASSERT_NO_FATAL_FAILURE(MakeProvider(R"({"useMttLevel3Data": true})", true));
  const std::vector<int32_t> probes = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 99};
  const auto expect = [&](const char* change, const char* positions) {
    EXPECT_EQ(positions, Positions()) << change;
    m_stage->Lock();
    listtest::ExpectIndexMatchesRows(*m_provider, probes, change);
    m_stage->Unlock();
  };
  const auto locked = [this](const std::function<void()>& change) {
    m_stage->Lock();
    change();
    m_stage->Unlock();
  };
  expect("before the first rebuild", "t");
  AddFive();
  AddPinned();
  ASSERT_NO_FATAL_FAILURE(Publish());
  expect("published", "6 7 1 2 3 4 5 t");
  locked([this] { m_provider->ToggleExpandedAt(4); });
  expect("a details row", "6 7 1 2 3 d 4 5 t");
  locked([this] { m_provider->ToggleExpandedAt(0); });
  expect("a details row under a pinned row", "6 d 7 1 2 3 4 5 t");
  locked([this] { m_provider->SetSortOrder(0, false); });
  expect("descending", "6 7 5 4 3 2 1 t");
  locked([this] { m_provider->ToggleExpandedAt(3); });
  expect("a details row, descending", "6 7 5 4 d 3 2 1 t");
  locked([this] { m_provider->SetSortOrder(5, true); });
  expect("another column", "6 7 1 2 3 4 5 t");
  Add(R"({"trid": 8, "time": )" + std::to_string(kNow + 300) + "}");
  Remove(2);
  ASSERT_NO_FATAL_FAILURE(Publish());
  expect("one added and one removed", "6 7 1 3 4 5 8 t");
  // 2^32 + 3 shows as item id 3, as tournament 3 does.
  Add(R"({"trid": 4294967299, "time": )" + std::to_string(kNow + 9000) + "}");
  ASSERT_NO_FATAL_FAILURE(Publish());
  expect("two tournaments on one item id", "6 7 1 3 4 5 8 4294967299 t");
  // A filter hides the pinned rows at once; its rebuild, held until they
  // were looked at, brings them back among the others.
  std::promise<void> looked;
  std::shared_future<void> lookedAt = looked.get_future().share();
  m_provider->m_onBuild = [lookedAt] { lookedAt.wait(); };
  const int32_t seen = m_window.Count(GM_TNDPOKER_MTT_LIST_REFRESHED);
  ASSERT_TRUE(m_provider->SetFilter(ParseJson(R"({"tname": "t"})"), false));
  expect("a filter, before its rebuild", "1 3 4 5 8 4294967299 t");
  looked.set_value();
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, seen + 1));
  expect("a filter, rebuilt", "1 3 4 5 6 7 8 4294967299 t");
}

TEST_F(MttListSmallTest, ARebuildKeepsTheExpandedTournamentWhereItMovesAndReleasesItWhenItGoes) {
  ASSERT_NO_FATAL_FAILURE(MakeProvider(R"({"useMttLevel3Data": true})"));
  EXPECT_EQ("", Positions()) << "no rows and no trailing template";
  AddFive();
  ASSERT_NO_FATAL_FAILURE(Publish());
  m_stage->Lock();
  ASSERT_TRUE(m_provider->ToggleExpandedAt(3));
  m_stage->Unlock();
  EXPECT_EQ("1 2 3 4 d 5", Positions());
  // Tournament 4 now starts first.
  Add(R"({"trid": 4, "time": )" + std::to_string(kNow + 60) + "}");
  ASSERT_NO_FATAL_FAILURE(Publish());
  EXPECT_EQ("4 d 1 2 3 5", Positions());
  EXPECT_EQ(4u, m_provider->GetExpandedTournamentId());
  EXPECT_EQ(4u, IdOf(m_provider->GetExpandedItem()));
  EXPECT_EQ("4x1 ", m_monitor.Held()) << "moving is no new subscription";
  Remove(4);
  ASSERT_NO_FATAL_FAILURE(Publish());
  EXPECT_EQ("1 2 3 5", Positions());
  EXPECT_EQ(0u, m_provider->GetExpandedTournamentId());
  EXPECT_EQ("", m_monitor.Held());
  EXPECT_EQ("+4 -4 ", m_monitor.m_log);

  // A filter collapses; its rebuild publishes only what passes.
  m_stage->Lock();
  ASSERT_TRUE(m_provider->ToggleExpandedAt(0));
  m_stage->Unlock();
  const int32_t seen = m_window.Count(GM_TNDPOKER_MTT_LIST_REFRESHED);
  ASSERT_TRUE(m_provider->SetFilter(ParseJson(R"({"tname": "t3"})"), true));
  EXPECT_EQ("", m_monitor.Held());
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, seen + 1));
  EXPECT_EQ("3", Positions());
  EXPECT_TRUE(m_provider->IsFilterActive());
  EXPECT_FALSE(m_provider->SetFilter(CTndVariant(), false)) << "cleared without a rebuild";
  EXPECT_FALSE(m_provider->IsFilterActive());
  EXPECT_EQ("3", Positions()) << "the rows stay until the next rebuild";
  EXPECT_FALSE(m_provider->SetFilter(CTndVariant(), true)) << "nothing was set any more";
  ASSERT_TRUE(m_provider->SetFilter(ParseJson(R"({"seats": 6})"), true));
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, seen + 2));
  ASSERT_TRUE(m_provider->SetFilter(CTndVariant(), true));
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, seen + 3));
  EXPECT_EQ("1 2 3 5", Positions());
}

TEST_F(MttListSmallTest, StartColumnPutsEnterableStartedTournamentsFirstAndTheSentinelsLast) {
  const std::string now = std::to_string(kNow);
  const auto at = [](int64_t offset) { return std::to_string(kNow + offset); };
  Add(R"({"trid": 1, "time": )" + at(300) + R"(, "buyIn": 100})");
  Add(R"({"trid": 2, "time": )" + at(-600) + R"(, "running": true, "registrationCloses": )" + at(900) + "}");
  Add(R"({"trid": 3, "time": )" + at(-900) + R"(, "running": true, "registrationCloses": )" + at(300) + "}");
  Add(R"({"trid": 4, "time": )" + at(300) + R"(, "buyIn": 500})");
  Add(R"({"trid": 5, "time": )" + at(-60) + R"(, "tournamentStatus": "ENDED"})");
  Add(R"({"trid": 6, "time": )" + at(-600) + R"(, "running": true, "registrationCloses": )" + at(-1) + "}");
  Add(R"({"trid": 7, "time": )" + at(-600) + R"(, "running": true, "registrationCloses": )" + at(600) +
      R"(, "entryAllowed": false})");
  Add(R"({"trid": 8, "time": )" + at(-100) + R"(, "tournamentTags": ["private"]})");
  Add(R"({"trid": 9, "time": )" + at(100) + R"(, "tournamentTags": ["private"]})");
  ASSERT_NO_FATAL_FAILURE(MakeProvider());
  ASSERT_NO_FATAL_FAILURE(Publish());
  EXPECT_EQ("3 2 4 1 8 9 6 7 5", Positions())
      << "late registration by its end, upcoming (higher buy-in first), private, closed in progress, ended";
  // With no upcoming tournament the started prefix must not reach into the sentinels.
  Remove(1);
  Remove(4);
  ASSERT_NO_FATAL_FAILURE(Publish());
  EXPECT_EQ("3 2 8 9 6 7 5", Positions());
  m_stage->Lock();
  EXPECT_EQ(CLobbyMttListSort::kEndedKey, m_provider->GetSortTimeKey(m_provider->GetRowAt(6)));
  EXPECT_TRUE(m_provider->SetSortOrder(2, true));
  EXPECT_FALSE(m_provider->SetSortOrder(2, true));
  m_stage->Unlock();
}

TEST_F(MttListSmallTest, TicketsOwnedReadsATagThatIsNoTextAsAnEmptyTextAsTheTicketsTableDoes) {
  // The rows' listings keep only the text tags; a ticket whose tag is no
  // text still fits a tournament with such a tag, as it does in the table.
  const std::string time = std::to_string(kNow + 600);
  Add(R"({"trid": 1, "time": )" + time + R"(, "buyIn": 2200, "tournamentTags": [7, "bounty"]})");
  Add(R"({"trid": 2, "time": )" + time + R"(, "buyIn": 2200, "tournamentTags": ["bounty"]})");
  Add(R"({"trid": 3, "time": )" + time + R"(, "buyIn": 500, "tournamentTags": [7]})");
  Add(R"({"trid": 4, "time": )" + time + R"(, "buyIn": 500, "tournamentTags": ["turbo"]})");
  const std::string expires = std::to_string(kNow + 86400);
  m_store.m_tickets.ApplyTickets(ParseJson(R"({"tourtickets": [[1, "T", )" + expires +
                                           R"(, 2200, {"trnids": [], "tags": ["bounty"]}, "active", 1], [2, "S", )" +
                                           expires + R"(, 500, {"trnids": [], "tags": [7]}, "active", 1]]})"),
                                 false);
  ASSERT_NO_FATAL_FAILURE(MakeProvider());
  ASSERT_NO_FATAL_FAILURE(Publish());
  const int32_t seen = m_window.Count(GM_TNDPOKER_MTT_LIST_REFRESHED);
  ASSERT_TRUE(m_provider->SetFilter(ParseJson(R"({"tags": ["ticketsowned"]})"), true));
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, seen + 1));
  EXPECT_EQ("1 2 3", Positions());
}

TEST_F(MttListSmallTest, RefreshTournamentReReadsOnlyAKnownRow) {
  AddFive();
  ASSERT_NO_FATAL_FAILURE(MakeProvider());
  ASSERT_NO_FATAL_FAILURE(Publish());
  Add(R"({"trid": 2, "tname": "Renamed"})");
  m_stage->Lock();
  m_provider->RefreshTournament(99);
  m_provider->RefreshTournament(0);
  EXPECT_EQ("T2", TndRecord::Text(Member(m_provider->GetRowAt(1), "tname")));
  m_provider->RefreshTournament(2);
  EXPECT_EQ("Renamed", TndRecord::Text(Member(m_provider->GetRowAt(1), "tname")));
  m_stage->Unlock();
  EXPECT_EQ("1 2 3 4 5", Positions());
}

TEST_F(MttListSmallTest, FavouritesModeKeepsOnlyTheOwnersTemplatesAndNeverAsksForPinnedRows) {
  Add(R"({"trid": 1, "time": )" + std::to_string(kNow + 60) + R"(, "templateId": 11})");
  Add(R"({"trid": 2, "time": )" + std::to_string(kNow + 120) + R"(, "templateId": 12})");
  Add(R"({"trid": 3, "time": )" + std::to_string(kNow + 180) + "}");
  AddPinned();
  Add(R"({"trid": 8, "time": )" + std::to_string(kNow + 30) + R"(, "templateId": 12, "registrationOpens": )" +
      std::to_string(kNow - 60) + R"(, "tournamentTags": ["pinned"]})");
  ASSERT_NO_FATAL_FAILURE(MakeProvider(R"({"staticFilter": {"__favorites": true}})"));
  m_provider->SetFavorites(ParseJson(R"({"12": true, "99": true})"));
  ASSERT_NO_FATAL_FAILURE(Publish());
  EXPECT_EQ("8 2", Positions());
}

// The worker on its own thread: folding, stopping inside a sort, restarting, a page without a stage.
class MttListWorkerTest : public MttListSmallTest {};

TEST_F(MttListWorkerTest, ABurstOfStartsWhileARebuildRunsGivesOneMoreRebuildAndNeverTwoAtOnce) {
  AddFive();
  ASSERT_NO_FATAL_FAILURE(MakeProvider());
  platform::CSignalSet gate;
  m_provider->m_onBuild = [&] {
    if (m_provider->m_builds.load() != 1) return;
    gate.Set(2);
    gate.WaitAny(1, std::chrono::seconds(60));
  };
  m_provider->StartWorker();
  ASSERT_NE(0u, gate.WaitAny(2, std::chrono::seconds(60))) << "the first rebuild is under way";
  std::vector<std::thread> callers;
  for (int i = 0; i < 4; ++i)
    callers.emplace_back([this] {
      for (int j = 0; j < 25; ++j) m_provider->StartWorker();
    });
  for (std::thread& caller : callers) caller.join();
  gate.Set(1);
  ASSERT_TRUE(m_window.WaitFor(GM_TNDPOKER_MTT_LIST_REFRESHED, 2));
  m_provider->StopWorker();
  EXPECT_EQ(2, m_provider->m_builds.load()) << "a hundred requests folded into one";
  EXPECT_EQ(2, m_window.Count(GM_TNDPOKER_MTT_LIST_REFRESHED));
  EXPECT_EQ(0, m_provider->m_overlaps.load());
  for (const auto& post : m_window.Posts()) EXPECT_TRUE(Member(post.second, "refreshed").ToBool());
  EXPECT_EQ("1 2 3 4 5", Positions());
}

TEST_F(MttListWorkerTest, AStopDuringASortDiscardsItSilentlyAndARestartRebuilds) {
  LoadTournaments(m_store.m_tournaments, 10000, kNow);
  ASSERT_NO_FATAL_FAILURE(MakeProvider());
  ASSERT_NO_FATAL_FAILURE(Publish());
  const std::string before = Positions();
  Remove(100000);
  m_provider->HoldNextSort();
  m_provider->StartWorker();
  ASSERT_TRUE(m_provider->WaitUntilSortHeld());
  m_provider->StopWorker();
  EXPECT_EQ(0, m_provider->m_checksAfterStop.load()) << "the sort ends at its first look after the stop";
  EXPECT_EQ(1, m_window.Count(GM_TNDPOKER_MTT_LIST_REFRESHED)) << "no refresh for a discarded rebuild";
  EXPECT_EQ(before, Positions()) << "the published rows are untouched";

  ASSERT_NO_FATAL_FAILURE(Publish());
  EXPECT_EQ(9999, m_provider->GetCount());

  // Paused and resumed by the owner.
  m_provider->SetActive(false);
  Remove(100001);
  ASSERT_NO_FATAL_FAILURE(Publish());
  EXPECT_EQ(9998, m_provider->GetCount());
}

TEST_F(MttListWorkerTest, APageWithoutAStageGetsNoRowsButTheWorkerWaitsForTheNextRequest) {
  AddFive();
  ASSERT_NO_FATAL_FAILURE(MakeProvider());
  m_owner.SetStage(nullptr);
  m_provider->StartWorker();
  // The whole rebuild, to its look for a stage: a stage given before then
  // would be that rebuild's.
  ASSERT_TRUE(m_provider->WaitUntilRebuilt());
  EXPECT_EQ(0, m_provider->GetCount());
  EXPECT_EQ(0, m_window.Count(GM_TNDPOKER_MTT_LIST_REFRESHED));
  m_owner.SetStage(m_stage);
  ASSERT_NO_FATAL_FAILURE(Publish());
  EXPECT_EQ("1 2 3 4 5", Positions());
  EXPECT_EQ(2, m_provider->m_builds.load());
}

// A system that cannot start one more thread.
class CNoThreadProvider : public CProbedProvider {
 public:
  using CProbedProvider::CProbedProvider;

 protected:
  std::thread StartThread(std::function<void()>) override {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  }
};

TEST_F(MttListWorkerTest, AWorkerThatCannotStartIsReportedAndAFilterStartsNoRebuild) {
  AddFive();
  STalmirSelectorServices services;
  services.store = &m_store;
  CNoThreadProvider provider(&m_owner, services);
  const char* row = R"({"type": "framelayout"})";
  ASSERT_TRUE(provider.Init(
      ParseJson(std::string(R"({"xDataProviderConfig": {}, "xDataProviderItemLandscape": )") + row +
                R"(, "xDataProviderExpandedItemLandscape": )" + row + R"(, "xDataProviderItemPortrait": )" + row +
                R"(, "xDataProviderExpandedItemPortrait": )" + row + "}"),
      "x"));
  EXPECT_THROW(provider.StartWorker(), std::system_error);
  EXPECT_FALSE(provider.SetFilter(ParseJson(R"({"seats": 9})"), true)) << "no rebuild started";
  EXPECT_TRUE(provider.IsFilterActive()) << "kept for the next start";
  EXPECT_EQ(0, provider.GetCount());
}

TEST_F(MttListWorkerTest, WithoutTheTournamentsTableNothingIsEverBuilt) {
  STalmirSelectorServices services;
  CProbedProvider provider(&m_owner, services);
  ASSERT_TRUE(
      provider.Init(ParseJson(R"({"xDataProviderConfig": {}, "xDataProviderItemLandscape": {"type": "framelayout"},
      "xDataProviderExpandedItemLandscape": {"type": "framelayout"}, "xDataProviderItemPortrait": {"type": "framelayout"},
      "xDataProviderExpandedItemPortrait": {"type": "framelayout"}})"),
                    "x"));
  provider.StartWorker();
  provider.StopWorker();
  provider.StartWorker();
  provider.StopWorker();
  EXPECT_EQ(0, provider.m_builds.load());
  EXPECT_EQ(0, provider.GetCount());
}

}  // namespace
}  // namespace mtttest
