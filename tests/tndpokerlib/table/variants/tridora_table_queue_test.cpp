#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/table/variants/tridora_table_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/buyin/tridora_buy_in_popup.h"

namespace tridoratabletest {
namespace {

using tndpokerlib::CTridoraTableLibBase;
using tndpokerlib::testing::ParseJson;

class TridoraTableQueueTest : public CTridoraQueueTest {};

TEST_F(TridoraTableQueueTest, TheOpenRequestJoinsAtOnceOrShowsTheTablesBuyInPopup) {
  struct SCase {
    const char* name;
    std::string request;
    // The one "joinSNGQueues" expected, as JSON; empty for none.
    std::string join;
    bool ticketUsed;
    bool popup;
  };
  const SCase cases[] = {
      {"a skipped popup with a ticket",
       R"({"sngId": 401, "instance": "jp0000a1", "specific": {"skipbuyinpopup": true, "ticket": 123}})",
       R"({"sngids": [401], "instance": "jp0000a1", "buyInType": "ticket", "ticketId": 123})", true, false},
      {"a skipped popup without a ticket",
       R"({"sngId": 401, "instance": "jp0000a2", "specific": {"skipbuyinpopup": true}})",
       R"({"sngids": [401], "instance": "jp0000a2", "buyInType": "real"})", false, false},
      {"a popup not skipped",
       R"({"sngId": 401, "instance": "jp0000a3", "specific": {"skipbuyinpopup": false, "ticket": 5}})", "", false,
       true},
      {"no specific record", R"({"sngId": 401, "instance": "jp0000a4"})", "", false, true},
      {"a resumed table", R"({"sngId": 401, "resumeInstance": "jp0000a5"})", "", false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_sentBaseline = m_master->Sent().size();
    const size_t ticketsUsed = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_TABLE_TICKET_USED).size();
    std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable(c.request);
    ASSERT_TRUE(table);
    Settle(*table);
    const std::vector<std::string> joins = Joins();
    if (c.join.empty()) {
      EXPECT_TRUE(joins.empty());
    } else {
      EXPECT_EQ(joins, std::vector<std::string>{Json(c.join)});
    }
    EXPECT_EQ(m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_TABLE_TICKET_USED).size() - ticketsUsed,
              c.ticketUsed ? 1u : 0u)
        << "to every window";
    {
      const std::lock_guard lock(table->GetModuleMutex());
      EXPECT_FALSE(table->IsBuyInPopupPending());
      EXPECT_EQ(table->GetTableParameters()->specific.GetType(), CTndVariant::TYPE_EMPTY) << "used once";
      const std::shared_ptr<tndpokerlib::CTridoraBuyInPopup> popup = table->GetBuyInPopup();
      EXPECT_EQ(popup != nullptr && popup->IsShown(), c.popup);
      if (c.popup) {
        const TTndString<char> instance = table->GetInstanceId();
        ASSERT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_TABLE_STATE).size(), 1u);
        EXPECT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_TABLE_STATE)[0].ToString(), instance);
        ASSERT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED).size(), 1u);
        EXPECT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED)[0].ToString(), instance);
      }
    }
    // One table at a time: five open sanitized tables weigh a gigabyte.
    CloseTable(table);
  }
}

TEST_F(TridoraTableQueueTest, TheExtraFeatureOptOutFollowsTheSettingUnlessTheConfigurationHidesIt) {
  struct SCase {
    const char* name;
    // The user setting "enableTridoraExtraFeature" (empty: absent) and the
    // application configuration.
    CTndVariant setting;
    std::string configuration;
    bool disableExtra;
  };
  const SCase cases[] = {
      {"the feature left on", CTndVariant(true), R"({"other": 1})", false},
      {"the feature switched off", CTndVariant(false), R"({"other": 1})", true},
      {"no setting at all", CTndVariant(), R"({"other": 1})", false},
      {"switched off but hidden", CTndVariant(false), R"({"disableJPSNGExtra": true})", false},
      {"switched off, hiding off", CTndVariant(false), R"({"disableJPSNGExtra": false})", true},
      {"left on and hidden", CTndVariant(true), R"({"disableJPSNGExtra": true})", false},
  };
  std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable(R"({"sngId": 401, "instance": "jp0000b1"})");
  ASSERT_TRUE(table);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Configure(c.configuration);
    if (c.setting.GetType() == CTndVariant::TYPE_EMPTY) {
      void* found = nullptr;
      ASSERT_TRUE(m_db->QueryTable(tndpokerlib::kUserSettingsTableGuid, &found));
      static_cast<tndpokerlib::ITndCommonDBUserSettingsTable*>(found)->RemoveValue("enableTridoraExtraFeature");
    } else {
      SetSetting("enableTridoraExtraFeature", c.setting);
    }
    m_sentBaseline = m_master->Sent().size();
    PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG, ParseJson(R"({"id": 402})"));
    const std::string extra = c.disableExtra ? R"(, "disableExtra": true)" : "";
    EXPECT_EQ(Joins(), std::vector<std::string>{
                           Json(R"({"sngids": [402], "instance": "jp0000b1", "buyInType": "real")" + extra + "}")});
  }
}

TEST_F(TridoraTableQueueTest, ThePopupsEntriesJoinTheirQueuesAndACancelClosesTheTable) {
  std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable(R"({"sngId": 401, "instance": "jp0000c1"})");
  ASSERT_TRUE(table);
  m_sentBaseline = m_master->Sent().size();
  const size_t ticketsUsed = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_TABLE_TICKET_USED).size();
  // Two entries, the second paid with a ticket, each its own registration.
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG, ParseJson(R"({"id": 402})"));
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_JOIN_TRIDORA_SNG, ParseJson(R"({"id": 402, "ticket": 7001})"));
  EXPECT_EQ(Joins(), (std::vector<std::string>{
                         Json(R"({"sngids": [402], "instance": "jp0000c1", "buyInType": "real"})"),
                         Json(R"({"sngids": [402], "instance": "jp0000c1", "buyInType": "ticket", "ticketId": 7001})"),
                     }));
  EXPECT_EQ(m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_TABLE_TICKET_USED).size() - ticketsUsed, 1u);
  ASSERT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED).size(), 2u);
  EXPECT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED)[0].ToString(), "jp0000c1");
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_EQ(table->GetTableParameters()->sngId, 402);
    EXPECT_EQ(table->GetBuyIn(), 500) << "the queue record's buy-in";
  }
  const int64_t id = static_cast<int64_t>(table->GetTableParameters()->moduleId);
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(table->GetLandscapeStage());
  table->GetWindow()->PostMessage(std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()),
                                  tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_BUYIN_CANCELED, CTndVariant());
  table.reset();
  EXPECT_TRUE(PassUntil([&] { return Modules()->GetGameModule(id) == nullptr; })) << "a cancelled buy-in closes";
}

TEST_F(TridoraTableQueueTest, AwaitedPlayersOfQueueEntriesMissingPositionsCountingAsZero) {
  struct SCase {
    const char* name;
    std::string payload;
    bool listed;
    int32_t sngId;
    int32_t awaited;
  };
  const SCase cases[] = {
      {"one player awaited", R"({"queues": [[401, 2, 3, 3]]})", true, 401, 1},
      {"more registered than seats", R"({"queues": [[401, 4, 3]]})", true, 401, 0},
      {"decimal texts", R"({"queues": [["401", "1", "3"]]})", true, 401, 2},
      {"no seat count", R"({"queues": [[401, 2]]})", true, 401, 0},
      {"only the id", R"({"queues": [[401]]})", true, 401, 0},
      {"an empty entry", R"({"queues": [[]]})", true, 0, 0},
      {"an entry that is no list", R"({"queues": [7]})", true, 0, 0},
      {"negative registrations", R"({"queues": [[401, -2, 3]]})", true, 401, 5},
      {"counts beyond 32 bits", R"({"queues": [[401, -9000000000, 9000000000]]})", true, 401, 2147483647},
      {"no queues", R"({"queues": []})", false, 0, 0},
      {"queues that are no list", R"({"queues": {"401": [401, 1, 3]}})", false, 0, 0},
      {"no payload", R"(null)", false, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t sngId = -1;
    int32_t awaited = -1;
    EXPECT_EQ(CTridoraTableLibBase::ReadAwaitedPlayers(ParseJson(c.payload), sngId, awaited), c.listed);
    if (!c.listed) continue;
    EXPECT_EQ(sngId, c.sngId);
    EXPECT_EQ(awaited, c.awaited);
  }
}

TEST_F(TridoraTableQueueTest, QueueNoticesShowTheAwaitedPlayersOnTheWaitingText) {
  struct SCase {
    const char* name;
    std::string payload;
    std::string text;
    std::vector<int32_t> missing;
  };
  const SCase cases[] = {
      {"one player awaited",
       R"({"instance": "jp0000d1", "queues": [[401, 2, 3, 3]]})",
       "Waiting for 1 more players",
       {1}},
      {"more registered than seats",
       R"({"instance": "jp0000d1", "queues": [[401, 4, 3, 3]]})",
       "Waiting for 0 more players",
       {0}},
      {"an Omaha queue",
       R"({"instance": "jp0000d1", "queues": [[405, 1, 3, 3]]})",
       "Waiting for 2 more Omaha players",
       {2}},
      {"an entry of one position", R"({"instance": "jp0000d1", "queues": [[401]]})", "Waiting for 0 more players", {0}},
      {"another instance's notice",
       R"({"instance": "jp999999", "queues": [[401, 1, 3, 3]]})",
       "Waiting for 0 more players",
       {}},
      {"an empty notice while still queued",
       R"({"instance": "jp0000d1", "queues": []})",
       "Waiting for 0 more players",
       {}},
  };
  std::shared_ptr<CTestTridoraTable> table =
      OpenJackpotTable(R"({"sngId": 401, "instance": "jp0000d1", "specific": {"skipbuyinpopup": true}})");
  ASSERT_TRUE(table);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t missing = Missing().size();
    Deliver(*table, R"({"tags": ["notify", "sngqueue"], "payLoad": )" + c.payload + "}");
    EXPECT_EQ(WaitingText(*table), c.text);
    const std::vector<int32_t> all = Missing();
    EXPECT_EQ(std::vector<int32_t>(all.begin() + static_cast<std::ptrdiff_t>(missing), all.end()), c.missing);
  }
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_EQ(table->GetTableParameters()->queueSngId, 401) << "queued once a queue entry came";
  EXPECT_TRUE(table->GetWaitingQueueText()->IsShown());
  EXPECT_FALSE(table->IsClosing());
}

TEST_F(TridoraTableQueueTest, QueueErrorsShowTheirBoxOrThePriorityBoxAndKeepTheTableOpen) {
  struct SCase {
    const char* name;
    std::string code;
    // The box asked for ("" for none) and the priority kinds.
    std::string box;
    std::vector<int32_t> kinds;
  };
  const SCase cases[] = {
      {"a self-excluded player", "PLAYER_SELF_EXCLUDED", "", {3}},
      {"no time limit set", "FR_TIMELIMIT_NOT_SET", "", {1}},
      {"no bet limit set", "BETLIMIT_NOT_SET", "", {2}},
      {"missing funds", "INSUFFICIENT_FUNDS", "message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT (2)", {}},
      {"another error", "QUEUE_FULL", "message.QUEUE_FULL (1)", {}},
  };
  std::shared_ptr<CTestTridoraTable> table =
      OpenJackpotTable(R"({"sngId": 401, "instance": "jp0000e1", "specific": {"skipbuyinpopup": true}})");
  ASSERT_TRUE(table);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t boxes = table->Boxes().size();
    const size_t kinds = m_views->Read(&tabletest::SSngViewLog::priorityKinds).size();
    Deliver(*table, R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "jp0000e1", "queues": [], )"
                    R"("errorcode": ")" +
                        c.code + R"("}})");
    const std::vector<std::string> all = table->Boxes();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(boxes), all.end()),
              c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    const std::vector<int32_t> allKinds = m_views->Read(&tabletest::SSngViewLog::priorityKinds);
    EXPECT_EQ(std::vector<int32_t>(allKinds.begin() + static_cast<std::ptrdiff_t>(kinds), allKinds.end()), c.kinds);
  }
  Settle(*table);
  EXPECT_TRUE(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST).empty())
      << "open while the messages show";
}

// One refused registration whose message is then answered: the table closes.
class TridoraTableQueueErrorTest : public CTridoraQueueTest {
 protected:
  // `button` -1 closes the priority box instead of answering a message box.
  void RefuseAndAnswer(const std::string& code, int32_t button, const std::vector<std::string>& links) {
    std::shared_ptr<CTestTridoraTable> table =
        OpenJackpotTable(R"({"sngId": 401, "instance": "jp0000g1", "specific": {"skipbuyinpopup": true}})");
    ASSERT_TRUE(table);
    Deliver(*table, R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "jp0000g1", "queues": [], )"
                    R"("errorcode": ")" +
                        code + R"("}})");
    const int64_t id = static_cast<int64_t>(table->GetTableParameters()->moduleId);
    if (button >= 0) {
      ASSERT_EQ(table->Boxes().size(), 1u);
      table->Answer(0, button);
    } else {
      libvint::CBoss::GetInstance()->PostMessage(tndpokerlib::VRM_TNDPOKERLIB_PRIORITY_ERROR_BOX_HIDDEN, CTndVariant());
    }
    table.reset();
    EXPECT_TRUE(PassUntil([&] { return Modules()->GetGameModule(id) == nullptr; }));
    EXPECT_EQ(m_container->Links(), links);
  }
};

TEST_F(TridoraTableQueueErrorTest, TheClosedPriorityBoxClosesTheTable) {
  RefuseAndAnswer("PLAYER_SELF_EXCLUDED", -1, {});
}

TEST_F(TridoraTableQueueErrorTest, AnAnsweredErrorClosesTheTable) { RefuseAndAnswer("QUEUE_FULL", 0, {}); }

TEST_F(TridoraTableQueueErrorTest, MissingFundsOpenTheDepositPageThenCloseTheTable) {
  RefuseAndAnswer("INSUFFICIENT_FUNDS", 0, {"pokercashierdeposit"});
}

TEST_F(TridoraTableQueueErrorTest, MissingFundsWithoutADepositCloseTheTable) {
  RefuseAndAnswer("INSUFFICIENT_FUNDS", 1, {});
}

TEST_F(TridoraTableQueueTest, AnEmptyNoticeAfterLeavingTheQueueClosesTheTable) {
  std::shared_ptr<CTestTridoraTable> table =
      OpenJackpotTable(R"({"sngId": 401, "instance": "jp0000f1", "specific": {"skipbuyinpopup": true}})");
  ASSERT_TRUE(table);
  Deliver(*table,
          R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "jp0000f1", "queues": [[401, 1, 3, 3]]}})");
  m_sentBaseline = m_master->Sent().size();
  {
    // As the table's own exit confirmation runs: under the table lock.
    const std::lock_guard lock(table->GetModuleMutex());
    table->OnConfirmedGameExitRequest(false);
  }
  EXPECT_EQ(Joins(), std::vector<std::string>{Json(R"({"sngids": [], "instance": "jp0000f1"})")}) << "leaves the queue";
  const int64_t id = static_cast<int64_t>(table->GetTableParameters()->moduleId);
  EXPECT_NE(Modules()->GetGameModule(id), nullptr) << "waits for the server";
  Deliver(*table, R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "jp0000f1", "queues": []}})");
  table.reset();
  EXPECT_TRUE(PassUntil([&] { return Modules()->GetGameModule(id) == nullptr; }));
}

}  // namespace
}  // namespace tridoratabletest
