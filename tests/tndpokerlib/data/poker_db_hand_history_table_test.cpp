#include "tndpokerlib/data/poker_db_hand_history_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/tndpokerlib/data/data_store_test_support.h"
#include "tndpokerlib/data/talmir_db.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {
namespace {

using testing::CDataStoreHarness;
using testing::CRecordingPoster;
using testing::ParseJson;
using testing::ToJson;

CTndObject Message(const std::string& json) {
  const CTndVariant parsed = ParseJson(json);
  return CTndObject(&parsed.GetMap());
}

// A table message of hand `hid` at table `key`; `extra` adds top-level members.
CTndObject HandMessage(const std::string& tag, uint64_t hid, const std::string& key = "tableA",
                       const std::string& extra = "") {
  return Message(R"({"tags": [")" + tag + R"("], "payLoad": {"hid": )" + std::to_string(hid) + R"(, "p": [")" + key +
                 R"(", 2, 3], "step": ")" + tag + "\"}" + (extra.empty() ? "" : ", " + extra) + "}");
}

std::string StepOf(const std::shared_ptr<const CTndObject>& message) {
  CTndVariant payload;
  if (!message->Get("payLoad", payload)) return "<empty>";
  CTndVariant* step = nullptr;
  return payload.TryGet("step", &step) ? step->ToString() : "<no step>";
}

class HandHistoryTableTest : public ::testing::Test {
 protected:
  void Play(uint64_t hid, const std::string& key, bool finish) {
    m_table.AddHandMessage(HandMessage("init", hid, key));
    if (finish) m_table.AddHandMessage(HandMessage("finished", hid, key));
  }

  CRecordingPoster m_poster;
  CTndPokerDBHandHistoryTable m_table{&m_poster};
};

TEST_F(HandHistoryTableTest, AHandIsRecordedFromItsInitToItsFinish) {
  Play(7, "tableB", true);
  const char* steps[] = {"init", "deal", "flop", "bet", "turn", "river", "finished", "chat"};
  for (const char* step : steps) m_table.AddHandMessage(HandMessage(step, 42));

  EXPECT_EQ(10u, m_poster.PostedWithId(VRM_TNDPOKERLIB_DB_HAND_HISTORY_UPDATED).size())
      << "one post per stored message";
  ASSERT_EQ(8u, m_table.GetHandMessageCount(42)) << "messages after the finish are still kept";
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(steps[i], StepOf(m_table.GetHandMessage(42, i)));
  EXPECT_EQ("<empty>", StepOf(m_table.GetHandMessage(42, 8)));
  EXPECT_EQ("<empty>", StepOf(m_table.GetHandMessage(43, 0)));
  EXPECT_EQ(2, m_table.GetFlopMessageIndex(42));
  EXPECT_EQ(4, m_table.GetTurnMessageIndex(42));
  EXPECT_EQ(5, m_table.GetRiverMessageIndex(42));
  EXPECT_EQ("tableA", m_table.GetHandTableKey(42));
  EXPECT_EQ("", m_table.GetHandTableKey(43));

  const auto record = m_table.GetHandHistory(42);
  ASSERT_NE(nullptr, record);
  EXPECT_EQ(42u, record->handId);
  EXPECT_EQ(7u, record->previousHandId) << "the hand created before, at another table";
  EXPECT_TRUE(record->finished);
  EXPECT_EQ(0u, m_table.GetHandHistory(7)->previousHandId);
}

TEST_F(HandHistoryTableTest, StreetIndexesOfAHandThatEndedEarlyOrIsNotStored) {
  Play(5, "tableA", true);
  EXPECT_EQ(-1, m_table.GetFlopMessageIndex(5));
  EXPECT_EQ(-1, m_table.GetTurnMessageIndex(5));
  EXPECT_EQ(-1, m_table.GetRiverMessageIndex(5));
  EXPECT_EQ(0, m_table.GetFlopMessageIndex(6));
  EXPECT_EQ(0, m_table.GetRiverMessageIndex(6));
  EXPECT_EQ(0u, m_table.GetHandMessageCount(6));
  EXPECT_EQ(0, m_table.QueryReserved());
}

TEST_F(HandHistoryTableTest, MessagesOfUnknownHandsAndMalformedMessagesAreDropped) {
  const char* dropped[] = {
      R"({"tags": ["flop"], "payLoad": {"hid": 9, "p": ["tableA"]}})",
      R"({"payLoad": {"hid": 9, "p": ["tableA"]}})",
      R"({"tags": "init", "payLoad": {"hid": 9, "p": ["tableA"]}})",
      R"({"tags": [], "payLoad": {"hid": 9, "p": ["tableA"]}})",
      R"({"tags": ["init"]})",
      R"({"tags": ["init"], "payLoad": [9, ["tableA"]]})",
      R"({"tags": ["init"], "payLoad": {"p": ["tableA"]}})",
      R"({"tags": ["init"], "payLoad": {"hid": 9}})",
      R"({"tags": ["init"], "payLoad": {"hid": 9, "p": "tableA"}})",
      R"({"tags": ["init"], "payLoad": {"hid": 9, "p": [4]}})",
      R"({"tags": ["init"], "payLoad": {"hid": 9, "p": [""]}})",
      R"({"tags": ["init"], "payLoad": {"hid": 9, "p": []}})",
  };
  for (const char* message : dropped) {
    m_table.AddHandMessage(Message(message));
    EXPECT_FALSE(m_table.HasHand(9, false)) << message;
  }
  EXPECT_TRUE(m_poster.Posted().empty());
}

TEST_F(HandHistoryTableTest, NavigationWalksFinishedHandsOfOneTable) {
  Play(10, "tableA", true);
  Play(11, "tableB", true);
  Play(12, "tableA", false);
  Play(13, "tableA", true);
  Play(14, "tableA", true);

  struct SCase {
    uint64_t hand;
    uint64_t next;
    uint64_t previous;
  };
  const SCase cases[] = {{10, 13, 0}, {11, 0, 0}, {12, 13, 10}, {13, 14, 10}, {14, 0, 13}, {0, 0, 0}, {99, 0, 0}};
  for (const SCase& c : cases) {
    EXPECT_EQ(c.next, m_table.GetNextHandId(c.hand)) << c.hand;
    EXPECT_EQ(c.previous, m_table.GetPreviousHandId(c.hand)) << c.hand;
  }
  EXPECT_EQ(10u, m_table.GetFirstHandId("tableA"));
  EXPECT_EQ(14u, m_table.GetLastHandId("tableA"));
  EXPECT_EQ(11u, m_table.GetFirstHandId("tableB"));
  EXPECT_EQ(0u, m_table.GetLastHandId("tablea"));
  EXPECT_TRUE(m_table.HasHand(12, false));
  EXPECT_FALSE(m_table.HasHand(12, true));
  EXPECT_EQ(nullptr, m_table.GetHandHistory(12)) << "only finished hands are visible";

  const CTndVariant finished = m_table.GetFinishedHandIds();
  ASSERT_EQ(CTndVariant::TYPE_VECTOR, finished.GetType());
  std::vector<uint64_t> ids;
  for (const TndVariantPtr& id : finished.GetVector()) {
    EXPECT_EQ(CTndVariant::TYPE_UINT64, id->GetType());
    ids.push_back(id->ToUInt64());
  }
  EXPECT_EQ((std::vector<uint64_t>{10, 11, 13, 14}), ids);

  m_table.Clear();
  EXPECT_EQ(0u, m_table.GetFinishedHandIds().Count());
  Play(20, "tableA", true);
  EXPECT_EQ(0u, m_table.GetHandHistory(20)->previousHandId) << "clearing forgets the last hand";
}

TEST_F(HandHistoryTableTest, TheHundredAndFirstHandRemovesTheLowestOther) {
  for (uint64_t hid = 100; hid <= 200; ++hid) Play(hid, "tableA", true);
  EXPECT_FALSE(m_table.HasHand(100, false));
  EXPECT_TRUE(m_table.HasHand(101, false));
  EXPECT_EQ(100u, m_table.GetFinishedHandIds().Count());

  m_table.AddHandMessage(HandMessage("init", 5));
  m_table.AddHandMessage(HandMessage("flop", 5));
  EXPECT_EQ(2u, m_table.GetHandMessageCount(5)) << "a new hand below all others is kept";
  EXPECT_FALSE(m_table.HasHand(101, false));
  EXPECT_EQ(99u, m_table.GetFinishedHandIds().Count());
}

TEST_F(HandHistoryTableTest, TableFormatDataIsTakenFromTheInitMessage) {
  struct SCase {
    const char* name;
    const char* extra;
    int32_t background;
    uint32_t back;
    uint32_t backText;
    int64_t prizePool;
    const char* distribution;
    int32_t prizeType;
    int32_t prizeCount;
    bool mainPrize;
    bool mystery;
    const char* bounties;
  };
  const SCase cases[] = {
      {"launch format", R"("__tridoraData": {"background": 3, "colorCodeTableBack": 16711680,
           "colorCodeTableBackText": "255", "prizePoolValue": 5000000000, "prizeDistributionText": "1st",
           "prizetype": 2, "mainprizeCount": 4})",
       3, 16711680, 255, 5000000000, "1st", 2, 4, true, false, ""},
      {"launch format wins over the tournament data",
       R"("__tridoraData": {"prizetype": 1}, "__mttData": {"background": 8, "mysteryProgressive": true})", 0, 0, 0, 0,
       "", 1, 1, true, false, ""},
      {"prize type 3 is no main prize", R"("__tridoraData": {"prizetype": 3})", 0, 0, 0, 0, "", 3, 1, false, false, ""},
      {"prize type as text", R"("__tridoraData": {"prizetype": "2"})", 0, 0, 0, 0, "", 2, 1, true, false, ""},
      {"prize type of another kind", R"("__tridoraData": {"prizetype": [1]})", 0, 0, 0, 0, "", 0, 1, false, false, ""},
      {"colours that are not numbers stay 0",
       R"("__tridoraData": {"colorCodeTableBack": "red", "colorCodeTableBackText": "99999999999", "background": 2})", 2,
       0, 0, 0, "", 0, 1, false, false, ""},
      {"distribution text of another kind", R"("__tridoraData": {"prizeDistributionText": 5})", 0, 0, 0, 0, "", 0, 1,
       false, false, ""},
      {"tournament data", R"("__mttData": {"background": 8, "mysteryProgressive": true, "bounties": {"seat1": 5}})", 8,
       0, 0, 0, "", 0, 1, false, true, R"({"seat1":5})"},
      {"launch data that is no object", R"("__tridoraData": 1, "__mttData": {"background": 6})", 6, 0, 0, 0, "", 0, 1,
       false, false, ""},
  };
  uint64_t hid = 1;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_table.AddHandMessage(HandMessage("init", hid, "tableA", c.extra));
    m_table.AddHandMessage(HandMessage("finished", hid, "tableA", R"("__mttData": {"background": 77})"));
    const auto record = m_table.GetHandHistory(hid++);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(c.background, record->background) << "later messages attach nothing";
    EXPECT_EQ(c.back, record->tableBackColorCode);
    EXPECT_EQ(c.backText, record->tableBackTextColorCode);
    EXPECT_EQ(c.prizePool, record->prizePoolValue);
    EXPECT_EQ(c.distribution, record->prizeDistributionText);
    EXPECT_EQ(c.prizeType, record->prizeType);
    EXPECT_EQ(c.prizeCount, record->mainPrizeCount);
    EXPECT_EQ(c.mainPrize, record->mainPrize);
    EXPECT_EQ(c.mystery, record->mysteryProgressive);
    EXPECT_EQ(c.bounties, *c.bounties ? ToJson(record->bounties) : "");
  }
}

TEST_F(HandHistoryTableTest, BountyRevealIsKeptForStoredHandsOnly) {
  Play(30, "tableA", false);
  EXPECT_FALSE(m_table.SetHandBountyReveal(30, ParseJson("{}")));
  EXPECT_FALSE(m_table.SetHandBountyReveal(30, ParseJson("[]")));
  EXPECT_FALSE(m_table.SetHandBountyReveal(30, CTndVariant(5)));
  EXPECT_FALSE(m_table.SetHandBountyReveal(0, ParseJson(R"({"a": 1})")));
  EXPECT_FALSE(m_table.SetHandBountyReveal(31, ParseJson(R"({"a": 1})")));
  EXPECT_TRUE(m_table.SetHandBountyReveal(30, ParseJson(R"([{"seat": 2, "bounty": 150}])")))
      << "an unfinished hand takes it";
  m_table.AddHandMessage(HandMessage("finished", 30));
  const auto record = m_table.GetHandHistory(30);
  ASSERT_NE(nullptr, record);
  ASSERT_EQ(1u, record->bountyReveal.Count());

  EXPECT_TRUE(m_table.SetHandBountyReveal(30, ParseJson(R"({"eliminations": 2})")));
  EXPECT_EQ(CTndVariant::TYPE_VECTOR, record->bountyReveal.GetType()) << "a record handed out never changes";
  EXPECT_EQ(R"({"eliminations":2})", ToJson(m_table.GetHandHistory(30)->bountyReveal));
}

TEST_F(HandHistoryTableTest, RecordsAndMessagesHeldByAReaderOutliveChangesOnOtherThreads) {
  Play(1, "tableA", true);
  const auto held = m_table.GetHandHistory(1);
  const auto heldMessage = m_table.GetHandMessage(1, 0);

  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 50; ++i) m_table.AddHandMessage(HandMessage("chat", 1));
    for (uint64_t hid = 2; hid <= 400; ++hid) {
      m_table.AddHandMessage(HandMessage("init", hid, "tableB"));
      m_table.AddHandMessage(HandMessage("flop", hid, "tableB"));
      m_table.AddHandMessage(HandMessage("finished", hid, "tableB"));
    }
    done = true;
  });
  size_t reads = 0;
  while (!done) {
    const uint64_t last = m_table.GetLastHandId("tableB");
    const TTndString<char> key = m_table.GetHandTableKey(last);
    const auto message = m_table.GetHandMessage(last, 1);
    if (!key.empty()) {
      EXPECT_EQ("tableB", key);
    }
    if (!message->GetEntries().empty()) {
      EXPECT_EQ("flop", StepOf(message));
    }
    EXPECT_EQ("finished", StepOf(held->messages.back()));
    ++reads;
  }
  writer.join();
  EXPECT_GT(reads, 0u);
  EXPECT_FALSE(m_table.HasHand(1, false)) << "evicted meanwhile";
  ASSERT_EQ(2u, held->messages.size());
  EXPECT_EQ("init", StepOf(held->messages[0]));
  EXPECT_EQ("finished", StepOf(held->messages[1]));
  EXPECT_EQ("init", StepOf(heldMessage));
}

TEST(HandHistoryTableInStoreTest, TheStoreHandsItOutAndEmptiesItAtDisconnection) {
  CDataStoreHarness harness;
  CTalmirDB store(harness.Context());
  void* found = nullptr;
  ASSERT_TRUE(store.QueryTable(kHandHistoryTableGuid, &found));
  auto* history = static_cast<ITndPokerDBHandHistoryTable*>(found);
  history->AddHandMessage(HandMessage("init", 3));
  history->AddHandMessage(HandMessage("finished", 3));
  EXPECT_EQ(3u, history->GetFirstHandId("tableA"));

  store.OnMessage(nullptr, VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED, CTndVariant());
  EXPECT_FALSE(history->HasHand(3, false));
}

}  // namespace
}  // namespace tndpokerlib
