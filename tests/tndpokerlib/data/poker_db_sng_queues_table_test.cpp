#include "tndpokerlib/data/poker_db_sng_queues_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "foundation/record_members.h"
#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tridora_launch_promo_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ToJson;

TEST(SngQueueRecordTest, AccessorsReadRulesOrTheTopLevelAndConvertLeniently) {
  CTndPokerSNGQueueRecord flat;
  flat.Update(ParseJson(R"({"sngid": 4, "buyIn": 100, "game": "Omaha", "levelTimeUnits": "Seconds",
                            "rake": "25", "maximumExtraTimes": true, "prizes": [1, 2], "maxMultiplier": 2.5})"));
  EXPECT_EQ(100u, flat.GetBuyIn()) << "without rules the rule keys are at the top level";
  EXPECT_EQ("Omaha", flat.GetGame());
  EXPECT_FALSE(flat.IsLevelTimeInSeconds());
  EXPECT_EQ(25, flat.GetRake());
  EXPECT_EQ(1, flat.GetMaximumExtraTimes());
  EXPECT_TRUE(flat.HasExtraTimes());
  EXPECT_EQ(2u, flat.GetPrizes().size());
  EXPECT_FLOAT_EQ(2.5f, flat.GetMaxMultiplier());

  CTndPokerSNGQueueRecord nested;
  nested.Update(ParseJson(R"({"sngid": 4, "playing": 3, "queued": 1, "buyIn": 7, "extra": "kept",
                              "rules": {"buyIn": "250", "minimumPlayers": "abc", "levelTimeUnits": "seconds",
                                        "tournamentType": "JPSNG", "maximumExtraTimes": 0}})"));
  EXPECT_EQ(250u, nested.GetBuyIn());
  EXPECT_EQ(0u, nested.GetMinimumPlayers()) << "text that is no number reads as 0";
  EXPECT_TRUE(nested.IsLevelTimeInSeconds());
  EXPECT_FALSE(nested.HasExtraTimes());
  nested.Update(ParseJson(R"({"sngid": 4, "playing": 9, "rules": {"buyIn": 300}, "extra": "ignored"})"));
  EXPECT_EQ(9u, nested.GetPlaying());
  EXPECT_EQ(1u, nested.GetQueued()) << "a partial update keeps the counter it lacks";
  EXPECT_EQ(300u, nested.GetBuyIn());
  EXPECT_EQ("kept", TndRecord::Text(nested.GetValue("extra", false)));
  nested.Update(ParseJson(R"({"sngid": 5, "rules": {"buyIn": 1}})"));
  EXPECT_EQ(0u, nested.GetQueued()) << "another id replaces the whole object";
  EXPECT_EQ(5u, nested.GetSngId());
}

TEST(SngQueueRecordTest, ResolveTagTakesTheFirstCandidateFoundAndKeepsTheOthers) {
  CTndPokerSNGQueueRecord record;
  record.Update(ParseJson(R"({"sngid": 1, "rules": {"tournamentTags": ["x", "gold", "y"]}})"));
  const CTndVariant candidates = ParseJson(R"(["silver", "gold", "x"])");
  record.ResolveTag(candidates.GetVector());
  EXPECT_EQ("gold", record.GetMatchedTag());
  ASSERT_EQ(2u, record.GetRemainingTags().size());
  EXPECT_EQ("x", record.GetRemainingTags()[0]->ToString());
  EXPECT_EQ("y", record.GetRemainingTags()[1]->ToString());
  record.ResolveTag(ParseJson(R"(["none"])").GetVector());
  EXPECT_EQ("gold", record.GetMatchedTag()) << "no candidate found keeps the matched tag";
  EXPECT_EQ(3u, record.GetRemainingTags().size());
}

class SngQueuesTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_table.SetChangeMessageIds(
        VRM_TNDPOKERLIB_DB_SNG_QUEUES_UPDATED, VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED,
        VRM_TNDPOKERLIB_DB_SNG_QUEUE_RULES_UPDATED, VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_4,
        VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_5, VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_LIST_LOADED);
    m_table.ApplyConfiguration(ParseJson(R"({"tridoraSubVariantsTags": ["x10", "x5"]})"));
  }

  static std::string Queue(int id, const char* type, int buyIn, const char* game, const char* tags, int players = 2) {
    return R"({"sngid": )" + std::to_string(id) + R"(, "rules": {"tournamentType": ")" + type + R"(", "buyIn": )" +
           std::to_string(buyIn) + R"(, "game": ")" + game + R"(", "tournamentTags": )" + tags +
           R"(, "minimumPlayers": )" + std::to_string(players) + "}}";
  }

  std::vector<uint32_t> PostedIds() {
    std::vector<uint32_t> ids;
    for (const auto& post : m_poster.Posted()) ids.push_back(post.id);
    return ids;
  }

  void Fill() {
    m_table.ApplySngList(ParseJson(R"({"games": [)" + Queue(1, "SNG", 300, "HoldEm", R"(["a", "b"])") + "," +
                                   Queue(2, "JPSNG", 100, "G1", R"(["a", "x5"])") + "," +
                                   Queue(3, "SNG", 100, "Omaha", R"(["a"])", 6) + "," +
                                   Queue(4, "JPSNG", 200, "G2", "[]") + "," + Queue(5, "JPSNG", 100, "G1", R"(["b"])") +
                                   "," + Queue(6, "", 100, "HoldEm", R"(["a"])") + "]}"));
  }

  CRecordingPoster m_poster;
  CTndPokerDBSNGQueuesTable m_table{&m_poster};
};

TEST_F(SngQueuesTableTest, QueriesFollowTheirOwnTypeGameAndTagRules) {
  Fill();
  const CTndVariant a = ParseJson(R"(["a"])");
  const CTndVariant none = ParseJson("[]");
  EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5, 6}), m_table.GetQueueIds("", "", 0, none.GetVector(), false));
  EXPECT_EQ((std::vector<uint32_t>{1, 3}), m_table.GetQueueIds("SNG", "", 0, none.GetVector(), false));
  EXPECT_EQ((std::vector<uint32_t>{3, 1}), m_table.GetQueueIds("SNG", "", 0, a.GetVector(), true));
  EXPECT_EQ((std::vector<uint32_t>{3}), m_table.GetQueueIds("", "", 6, none.GetVector(), false));
  EXPECT_EQ((std::vector<uint32_t>{1, 6}), m_table.GetQueueIds("", "HoldEm", 0, a.GetVector(), false));
  EXPECT_TRUE(m_table.HasQueueWithTags({}, "SNG"));
  EXPECT_TRUE(m_table.HasQueueWithTagValues(ParseJson(R"(["b", "a"])").GetVector(), ""));
  EXPECT_FALSE(m_table.HasQueueWithTags({"b"}, "Other"));

  std::vector<uint32_t> ids{9};
  m_table.GetQueueIdsByBuyIn(ids, "SNG", 100, {});
  EXPECT_EQ((std::vector<uint32_t>{9}), ids) << "an empty tag list lists nothing here";
  m_table.GetQueueIdsByBuyInTagValues(ids, "", 100, a.GetVector());
  EXPECT_EQ((std::vector<uint32_t>{6, 9}), ids) << "the empty type is compared, and the whole list is sorted";
  std::vector<TndSngQueueRecordPtr> queues;
  m_table.GetQueuesByBuyIn(queues, "JPSNG", 0, {"a"});
  ASSERT_EQ(1u, queues.size());
  EXPECT_EQ(2u, queues[0]->GetSngId());

  std::vector<uint64_t> buyIns;
  for (const TndSngQueueRecordPtr& queue : m_table.GetQueues("", "", 0)) buyIns.push_back(queue->GetBuyIn());
  EXPECT_EQ((std::vector<uint64_t>{100, 100, 100, 100, 200, 300}), buyIns);
  EXPECT_EQ((std::vector<uint32_t>{2, 4, 5}), m_table.GetJackpotQueueIds("", none.GetVector()));
  EXPECT_EQ(2, m_table.CountJackpotQueues("G1", none.GetVector()));
  EXPECT_EQ((std::vector<TTndString<char>>{"G1", "G2"}), m_table.GetJackpotGames());
  ASSERT_NE(nullptr, m_table.FindJackpotQueue(100, "G1"));
  EXPECT_EQ(2u, m_table.FindJackpotQueue(100, "")->GetSngId());
  EXPECT_EQ(nullptr, m_table.FindJackpotQueue(300, ""));
  EXPECT_EQ("x5", m_table.GetQueue(2)->GetMatchedTag()) << "a listed jackpot queue resolves its sub-variant tag";
}

TEST_F(SngQueuesTableTest, ListRepliesPostByTheirLastIdentifiedQueueAndNeverChangeThePayload) {
  const CTndVariant reply = ParseJson(R"({"games": [{"sngId": 11, "rules": {"tournamentType": "JPSNG"}},
                                                     {"rules": {"tournamentType": "SNG"}}, 7]})");
  const std::string sent = ToJson(reply);
  m_table.ApplySngList(reply);
  EXPECT_EQ(sent, ToJson(reply)) << "the shared payLoad stays as the server sent it";
  ASSERT_NE(nullptr, m_table.GetQueue(11));
  EXPECT_EQ(CTndVariant::TYPE_UINT32, m_table.GetQueue(11)->GetValue("sngid", false).GetType());
  m_table.ApplySngList(ParseJson(R"({"games": [{"sngid": 12, "rules": {"tournamentType": "JPSNG"}},
                                               {"sngid": 13, "sngId": 14}]})"));
  EXPECT_TRUE(m_table.HasQueue(14)) << "the upper-case spelling wins";
  EXPECT_FALSE(m_table.HasQueue(13));
  for (const char* empty : {R"({"games": []})", R"({"games": {}})", "{}"}) m_table.ApplySngList(ParseJson(empty));
  EXPECT_EQ((std::vector<uint32_t>{VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_LIST_LOADED,
                                   VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_5}),
            PostedIds());
}

TEST_F(SngQueuesTableTest, PushesUpdateRemoveAndAnnounceInOrder) {
  m_table.ApplySngUpdate(ParseJson(Queue(2, "JPSNG", 100, "G1", R"(["x10", "x5"])")), "rules");
  EXPECT_EQ((std::vector<uint32_t>{VRM_TNDPOKERLIB_DB_SNG_QUEUE_RULES_UPDATED,
                                   VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED}),
            PostedIds())
      << "rules first, then the jackpot change";
  EXPECT_EQ("x10", m_table.GetQueue(2)->GetMatchedTag());
  m_table.ApplySngUpdate(ParseJson(Queue(2, "JPSNG", 100, "G1", R"(["x5"])")), "");
  EXPECT_EQ("x10", m_table.GetQueue(2)->GetMatchedTag()) << "a plain push does not resolve the tag again";

  const TndSngQueueRecordPtr held = m_table.GetQueue(2);
  m_table.ApplySngUpdate(ParseJson(R"({"sngid": 2})"), "removed");
  m_table.ApplySngUpdate(ParseJson(R"({"sngid": 99})"), "removed");
  m_table.ApplySngUpdate(ParseJson(R"({"sngid": "abc"})"), "");
  m_table.ApplySngUpdate(ParseJson(R"({"id": 3})"), "");
  EXPECT_EQ((std::vector<uint32_t>{
                VRM_TNDPOKERLIB_DB_SNG_QUEUE_RULES_UPDATED, VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED,
                VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED, VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_4,
                VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED, VRM_TNDPOKERLIB_DB_SNG_QUEUES_UPDATED}),
            PostedIds());
  EXPECT_EQ(2u, m_poster.Posted()[4].data.ToUInt32());
  EXPECT_EQ(99u, m_poster.Posted()[5].data.ToUInt32());
  EXPECT_FALSE(m_table.HasQueue(2));
  EXPECT_EQ(100u, held->GetBuyIn()) << "a reader's record outlives its removal";
  m_table.Clear();
  EXPECT_EQ(nullptr, m_table.GetQueue(99));
}

// A launch promotion that records the jackpot queues it is told of and,
// like the real one, reads the queue back.
class CLaunchPromotion : public ITndPokerDBTridoraLaunchPromoTable {
 public:
  explicit CLaunchPromotion(ITndPokerDBSNGQueuesTable*& queues) : m_queues(queues) {}
  bool IsRunning() override { return running; }
  int32_t GetPriority() override { return 0; }
  const TTndString<char>& GetKind() override { return m_kind; }
  SPromotionProgress GetProgress() override { return {}; }
  uint64_t GetEndTime() override { return 0; }
  TndTridoraPhasePtr GetPhase(int32_t) override { return nullptr; }
  TndTridoraPhasePtr GetActivePhase() override { return nullptr; }
  int32_t GetActivePhaseSngId() override { return 0; }
  void OnJackpotQueueChanged(int32_t sngId) override {
    changed.push_back(sngId);
    readBack.push_back(m_queues->GetQueue(static_cast<uint32_t>(sngId)) != nullptr);
  }
  void GetPhases(std::vector<TndTridoraPhasePtr>&) override {}
  bool IsMystery() override { return false; }
  bool IsTimeBased() override { return false; }
  uint64_t GetNextRoundStart() override { return 0; }
  TndTridoraPhasePtr GetCurrentWindow() override { return nullptr; }

  bool running = false;
  std::vector<int32_t> changed;
  std::vector<bool> readBack;

 private:
  ITndPokerDBSNGQueuesTable*& m_queues;
  TTndString<char> m_kind = "tridorapromo";
};

// A store holding only the launch promotion, once it exists.
class CLaunchPromotionStore : public ITndPokerAppDB {
 public:
  bool QueryTable(const char* guid, void** out) override {
    if (promotion == nullptr || std::string(guid) != "7d054b2a-a0b1-479e-a6e6-37dc3d3c9063") return false;
    *out = static_cast<ITndPokerDBTridoraLaunchPromoTable*>(promotion);
    return true;
  }
  TTndString<char> NewLocalInstanceId(bool) override { return ""; }
  int64_t GetSessionStartTime() override { return 0; }
  int64_t NextFlashNotificationId() override { return 0; }

  CLaunchPromotion* promotion = nullptr;
};

TEST(SngQueuesLaunchPromotionTest, ChangedJackpotQueuesReachTheRunningLaunchPromotion) {
  CRecordingPoster poster;
  CLaunchPromotionStore store;
  CTndPokerDBSNGQueuesTable table(&poster, &store);
  table.SetChangeMessageIds(VRM_TNDPOKERLIB_DB_SNG_QUEUES_UPDATED, VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED,
                            VRM_TNDPOKERLIB_DB_SNG_QUEUE_RULES_UPDATED, VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_4,
                            VRM_TNDPOKERLIB_DB_SNG_QUEUES_NOTIFICATION_5,
                            VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_LIST_LOADED);
  ITndPokerDBSNGQueuesTable* queues = &table;
  CLaunchPromotion promotion(queues);
  table.ApplySngUpdate(ParseJson(R"({"sngid": 1, "rules": {"tournamentType": "JPSNG"}})"), "");
  EXPECT_EQ(1u, poster.PostedWithId(VRM_TNDPOKERLIB_DB_SNG_QUEUES_JACKPOT_UPDATED).size())
      << "a missing launch promotion skips only the report";
  store.promotion = &promotion;
  table.ApplySngUpdate(ParseJson(R"({"sngid": 1, "rules": {"tournamentType": "JPSNG"}})"), "");
  EXPECT_TRUE(promotion.changed.empty()) << "not while it is not running";
  promotion.running = true;
  table.ApplySngUpdate(ParseJson(R"({"sngid": 2, "rules": {"tournamentType": "SNG"}})"), "");
  table.ApplySngUpdate(ParseJson(R"({"sngid": 1, "rules": {"tournamentType": "JPSNG", "buyIn": 5}})"), "rules");
  table.ApplySngUpdate(ParseJson(R"({"sngid": 1})"), "removed");
  EXPECT_EQ((std::vector<int32_t>{1, 1}), promotion.changed);
  EXPECT_EQ((std::vector<bool>{true, false}), promotion.readBack);
}

// Readers walk the lists a record handed out while the worker updates it.
TEST_F(SngQueuesTableTest, ReadersOfARecordRaceNoUpdate) {
  m_table.ApplySngUpdate(ParseJson(Queue(1, "JPSNG", 100, "G1", R"(["x5", "a"])")), "rules");
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done) {
      const TndSngQueueRecordPtr queue = m_table.GetQueue(1);
      for (const TndVariantPtr& tag : queue->GetTournamentTags()) (void)tag->ToString();
      for (const TndVariantPtr& tag : queue->GetRemainingTags()) (void)tag->ToString();
      (void)queue->GetMatchedTag();
      (void)m_table.GetJackpotQueueIds("G1", ParseJson(R"(["a"])").GetVector());
    }
  });
  for (int i = 0; i < 500; ++i) {
    const std::string tags = i % 2 ? R"(["x10", "a", "b"])" : R"(["a", "x5"])";
    m_table.ApplySngUpdate(ParseJson(Queue(1, "JPSNG", 100 + i, "G1", tags.c_str())), "rules");
  }
  done = true;
  reader.join();
  EXPECT_EQ(599u, m_table.GetQueue(1)->GetBuyIn());
  EXPECT_EQ("x10", m_table.GetQueue(1)->GetMatchedTag());
}

}  // namespace
}  // namespace tndpokerlib
