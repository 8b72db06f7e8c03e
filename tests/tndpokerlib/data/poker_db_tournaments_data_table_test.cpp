#include "tndpokerlib/data/poker_db_tournaments_data_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tests/tndpokerlib/data/variant_difference.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/net/poker_token_data.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ToJson;
using testing::VariantDifference;

// A store that holds only a login session with the given country.
class CSessionOnlyStore : public ITndPokerAppDB {
 public:
  explicit CSessionOnlyStore(const std::string& country) {
    if (!country.empty()) m_session.Parse(ParseJson(R"({"country": ")" + country + R"("})"));
  }
  bool QueryTable(const char* guid, void** out) override {
    if (std::string(guid) != kPokerTokenDataTableGuid) return false;
    *out = static_cast<ITndPokerTokenData*>(&m_session);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return ""; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

 private:
  CTndPokerTokenData m_session;
};

class TournamentsTableTest : public ::testing::Test {
 protected:
  void Update(const std::string& payload, const char* subKind = "") {
    m_table.ApplyTournamentsUpdate(ParseJson(payload), subKind);
  }

  // A listable tournament with the given id and extra members.
  void AddTournament(uint64_t id, const std::string& members = "") {
    Update(R"({"trid": )" + std::to_string(id) + R"(, "tname": "Sunday Major", "tournamentType": "MTT")" +
           (members.empty() ? "" : ", " + members) + "}");
  }

  std::string Record(uint64_t id) {
    CTndVariant record("none");
    m_table.GetTournament(id, record);
    return ToJson(record);
  }

  std::vector<uint64_t> Listed(const std::string& filter) {
    std::vector<CTndVariant> records;
    m_table.GetTournaments(filter.empty() ? CTndVariant() : ParseJson(filter), &records);
    std::vector<uint64_t> ids;
    for (const CTndVariant& record : records) ids.push_back(TndRecord::Member(record, "trid").ToUInt64());
    return ids;
  }

  CRecordingPoster m_poster;
  CSessionOnlyStore m_store{"ES"};
  int64_t m_now = 1000;
  CTndPokerDBTournamentsDataTable m_table{&m_poster, &m_store, "brandA", [this] { return m_now; }};
};

TEST_F(TournamentsTableTest, OnlyNamedLiveMultiTableTournamentsOfThePlayersCountryAndBrandAreListed) {
  AddTournament(1);
  Update(R"({"trid": 2, "tname": "Case", "tournamentType": "mtt"})");
  Update(R"({"trid": 3, "tname": "Blank", "tournamentType": "MTT "})");
  Update(R"({"trid": 4, "tname": "", "tournamentType": "MTT"})");
  AddTournament(5, R"("tournamentStatus": "CANCELLED")");
  AddTournament(6, R"("eligibleCountries": ["es", "FR"])");
  AddTournament(7, R"("eligibleCountries": ["FR", "ES"])");
  AddTournament(8, R"("eligibleCountries": [])");
  AddTournament(9, R"("eligibleBrands": ["brandB"])");
  AddTournament(10, R"("eligibleBrands": ["brandA"])");
  AddTournament(11);
  Update(R"({"trid": 11, "other": 1})", "removed");
  EXPECT_EQ((std::vector<uint64_t>{1, 7, 8, 10}), Listed(""));
  EXPECT_EQ(4u, m_table.CountTournaments(ParseJson("{}")));

  CSessionOnlyStore noCountry("");
  CTndPokerDBTournamentsDataTable anyCountry(&m_poster, &noCountry, "");
  anyCountry.ApplyTournamentsUpdate(
      ParseJson(R"({"trid": 6, "tname": "x", "tournamentType": "MTT", "eligibleCountries": ["FR"],
                    "eligibleBrands": ["brandB"]})"),
      "");
  EXPECT_EQ(1u, anyCountry.CountTournaments(CTndVariant())) << "no country and no brand list everything";
}

TEST_F(TournamentsTableTest, QueryFiltersEachNarrowTheList) {
  AddTournament(1, R"("tname": "Sunday MAJOR", "buyIn": "500", "time": 100, "tournamentTags": ["bounty", "turbo"])");
  AddTournament(2, R"("tname": "Daily", "buyIn": 500, "time": 200, "tournamentTags": ["turbo"])");
  AddTournament(3, R"("tname": "Majority", "time": 300)");
  m_table.ApplyAddPlayerReply(ParseJson(R"({"trid": 2, "instance": "i2"})"), "ok");
  m_table.ApplyLeaveReply(ParseJson(R"({"instance": "i2"})"), "ok");
  struct SCase {
    const char* filter;
    std::vector<uint64_t> listed;
  } cases[] = {
      {R"({"tname": "ma"})", {1, 2, 3}},
      {R"({"tname": "maJ"})", {1, 3}},
      {R"({"tname": "ajor"})", {1, 3}},
      {R"({"buyIn": 500})", {1, 2}},
      {R"({"buyIn": 0})", {}},
      {R"({"__registered": true})", {2}},
      {R"({"__registered": false})", {1, 3}},
      {R"({"__eliminated": true})", {2}},
      {R"({"__eliminated": false})", {1, 3}},
      {R"({"minStartTime": 200})", {2, 3}},
      {R"({"maxStartTime": 200})", {1, 2}},
      {R"({"minStartTime": 150, "maxStartTime": 250})", {2}},
      {R"({"tags": ["turbo"]})", {1, 2}},
      {R"({"tags": ["turbo", "bounty"]})", {1}},
      {R"({"tags": []})", {1, 2, 3}},
      {R"({"listTrIds": [3, "1"]})", {1, 3}},
      {R"({"listTrIds": []})", {1, 2, 3}},
  };
  for (const SCase& c : cases) EXPECT_EQ(c.listed, Listed(c.filter)) << c.filter;
}

TEST_F(TournamentsTableTest, PinnedTournamentsWithOpenRegistrationGoToTheirOwnList) {
  AddTournament(1,
                R"("tournamentTags": ["pinned"], "time": 2000, "registrationOpens": 1000, "registrationCloses": 2500)");
  AddTournament(2,
                R"("tournamentTags": ["pinned"], "time": 2000, "registrationOpens": 1500, "registrationCloses": 2500)");
  AddTournament(3,
                R"("tournamentTags": ["pinned"], "time": 2000, "registrationOpens": 0, "tournamentStatus": "ENDED")");
  AddTournament(4, R"("tournamentTags": ["pinned"], "registrationOpens": 0)");
  AddTournament(5, R"("time": 2000, "registrationOpens": 0)");
  auto lists = [this](const char* filter) {
    std::vector<TndTournamentRecordPtr> list;
    std::vector<TndTournamentRecordPtr> pinned;
    m_table.GetTournamentLists(ParseJson(filter), list, pinned);
    std::string text;
    for (const TndTournamentRecordPtr& record : list)
      text += std::to_string(TndRecord::Member(*record, "trid").ToUInt64());
    text += "|";
    for (const TndTournamentRecordPtr& record : pinned) {
      text += std::to_string(TndRecord::Member(*record, "trid").ToUInt64());
    }
    return text;
  };
  struct SCase {
    int64_t now;
    const char* filter;
    const char* expected;
  } cases[] = {
      {1000, R"({"__tagPinned": false})", "2345|1"},
      {1499, R"({"__tagPinned": 0})", "2345|1"},
      {1500, R"({"__tagPinned": 0})", "345|12"},
      {2000, R"({"__tagPinned": 0})", "345|12"},
      {2499, R"({"__tagPinned": 0})", "345|12"},
      {2500, R"({"__tagPinned": 0})", "12345|"},
      {1500, "{}", "12345|"},
      {1500, R"({"__registered": false})", "|"},
  };
  for (const SCase& c : cases) {
    m_now = c.now;
    EXPECT_EQ(c.expected, lists(c.filter)) << c.now << " " << c.filter;
  }
}

TEST_F(TournamentsTableTest, PlayerUpdatesMergeByAliasInAliasOrder) {
  AddTournament(1, R"("players": [[0, 10, "zed"], [0, 20, "amy"], [0, 30, "kim"]])");
  Update(R"({"trid": 1, "players": [[0, -2, "kim"], [0, -1, "amy"], [0, 5, "bob"]]})", "players");
  EXPECT_EQ(ToJson(ParseJson(R"([[0, -1, "amy"], [0, 5, "bob"], [0, 10, "zed"]])")),
            ToJson(TndRecord::Member(ParseJson(Record(1)), "players")));

  Update(R"({"trid": 1, "replaceplayers": true, "players": [[0, 1, "zed"], [0, 1, "abe"]]})", "players");
  EXPECT_EQ(ToJson(ParseJson(R"([[0, 1, "zed"], [0, 1, "abe"]])")),
            ToJson(TndRecord::Member(ParseJson(Record(1)), "players")));

  AddTournament(2, R"("players": [[0, 1, "old", 9], [0, 1, "x", 9, 9, "old"], [0, 1, "x", 9, 9, "old"], [0, "old"]])");
  Update(R"({"trid": 2, "oldalias": "old", "newalias": "new"})", "updatealias");
  EXPECT_EQ(ToJson(ParseJson(R"([[0, 1, "new", 9], [0, 1, "x", 9, 9, "old"], [0, 1, "x", 9, 9, "old"], [0, "old"]])")),
            ToJson(TndRecord::Member(ParseJson(Record(2)), "players")));
  Update(R"({"trid": 2, "oldalias": "old", "newalias": "new"})", "updatealias");
  EXPECT_EQ(ToJson(ParseJson(R"([[0, 1, "new", 9], [0, 1, "x", 9, 9, "new"], [0, 1, "x", 9, 9, "old"], [0, "old"]])")),
            ToJson(TndRecord::Member(ParseJson(Record(2)), "players")))
      << "only the first matching entry of each update changes";
}

TEST_F(TournamentsTableTest, UpdatesMergeNestedMapsAndKeepTagMarkersOfTheLastTags) {
  AddTournament(1, R"("prize": {"pool": 100, "currency": "EUR"}, "tournamentTags": ["pinned", "bounty"])");
  Update(R"({"trid": 1, "prize": {"pool": 150}, "rules": {"level": 3, "blinds": "fast"}})", "rules");
  const CTndVariant record = ParseJson(Record(1));
  EXPECT_EQ(3, TndRecord::Member(record, "level").ToInt32()) << "the rules are stored at the top level";
  EXPECT_EQ(100, TndRecord::Member(TndRecord::Member(record, "prize"), "pool").ToInt32())
      << "a rules update stores the rules only";
  Update(R"({"trid": 1, "prize": {"pool": 150}})");
  EXPECT_EQ(ToJson(ParseJson(R"({"pool": 150, "currency": "EUR"})")),
            ToJson(TndRecord::Member(ParseJson(Record(1)), "prize")));
  EXPECT_TRUE(ParseJson(Record(1)).HasKey("__tagPinned"));
  Update(R"({"trid": 1, "tournamentTags": ["bounty"]})");
  EXPECT_FALSE(ParseJson(Record(1)).HasKey("__tagPinned"));
  EXPECT_TRUE(ParseJson(Record(1)).HasKey("__tagBounty"));
  Update(R"({"trid": 1, "tournamentTags": []})");
  EXPECT_FALSE(ParseJson(Record(1)).HasKey("__tagBounty"));

  const std::string before = Record(1);
  for (const char* subKind : {"", "removed", "players", "rules"}) Update(R"({"trid": 1})", subKind);
  Update(R"({"trid": 0, "tname": "zero"})");
  Update(R"({"trid": 1, "rules": null})", "rules");
  EXPECT_EQ(before, Record(1)) << "a payLoad holding only the id changes nothing";
  EXPECT_EQ("none", Record(0));
}

TEST_F(TournamentsTableTest, RemovalLeavesATombstoneAndDropsListenersAndWatches) {
  AddTournament(7);
  std::atomic<int> events{0};
  uint64_t eventId = 0;
  auto listener = libvint::CEventListener::Create(kTournamentDataUpdatedEvent, [&](libvint::IEvent* event) {
    eventId = *static_cast<uint64_t*>(event->GetData());
    ++events;
  });
  m_table.AddTournamentListener(7, listener);
  m_table.WatchTournament(7);
  Update(R"({"trid": 7, "status": 1})");
  EXPECT_EQ(1, events);
  EXPECT_EQ(7u, eventId);
  ASSERT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED).size());
  EXPECT_EQ(7, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED)[0].data.ToInt32());

  Update(R"({"trid": 7, "status": 2})", "removed");
  EXPECT_EQ(ToJson(ParseJson(R"({"trid": 7, "removed": true})")), Record(7));
  EXPECT_EQ(2, events);
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED).size());
  AddTournament(7);
  EXPECT_EQ(2, events) << "the listener went with the tournament";
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED).size())
      << "the watch went with it";

  Update(R"({"trid": 8, "status": 2})", "removed");
  EXPECT_EQ(ToJson(ParseJson(R"({"trid": 8, "removed": true})")), Record(8));
}

TEST_F(TournamentsTableTest, WatchCountsNestAndClearForgetsListeners) {
  AddTournament(3);
  m_table.WatchTournament(3);
  m_table.WatchTournament(3);
  m_table.UnwatchTournament(3);
  Update(R"({"trid": 3, "a": 1})");
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED).size());
  m_table.UnwatchTournament(3);
  m_table.UnwatchTournament(3);
  Update(R"({"trid": 3, "a": 2})");
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED).size());

  int events = 0;
  auto listener = libvint::CEventListener::Create(kTournamentDataUpdatedEvent, [&](libvint::IEvent*) { ++events; });
  m_table.AddTournamentListener(3, listener);
  m_table.WatchTournament(3);
  m_table.Clear();
  EXPECT_EQ("none", Record(3));
  AddTournament(3);
  EXPECT_EQ(0, events);
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED).size());
}

TEST_F(TournamentsTableTest, CancellationPostsByRegistrationOnceAndOnlyForMultiTableTournaments) {
  AddTournament(1);
  AddTournament(2);
  Update(R"({"trid": 3, "tname": "sng", "tournamentType": "SNG"})");
  m_table.ApplyAddPlayerReply(ParseJson(R"({"trid": 1, "instance": "reg-1"})"), "ok");
  for (uint64_t id : {1, 2, 3, 1, 2})
    Update(R"({"trid": )" + std::to_string(id) + R"(, "tournamentStatus": "CANCELLED"})");
  ASSERT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_CANCELED).size());
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_CANCELED)[0].data.ToUInt64());
  ASSERT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_STATE_CHANGED).size());
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_STATE_CHANGED)[0].data.ToUInt64());
  EXPECT_FALSE(ParseJson(Record(1)).HasKey("__registered"));
}

TEST_F(TournamentsTableTest, RegistrationRepliesKeepThePlayersOwnMembers) {
  AddTournament(4, R"("mysteryProgressive": false, "tournamentTags": ["x", "jppko"])");
  m_table.ApplyAddPlayerReply(ParseJson(R"({"trid": 4, "instance": "reg-4"})"), "ok");
  m_table.ApplyAddPlayerReply(ParseJson(R"({"trid": 9, "instance": "reg-9"})"), "ok");
  m_table.ApplyAddPlayerReply(ParseJson(R"({"trid": 9, "reason": "full"})"), "error");
  m_table.ApplyAddPlayerReply(ParseJson(R"({"trid": 9})"), "pending");
  EXPECT_EQ(2u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_REGISTERED).size());
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_REGISTRATION_FAILED).size());
  ASSERT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_TOURNAMENTS_DATA_UPDATED).size())
      << "only the tournament with a record";
  EXPECT_EQ(ToJson(ParseJson(R"({"id": 4, "tname": "Sunday Major"})")),
            ToJson(m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_TOURNAMENTS_DATA_UPDATED)[0].data));
  EXPECT_EQ("none", Record(9));
  EXPECT_FALSE(ParseJson(Record(4)).HasKey("__heroPlayerEyeMode")) << "the default eye mode is off";
  EXPECT_TRUE(m_table.IsMysteryProgressive(4));

  m_table.ApplyTournamentNotify(ParseJson(R"({"type": "rebuystaken", "instance": "reg-4", "rebuystaken": 2})"));
  m_table.ApplyTournamentNotify(
      ParseJson(R"({"type": "break", "instance": "reg-4", "breaktype": "pause", "continues": 5})"));
  m_table.ApplyTournamentNotify(
      ParseJson(R"({"type": "break", "instance": "reg-4", "breaktype": "break", "continues": 50})"));
  CTndVariant record = ParseJson(Record(4));
  EXPECT_EQ(2, TndRecord::Member(record, "__heroPlayerRebuysTaken").ToInt32());
  EXPECT_FALSE(record.HasKey("__heroPlayerAddonsTaken"));
  EXPECT_EQ("ON_BREAK", TndRecord::Member(record, "tournamentStatus").ToString());
  EXPECT_EQ(50u, TndRecord::Member(record, "breakEnds").ToUInt64());
  ASSERT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED).size());

  m_table.ApplyLeaveReply(ParseJson(R"({"instance": "reg-4"})"), "ok");
  ASSERT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ELIMINATED).size());
  EXPECT_EQ(4u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ELIMINATED)[0].data.ToUInt64());
  m_table.ApplyRemovePlayerReply(ParseJson(R"({"trid": 4})"), "ok");
  EXPECT_FALSE(ParseJson(Record(4)).HasKey("__registered"));
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_UNREGISTERED).size());
  m_table.ApplyTournamentNotify(ParseJson(R"({"type": "rebuystaken", "instance": "reg-4", "addonstaken": 1})"));
  EXPECT_EQ(1u, m_poster.PostedWithId(VRM_TNDPOKERLIB_TOURNAMENT_HERO_ADDONS_UPDATED).size())
      << "the registration went with the removal";
}

TEST_F(TournamentsTableTest, RegistrationListSetsRegisteredEliminatedAndCounts) {
  AddTournament(5);
  m_table.SetDefaultHeroEyeMode(true);
  m_table.ApplyRegistrations(ParseJson(R"([[5, "a", -1], [6, "b", 3, 0, 2, 1], [7, "c", "x"], 8, [9, "d"]])"));
  CTndVariant five = ParseJson(Record(5));
  EXPECT_EQ("a", TndRecord::Member(five, "__registered").ToString());
  EXPECT_FALSE(five.HasKey("__eliminated"));
  CTndVariant six = ParseJson(Record(6));
  EXPECT_TRUE(TndRecord::Member(six, "__eliminated").ToBool());
  EXPECT_EQ(2, TndRecord::Member(six, "__heroPlayerAddonsTaken").ToInt32());
  EXPECT_EQ(1, TndRecord::Member(six, "__heroPlayerRebuysTaken").ToInt32());
  EXPECT_TRUE(ParseJson(Record(7)).HasKey("__eliminated")) << "a value that is no number counts as 0";
  EXPECT_EQ("", TndRecord::Member(ParseJson(Record(8)), "__registered").ToString());
  EXPECT_FALSE(ParseJson(Record(9)).HasKey("__eliminated"));
  EXPECT_TRUE(m_poster.Posted().empty());
}

// A listener that queries the table from its event runs on the updating
// thread, while other threads add listeners and walk copies of the records.
TEST_F(TournamentsTableTest, ListenersQueryTheTableWhileOtherThreadsReadWithoutDeadlockOrRaces) {
  for (uint64_t id = 1; id <= 20; ++id)
    AddTournament(id, R"("prize": {"pool": 1, "levels": {"a": 1}}, "players": [[0, 1, "p"]])");
  std::atomic<int> seen{0};
  std::vector<std::shared_ptr<libvint::CEventListener>> listeners;
  for (uint64_t id = 1; id <= 20; ++id) {
    listeners.push_back(libvint::CEventListener::Create(kTournamentDataUpdatedEvent, [&, id](libvint::IEvent*) {
      CTndVariant record;
      if (m_table.GetTournament(id, record)) ++seen;
      m_table.CountTournaments(CTndVariant());
    }));
    m_table.AddTournamentListener(id, listeners.back());
  }
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done) {
      CTndVariant record;
      if (!m_table.GetTournament(3, record)) continue;
      // Walk the nested containers of the copy while the worker merges.
      const CTndVariant& prize = TndRecord::Member(record, "prize");
      for (const auto& [key, value] : prize.GetMap()) (void)value->ToString();
      for (const TndVariantPtr& entry : TndRecord::Elements(TndRecord::Member(record, "players"))) (void)entry->Count();
      std::vector<TndTournamentRecordPtr> list;
      std::vector<TndTournamentRecordPtr> pinned;
      m_table.GetTournamentLists(CTndVariant(), list, pinned);
      // The shared records are read while the worker merges: never changed.
      for (const TndTournamentRecordPtr& listed : list) (void)TndRecord::Member(*listed, "tname").ToString();
    }
  });
  std::thread subscriber([&] {
    for (int i = 0; i < 200; ++i)
      m_table.AddTournamentListener(
          3, libvint::CEventListener::Create(kTournamentDataUpdatedEvent, [](libvint::IEvent*) {}));
  });
  for (int round = 0; round < 200; ++round)
    for (uint64_t id = 1; id <= 20; ++id) {
      const std::string n = std::to_string(round);
      Update(R"({"trid": )" + std::to_string(id) + R"(, "prize": {"pool": )" + n + R"(, "levels": {"b": )" + n + "}}}");
      Update(R"({"trid": )" + std::to_string(id) + R"(, "players": [[0, )" + n + R"(, "p"], [0, 1, "q)" + n + R"("]]})",
             "players");
    }
  done = true;
  reader.join();
  subscriber.join();
  EXPECT_EQ(200 * 20 * 2, seen);
  EXPECT_EQ(ToJson(ParseJson(R"({"pool": 199, "levels": {"a": 1, "b": 199}})")),
            ToJson(TndRecord::Member(ParseJson(Record(3)), "prize")));
}

// Every member of a listing, as text, to compare two listings whole.
std::string ListingText(const STndTournamentListing& l) {
  std::string text = std::to_string(l.time) + " " + std::to_string(l.registrationCloses) + " " +
                     std::to_string(l.buyIn) + " " + std::to_string(l.trid) + " " +
                     std::to_string(l.prizePoolWithBounties) + " " + std::to_string(l.players) + " " +
                     std::to_string(l.durationSeconds) + " " + std::to_string(l.seats) + " " +
                     std::to_string(l.registrationOpens) + " " + std::to_string(l.templateId) + " " +
                     std::to_string(l.rowId) + " " + l.foldedName + " " + l.game + " " + l.targetTournament + " |";
  for (const bool flag : {l.ended,
                          l.hasTime,
                          l.hasRunning,
                          l.running,
                          l.onBreak,
                          l.entryClosed,
                          l.tagPrivate,
                          l.hasBuyIn,
                          l.hasSeats,
                          l.hasName,
                          l.hasTrid,
                          l.hasTags,
                          l.listable,
                          l.countryLimited,
                          l.brandLimited,
                          l.registered,
                          l.eliminated,
                          l.tagPinned,
                          l.hasRegistrationOpens,
                          l.hasRegistrationCloses,
                          l.hasGame,
                          l.hasTargetTournament,
                          l.hasTemplateId,
                          l.hasAddon,
                          l.nonTextTag})
    text += flag ? "1" : "0";
  for (const TTndString<char>& tag : l.tags) text += " " + tag;
  return text;
}

// The listed record of the id, null when it is not listed.
TndTournamentRecordPtr ListedRecord(CTndPokerDBTournamentsDataTable& table, uint64_t id) {
  std::vector<TndTournamentRecordPtr> list;
  std::vector<TndTournamentRecordPtr> pinned;
  table.GetTournamentLists(CTndVariant(), list, pinned);
  for (const TndTournamentRecordPtr& record : list)
    if (record->Listing().rowId == id) return record;
  return nullptr;
}

// The table keeps records packed: whatever members of whatever types come
// in must come out the same, and list by the same listing as their trees.
TEST_F(TournamentsTableTest, RecordsOfUnusualMembersComeBackWholeAndListAsTheirTrees) {
  const char* cases[] = {
      R"({"trid": 1, "tname": "Odd Types", "tournamentType": "MTT", "buyIn": "2500", "time": 1500.75,
          "seats": -1, "count": "abc", "registrationCloses": "1800", "prizePool": 1e3, "running": "yes"})",
      R"({"trid": 2, "tname": "Extra", "tournamentType": "MTT", "extra": {"a": [null, {"b": ""}], "": 1},
          "rebuyRules": {"addon": null}, "targetTournament": 77, "tournamentTags": ["Private", 3, null, {"x": 1}]})",
      R"({"trid": 3, "tournamentType": "MTT", "game": "", "players": [[1, 2, "ann", 4], [], null]})",
      R"({"trid": 4, "tname": "Big Numbers", "tournamentType": "MTT", "templateId": 18446744073709551615,
          "time": -5, "durationEstimateSeconds": 4294967296, "tournamentStatus": "ON_BREAK"})",
      R"({"trid": 5, "tname": "Été MAJOR", "tournamentType": "MTT", "eligibleCountries": ["ES"],
          "eligibleBrands": ["brandA", "brandB"], "entryAllowed": false, "tournamentTags": []})",
  };
  for (const char* text : cases) {
    const CTndVariant payload = ParseJson(text);
    const uint64_t id = TndRecord::Member(payload, "trid").ToUInt64();
    m_table.ApplyTournamentsUpdate(payload, "");
    CTndVariant expected(payload);
    expected.SetKey("trid", TndRecord::UInt64Value(id));
    CTndVariant stored;
    ASSERT_TRUE(m_table.GetTournament(id, stored)) << text;
    EXPECT_EQ("", VariantDifference(expected, stored)) << text;
    std::vector<CTndVariant> queried;
    m_table.GetTournaments(ParseJson(R"({"listTrIds": [)" + std::to_string(id) + "]}"), &queried);
    for (const CTndVariant& record : queried) EXPECT_EQ("", VariantDifference(expected, record)) << text;
    const TndTournamentRecordPtr listed = ListedRecord(m_table, id);
    if (!CTndTournamentRecord::ListingOf(expected).listable) {
      EXPECT_EQ(nullptr, listed) << text;
      continue;
    }
    ASSERT_NE(nullptr, listed) << text;
    EXPECT_EQ(ListingText(CTndTournamentRecord::ListingOf(expected)), ListingText(listed->Listing())) << text;
    EXPECT_EQ("", VariantDifference(expected, listed->Unpack())) << text;
    EXPECT_EQ("", VariantDifference(expected, listed->Members())) << text;
    for (const auto& [key, value] : expected.GetMap()) {
      CTndVariant member;
      ASSERT_TRUE(listed->FindMember(key.c_str(), member)) << key;
      EXPECT_EQ("", VariantDifference(*value, member, key)) << text;
    }
  }
  EXPECT_EQ((std::vector<uint64_t>{1, 2, 4, 5}), Listed(""));
}

// An update replaces the record it changes: rows taken before keep reading
// the old members, the table's record has the change and every other member.
TEST_F(TournamentsTableTest, AnUpdateOfOneMemberKeepsTheOthersAndLeavesEarlierRowsAsTheyWere) {
  const char* members = R"("count": 10, "time": 500, "bounty": {"value": 5, "currency": "EUR"},
                            "tournamentTags": ["turbo"], "players": [[1, 0, "ann", 4]])";
  AddTournament(1, members);
  const TndTournamentRecordPtr before = ListedRecord(m_table, 1);
  ASSERT_NE(nullptr, before);
  const std::string original = Record(1);
  struct SCase {
    const char* update;
    const char* subKind;
    const char* member;
    const char* value;
  } cases[] = {
      {R"({"trid": 1, "count": 11})", "", "count", "11"},
      {R"({"trid": 1, "bounty": {"value": 6}})", "", "bounty", R"({"currency": "EUR", "value": 6})"},
      {R"({"trid": 1, "tournamentTags": ["turbo", "pinned"]})", "", "__tagPinned", "true"},
      {R"({"trid": 1, "players": [[2, 0, "bob", 4]]})", "players", "players",
       R"([[1, 0, "ann", 4], [2, 0, "bob", 4]])"},
  };
  CTndVariant expected = ParseJson(original);
  for (const SCase& c : cases) {
    Update(c.update, c.subKind);
    const CTndVariant value = ParseJson(std::string(R"({"v": )") + c.value + "}");
    expected.SetKey(c.member, TndRecord::Member(value, "v"));
    const CTndVariant update = ParseJson(c.update);
    for (const auto& [key, element] : update.GetMap())
      if (key != "players" && key != "bounty" && element != nullptr) expected.SetKey(key.c_str(), *element);
    EXPECT_EQ(ToJson(expected), Record(1)) << c.update;
    const TndTournamentRecordPtr after = ListedRecord(m_table, 1);
    ASSERT_NE(nullptr, after);
    EXPECT_EQ(ToJson(expected), ToJson(after->Unpack())) << c.update;
    EXPECT_EQ(ListingText(CTndTournamentRecord::ListingOf(expected)), ListingText(after->Listing())) << c.update;
  }
  EXPECT_EQ(11, ListedRecord(m_table, 1)->Listing().players);
  EXPECT_EQ(original, ToJson(before->Unpack())) << "an earlier row is never changed";
  EXPECT_EQ(10, before->Listing().players);

  m_table.ApplyAddPlayerReply(ParseJson(R"({"trid": 1, "instance": "i1"})"), "ok");
  EXPECT_EQ("i1", TndRecord::Member(ListedRecord(m_table, 1)->Members(), "__registered").ToString());
  EXPECT_TRUE(ListedRecord(m_table, 1)->Listing().registered);
  m_table.ApplyLeaveReply(ParseJson(R"({"instance": "i1"})"), "ok");
  EXPECT_TRUE(ListedRecord(m_table, 1)->Listing().eliminated);
  m_table.ApplyRemovePlayerReply(ParseJson(R"({"trid": 1})"), "ok");
  EXPECT_FALSE(ListedRecord(m_table, 1)->Listing().registered);
  EXPECT_FALSE(ListedRecord(m_table, 1)->HasMember("__registered"));
  Update(R"({"trid": 1, "count": 12})", "removed");
  EXPECT_EQ(nullptr, ListedRecord(m_table, 1));
  EXPECT_EQ(original, ToJson(before->Unpack())) << "a removal leaves earlier rows too";
}

}  // namespace
}  // namespace tndpokerlib
