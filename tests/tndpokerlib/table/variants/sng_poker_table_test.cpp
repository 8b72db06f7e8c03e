#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/tndpokerlib/table/variants/sng_table_fixture.h"
#include "tndpokerlib/data/poker_db_tournament_tickets_table.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tabletest {
namespace {

using tndpokerlib::testing::ParseJson;

class SngPokerTableTest : public CSngTableTest {};

TEST_F(SngPokerTableTest, TheOpenRequestJoinsAtOnceOrLeavesTheBuyInToThePopup) {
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
       R"({"sngId": 301, "instance": "sg0000a1", "specific": {"skipbuyinpopup": true, "ticket": 123}})",
       R"({"sngids": [301], "instance": "sg0000a1", "buyInType": "ticket", "ticketId": 123})", true, false},
      {"a skipped popup without a ticket",
       R"({"sngId": 301, "instance": "sg0000a2", "specific": {"skipbuyinpopup": true}})",
       R"({"sngids": [301], "instance": "sg0000a2", "buyInType": "real"})", false, false},
      {"a ticket as text is no ticket",
       R"({"sngId": 301, "instance": "sg0000a3", "specific": {"skipbuyinpopup": true, "ticket": "123"}})",
       R"({"sngids": [301], "instance": "sg0000a3", "buyInType": "real"})", false, false},
      {"a popup not skipped",
       R"({"sngId": 301, "instance": "sg0000a4", "specific": {"skipbuyinpopup": false, "ticket": 5}})", "", false,
       true},
      {"no specific record", R"({"sngId": 301, "instance": "sg0000a5"})", "", false, true},
      {"a resumed registration", R"({"sngId": 301, "resumeInstance": "sg0000a6"})", "", false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_sentBaseline = m_master->Sent().size();
    const size_t opens = m_log->Read(&SSngViewLog::buyInOpens).size();
    const size_t ticketsUsed = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_TABLE_TICKET_USED).size();
    std::shared_ptr<CTestSngTable> table = OpenSngTable(c.request);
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
    const std::vector<uint32_t> opened = m_log->Read(&SSngViewLog::buyInOpens);
    EXPECT_EQ(opened.size() - opens, c.popup ? 1u : 0u);
    if (c.popup) {
      EXPECT_EQ(opened.back(), 301u);
      ASSERT_FALSE(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED).empty());
      EXPECT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED).back().ToString(),
                table->GetInstanceId());
    }
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_FALSE(table->IsBuyInPending());
    EXPECT_EQ(table->GetTableParameters()->specific.GetType(), CTndVariant::TYPE_EMPTY) << "used once";
  }
}

TEST_F(SngPokerTableTest, ThePopupsAnswersJoinTheChosenQueueOrCloseTheTable) {
  std::shared_ptr<CTestSngTable> table = OpenSngTable(R"({"sngId": 301, "instance": "sg0000b1"})");
  ASSERT_TRUE(table);
  m_sentBaseline = m_master->Sent().size();
  // The popup stepped to the other queue and pays with a ticket.
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_JOIN_SNG, ParseJson(R"({"id": 302, "ticket": 7001})"));
  EXPECT_EQ(Joins(), std::vector<std::string>{Json(
                         R"({"sngids": [302], "instance": "sg0000b1", "buyInType": "ticket", "ticketId": 7001})")});
  ASSERT_FALSE(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED).empty());
  EXPECT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_CLEARED).back().ToString(), "sg0000b1");
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_EQ(table->GetTableParameters()->sngId, 302);
  }

  const int64_t id = static_cast<int64_t>(table->GetTableParameters()->moduleId);
  table.reset();
  auto* stage = dynamic_cast<libvint::CDisplayObject*>(
      std::dynamic_pointer_cast<CTestSngTable>(Modules()->GetGameModule(id))->GetLandscapeStage());
  stage->GetStage()->GetWindow()->PostMessage(
      std::dynamic_pointer_cast<libvint::IDisplayObject>(stage->shared_from_this()),
      tndpokerlib::VRM_TNDPOKERLIB_SNG_BUYIN_CANCELED, CTndVariant());
  EXPECT_TRUE(PassUntil([&] { return Modules()->GetGameModule(id) == nullptr; })) << "a cancelled buy-in closes";
}

TEST_F(SngPokerTableTest, TheTicketComesFromAnObjectsTicketOrANumericPayload) {
  std::shared_ptr<CTestSngTable> table = OpenSngTable(R"({"sngId": 301, "instance": "sg0000c1"})");
  ASSERT_TRUE(table);
  const struct {
    const char* name;
    CTndVariant payload;
    std::string join;
  } cases[] = {
      {"a number", CTndVariant(55),
       R"({"sngids": [301], "instance": "sg0000c1", "buyInType": "ticket", "ticketId": 55})"},
      {"a floating-point number", CTndVariant().SetDouble(56.0),
       R"({"sngids": [301], "instance": "sg0000c1", "buyInType": "ticket", "ticketId": 56})"},
      {"a numeric text in the object", ParseJson(R"({"id": 302, "ticket": "77"})"),
       R"({"sngids": [302], "instance": "sg0000c1", "buyInType": "ticket", "ticketId": 77})"},
      {"a text", CTndVariant(TTndString<char>("55")),
       R"({"sngids": [302], "instance": "sg0000c1", "buyInType": "real"})"},
      {"a truth value", CTndVariant(true), R"({"sngids": [302], "instance": "sg0000c1", "buyInType": "real"})"},
      {"an object without a ticket", ParseJson(R"({"id": 301})"),
       R"({"sngids": [301], "instance": "sg0000c1", "buyInType": "real"})"},
      {"nothing", CTndVariant(), R"({"sngids": [301], "instance": "sg0000c1", "buyInType": "real"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_sentBaseline = m_master->Sent().size();
    {
      const std::lock_guard lock(table->GetModuleMutex());
      table->JoinSngQueue(c.payload);
    }
    EXPECT_EQ(Joins(), std::vector<std::string>{Json(c.join)});
  }
}

TEST_F(SngPokerTableTest, QueueNoticesKeepTheWaitingScreenAndCloseOnErrors) {
  struct SCase {
    const char* name;
    std::string payload;
    // The waiting screen's calls; the boxes asked for; the priority kinds.
    std::vector<std::string> screen;
    std::vector<std::string> boxes;
    std::vector<int32_t> kinds;
  };
  const SCase cases[] = {
      {"another instance's notice", R"({"instance": "sg999999", "queues": [[301, 4, 6, 2]]})", {}, {}, {}},
      {"two players missing",
       R"({"instance": "sg0000d1", "queues": [[301, 4, 6, 2]]})",
       {"table 301 2", "counts 4 2", "show"},
       {},
       {}},
      {"more registered than seats",
       R"({"instance": "sg0000d1", "queues": [[301, 7, 6, 2]]})",
       {"table 301 2", "counts 7 0", "show"},
       {},
       {}},
      {"numeric texts",
       R"({"instance": "sg0000d1", "queues": [["301", "5", "6", "2"]]})",
       {"table 301 2", "counts 5 1", "show"},
       {},
       {}},
      {"an entry without its seats",
       R"({"instance": "sg0000d1", "queues": [[301, 4]]})",
       {"table 301 2", "counts 4 0", "show"},
       {},
       {}},
      {"negative counts",
       R"({"instance": "sg0000d1", "queues": [[301, -5, 6, 2]]})",
       {"table 301 2", "counts 0 6", "show"},
       {},
       {}},
      {"counts beyond 32 bits",
       R"({"instance": "sg0000d1", "queues": [[301, -9000000000, 9000000000, 2]]})",
       {"table 301 2", "counts 0 2147483647", "show"},
       {},
       {}},
      {"an entry of one position",
       R"({"instance": "sg0000d1", "queues": [[301]]})",
       {"table 301 2", "counts 0 0", "show"},
       {},
       {}},
      {"a self-excluded player",
       R"({"instance": "sg0000d1", "queues": [], "errorcode": "PLAYER_SELF_EXCLUDED"})",
       {},
       {},
       {3}},
      {"another error",
       R"({"instance": "sg0000d1", "errorcode": "QUEUE_FULL", "phs": ["6"]})",
       {},
       {"message.QUEUE_FULL | 6"},
       {}},
      {"an empty notice while queued", R"({"instance": "sg0000d1", "queues": []})", {}, {}, {}},
  };
  std::shared_ptr<CTestSngTable> table = OpenSngTable(R"({"sngId": 301, "instance": "sg0000d1"})");
  ASSERT_TRUE(table);
  ASSERT_TRUE(m_waiting);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t calls = m_waiting->Calls().size();
    const size_t boxes = table->Boxes().size();
    const size_t kinds = m_log->Read(&SSngViewLog::priorityKinds).size();
    FromTable(*table, R"({"tags": ["notify", "sngqueue"], "payLoad": )" + c.payload + "}");
    const std::vector<std::string> allCalls = m_waiting->Calls();
    EXPECT_EQ(std::vector<std::string>(allCalls.begin() + static_cast<std::ptrdiff_t>(calls), allCalls.end()),
              c.screen);
    const std::vector<std::string> allBoxes = table->Boxes();
    EXPECT_EQ(std::vector<std::string>(allBoxes.begin() + static_cast<std::ptrdiff_t>(boxes), allBoxes.end()), c.boxes);
    const std::vector<int32_t> allKinds = m_log->Read(&SSngViewLog::priorityKinds);
    EXPECT_EQ(std::vector<int32_t>(allKinds.begin() + static_cast<std::ptrdiff_t>(kinds), allKinds.end()), c.kinds);
  }
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_EQ(table->GetTableParameters()->queueSngId, 0) << "an error leaves the player in no queue";
    EXPECT_FALSE(table->IsClosing()) << "no leave was asked for";
  }
  // Dismissing the error's box asks to close the table, which closes at once.
  table->Answer(table->Boxes().size() - 1, 0);
  EXPECT_TRUE(PassUntil([&] {
    return table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST).size() == 1u && table->IsClosing();
  }));
}

// After a queue error the player is in no queue: dismissing the error's box
// closes the table at once, with no leave that no server would confirm.
TEST_F(SngPokerTableTest, AQueueErrorsBoxClosesTheTableWithoutLeavingAQueueAgain) {
  std::shared_ptr<CTestSngTable> table = OpenSngTable(R"({"sngId": 301, "instance": "sg0000e2"})");
  ASSERT_TRUE(table);
  FromTable(*table,
            R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "sg0000e2", "queues": [[301, 1, 6, 2]]}})");
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_EQ(table->GetTableParameters()->queueSngId, 301);
  }
  FromTable(*table,
            R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "sg0000e2", "errorcode": "QUEUE_FULL"}})");
  const int64_t id = static_cast<int64_t>(table->GetTableParameters()->moduleId);
  m_sentBaseline = m_master->Sent().size();
  table->Answer(table->Boxes().size() - 1, 0);
  table.reset();
  EXPECT_TRUE(PassUntil([&] { return Modules()->GetGameModule(id) == nullptr; }));
  EXPECT_EQ(Joins(), std::vector<std::string>{}) << "no queue is left again";
}

// A leave of the queue that the server never confirms closes the table once
// its notice's time is over.
TEST_F(SngPokerTableTest, AnUnconfirmedLeaveOfTheQueueClosesTheTableWhenItsNoticeTimesOut) {
  std::shared_ptr<CTestSngTable> table = OpenSngTable(R"({"sngId": 301, "instance": "sg0000e3"})");
  ASSERT_TRUE(table);
  FromTable(*table,
            R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "sg0000e3", "queues": [[301, 1, 6, 2]]}})");
  table->OnConfirmedGameExitRequest(false);
  ASSERT_FALSE(table->Boxes().empty());
  EXPECT_EQ(table->Boxes().back(), "table.leavingQueue");
  const int64_t id = static_cast<int64_t>(table->GetTableParameters()->moduleId);
  EXPECT_NE(Modules()->GetGameModule(id), nullptr) << "waits for the server";
  table->OnTableMessageBoxTimeout();
  table.reset();
  EXPECT_TRUE(PassUntil([&] { return Modules()->GetGameModule(id) == nullptr; }));
}

// The ticket a queue entry was bought with is the player's again once the
// entry is cancelled, whether the table waits for the server or logs out.
TEST_F(SngPokerTableTest, LeavingTheQueueGivesBackTheTicketItWasJoinedWith) {
  void* found = nullptr;
  ASSERT_TRUE(m_db->QueryTable(tndpokerlib::kTournamentTicketsTableGuid, &found));
  auto* tickets = dynamic_cast<tndpokerlib::CTndPokerDBTournamentTicketsTable*>(
      static_cast<tndpokerlib::ITndPokerDBTournamentTicketsTable*>(found));
  ASSERT_NE(tickets, nullptr);
  tickets->ApplyTickets(ParseJson(R"({"tourtickets": [[55, "T55", 4102444800, 500, {"trnids": [], "tags": ["SNG"]},
                                                      "active", 77]]})"),
                        false);
  const auto free = [&] { return tickets->GetTickets(0, -1, ParseJson(R"(["SNG"])"), false, true).size(); };
  ASSERT_EQ(free(), 1u);
  for (const bool loggedOut : {false, true}) {
    SCOPED_TRACE(loggedOut ? "logging out" : "leaving");
    const std::string instance = loggedOut ? "sg0000f2" : "sg0000f1";
    std::shared_ptr<CTestSngTable> table = OpenSngTable(R"({"sngId": 301, "instance": ")" + instance + R"("})");
    ASSERT_TRUE(table);
    {
      const std::lock_guard lock(table->GetModuleMutex());
      table->JoinSngQueue(CTndVariant(55));
    }
    EXPECT_EQ(free(), 0u) << "the ticket is held by the queue entry";
    FromTable(*table, R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": ")" + instance +
                          R"(", "queues": [[301, 1, 6, 2]]}})");
    table->OnConfirmedGameExitRequest(loggedOut);
    EXPECT_EQ(free(), 1u) << "the cancelled entry no longer holds it";
  }
}

TEST_F(SngPokerTableTest, AnEmptyNoticeAfterLeavingTheQueueClosesTheTable) {
  std::shared_ptr<CTestSngTable> table = OpenSngTable(R"({"sngId": 301, "instance": "sg0000e1"})");
  ASSERT_TRUE(table);
  FromTable(*table,
            R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "sg0000e1", "queues": [[301, 1, 6, 2]]}})");
  m_sentBaseline = m_master->Sent().size();
  table->OnConfirmedGameExitRequest(false);
  EXPECT_EQ(Joins(), std::vector<std::string>{Json(R"({"sngids": [], "instance": "sg0000e1"})")}) << "leaves the queue";
  const int64_t id = static_cast<int64_t>(table->GetTableParameters()->moduleId);
  EXPECT_NE(Modules()->GetGameModule(id), nullptr) << "waits for the server";
  FromTable(*table, R"({"tags": ["notify", "sngqueue"], "payLoad": {"instance": "sg0000e1", "queues": []}})");
  table.reset();
  EXPECT_TRUE(PassUntil([&] { return Modules()->GetGameModule(id) == nullptr; }));
}

// The greeting's tournament id: one subscription, the listener, the title
// from the tournament's record and its updates.
TEST_F(SngPokerTableTest, TheGreetingSubscribesOnceAndTheTournamentsUpdatesRebuildTheTitle) {
  std::shared_ptr<CTestSngTable> table =
      OpenSngTable(R"({"sngId": 301, "instance": "sg0000f1", "specific": {"skipbuyinpopup": true}})");
  ASSERT_TRUE(table);
  EXPECT_EQ(TitleOf(*table), "€5 Sit & Go - 6 seats") << "the queue's buy-in and seats until the tournament is known";
  FromTable(*table, R"({"tags": ["hello", "ok"], "payLoad": {"tid": 4711, "refid": 9001, "instance": "sg0000f1"}})");
  Settle(*table);
  EXPECT_EQ(DetailsSubscriptions(), 1u) << "the core's and the table's ask, one command";
  EXPECT_EQ(m_log->Read(&SSngViewLog::stakeLines), std::vector<std::string>{"€5 Sit & Go - 6 seats"})
      << "the queue's buy-in and seats";
  EXPECT_TRUE(table->IsSubscribedToTournament());
  EXPECT_EQ(TitleOf(*table), "€5 Sit & Go - 6 seats (9001)") << "the record still unknown";
  // A second greeting of the same tournament asks again: still one.
  FromTable(*table, R"({"tags": ["hello", "ok"], "payLoad": {"tid": 4711, "refid": 9001, "instance": "sg0000f1"}})");
  Settle(*table);
  EXPECT_EQ(DetailsSubscriptions(), 1u);

  Receive(R"({"tags": ["trnupdate"], "payLoad": {"trid": 9001, "buyIn": 500, "seats": 6, "sb": 10, "bb": 20,
              "tournamentType": "SNG"}})");
  // On the message thread, posted by the listener the data store calls.
  EXPECT_TRUE(PassUntil([&] { return TitleOf(*table) != "€5 Sit & Go - 6 seats (9001)"; }));
  EXPECT_EQ(TitleOf(*table), "€5 Sit & Go - 6 seats - 0.10/0.20 (9001)");
}

TEST_F(SngPokerTableTest, TheTitleJoinsTheKnownPartsWithoutDanglingSeparators) {
  std::shared_ptr<CTestSngTable> table = OpenSngTable(R"({"sngId": 301, "instance": "sg0000f2"})");
  ASSERT_TRUE(table);
  const struct {
    const char* game;
    int64_t buyIn, seats, sb, bb, ante;
    uint64_t id;
    const char* title;
  } cases[] = {
      {"Omaha", 500, 6, 10, 20, 5, 9001, "Omaha - €5 Sit & Go - 6 seats - 0.10/0.20 - ante 0.05 (9001)"},
      {"", 500, 6, 10, 20, 0, 9001, "€5 Sit & Go - 6 seats - 0.10/0.20 (9001)"},
      {"Hold'em", 100, 6, 0, 0, 0, 0, "Hold'em - €1 Sit & Go - 6 seats"},
      {"", 0, 0, 10, 0, 0, 0, ""},
      {"", 0, 9, 0, 0, 0, 42, "9 seats (42)"},
  };
  const std::lock_guard lock(table->GetModuleMutex());
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(tndpokerlib::CSngPokerTableLibBase::ComposeTitle(*table, c.game, c.buyIn, c.seats, c.sb, c.bb,
                                                                           c.ante, c.id)
                              .c_str()),
              c.title);
  }
}

// The end of a tournament: the reset, the play-again popup's record, and
// the player's choices.
TEST_F(SngPokerTableTest, TheWinShowsThePlayAgainPopupAndItsChoicesPlayAgainOrReplay) {
  std::shared_ptr<CTestSngTable> table =
      OpenSngTable(R"({"sngId": 301, "instance": "sg0000g1", "specific": {"skipbuyinpopup": true}})");
  ASSERT_TRUE(table);
  ASSERT_TRUE(table->GetPlayAgainPopup()) << "on the UI stage's \"tridoraPlayAgainPopup\"";
  FromTable(*table, R"({"tags": ["hello", "ok"], "payLoad": {"tid": 4711, "refid": 9001, "instance": "sg0000g1"}})");
  Settle(*table);
  FromTable(*table, R"({"tags": ["leave"], "payLoad": {"instance": "sg0000g1", "errorcode": "TOURWIN",
                        "phs": ["1", "€30.00"]}})");
  const std::vector<tndpokerlib::STournamentPlayAgainParams> opens = m_log->Read(&SSngViewLog::playAgainOpens);
  ASSERT_EQ(opens.size(), 1u);
  const tndpokerlib::STournamentPlayAgainParams& shown = opens[0];
  EXPECT_EQ(shown.place, 1);
  EXPECT_EQ(shown.message, "message.TOURWIN");
  ASSERT_EQ(shown.values.size(), 2u);
  EXPECT_EQ(shown.values[1].ToString(), "€30.00");
  EXPECT_FALSE(shown.closeAfterReplay) << "no one-window mode";
  EXPECT_TRUE(shown.playAgainQuestion);
  EXPECT_EQ(shown.buyInSngId, 0u);
  EXPECT_TRUE(table->Boxes().empty()) << "the popup, not the box";
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_FALSE(table->IsSubscribedToTournament()) << "cleared for the result";
  }

  // Replay: the tournament that ended, not the sit-and-go game.
  const size_t replays = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE).size();
  {
    const std::lock_guard lock(table->GetModuleMutex());
    shown.resultCallback(2, CTndVariant());
  }
  ASSERT_TRUE(
      PassUntil([&] { return m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE).size() > replays; }));
  CTndVariant replay = m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE).back().data;
  EXPECT_EQ(replay.GetOrAdd("sngTournamentId")->ToUInt64(), 9001u);
  EXPECT_EQ(replay.GetOrAdd("instanceId")->ToString(), "rpsg0000g1");

  // Play again: a new instance, known to the tables manager, and the buy-in.
  const size_t opensBefore = m_log->Read(&SSngViewLog::buyInOpens).size();
  {
    const std::lock_guard lock(table->GetModuleMutex());
    shown.resultCallback(0, CTndVariant());
  }
  Settle(*table);
  const TTndString<char> renamed = table->GetInstanceId();
  EXPECT_NE(renamed, "sg0000g1");
  EXPECT_EQ(renamed.substr(0, 2), "sg");
  EXPECT_EQ(m_manager->GetTableByInstance(renamed).get(), static_cast<ITndPokerTable*>(table.get()));
  EXPECT_EQ(m_manager->GetTableByInstance("sg0000g1"), nullptr);
  const std::vector<uint32_t> buyIns = m_log->Read(&SSngViewLog::buyInOpens);
  ASSERT_EQ(buyIns.size(), opensBefore + 1) << "forced although the first join skipped it";
  EXPECT_EQ(buyIns.back(), 301u);
  // The new game's registration goes out under the new name.
  m_sentBaseline = m_master->Sent().size();
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_JOIN_SNG, ParseJson(R"({"id": 301})"));
  CTndVariant expected = ParseJson(R"({"sngids": [301], "buyInType": "real"})");
  expected.SetKey("instance", renamed);
  EXPECT_EQ(Joins(), std::vector<std::string>{JsonOf(expected)});
}

class SngPokerTableWithoutPopupTest : public CSngTableTest {
 protected:
  SngPokerTableWithoutPopupTest() { m_withPlayAgainPopup = false; }
};

TEST_F(SngPokerTableWithoutPopupTest, WithoutThePopupTheTablesBoxAsksToPlayAnother) {
  std::shared_ptr<CTestSngTable> table =
      OpenSngTable(R"({"sngId": 301, "instance": "sg0000h1", "specific": {"skipbuyinpopup": true}})");
  ASSERT_TRUE(table);
  EXPECT_FALSE(table->GetPlayAgainPopup());
  FromTable(*table, R"({"tags": ["leave"], "payLoad": {"instance": "sg0000h1", "errorcode": "TOURFINISH",
                        "phs": ["2", "€10.00"]}})");
  ASSERT_EQ(table->Boxes().size(), 1u);
  EXPECT_EQ(table->Boxes()[0],
            "You finished the tournament in place {0} and won {1}.\n\nPlay another sit-and-go? | 2 | €10.00");
}

TEST_F(SngPokerTableTest, AResultWithFewerThanTwoValuesTakesTheBox) {
  std::shared_ptr<CTestSngTable> table =
      OpenSngTable(R"({"sngId": 301, "instance": "sg0000h2", "specific": {"skipbuyinpopup": true}})");
  ASSERT_TRUE(table);
  FromTable(*table,
            R"({"tags": ["leave"], "payLoad": {"instance": "sg0000h2", "errorcode": "ELIMINATED", "phs": ["5"]}})");
  EXPECT_TRUE(m_log->Read(&SSngViewLog::playAgainOpens).empty());
  ASSERT_EQ(table->Boxes().size(), 1u);
  EXPECT_EQ(table->Boxes()[0], "You were eliminated in place {0}.\n\nPlay another sit-and-go? | 5");
}

TEST_F(SngPokerTableTest, TheSideBarButtonTogglesTheInformationPopup) {
  std::shared_ptr<CTestSngTable> table =
      OpenSngTable(R"({"sngId": 301, "instance": "sg0000i1", "specific": {"skipbuyinpopup": true}})");
  ASSERT_TRUE(table);
  EXPECT_FALSE(table->GetInfoPopup()) << "made on first demand";
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED);
  ASSERT_TRUE(table->GetInfoPopup());
  EXPECT_TRUE(table->GetInfoPopup()->IsShown());
  // On the desktop the hand ranking leaves it alone.
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_HAND_RANKING_POPUP_OPENED);
  EXPECT_TRUE(table->GetInfoPopup()->IsShown());
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED);
  EXPECT_FALSE(table->GetInfoPopup()->IsShown());

  // The tournament's updates refresh it.
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED);
  FromTable(*table, R"({"tags": ["hello", "ok"], "payLoad": {"tid": 4711, "refid": 9002, "instance": "sg0000i1"}})");
  Settle(*table);
  const int refreshes = m_log->Read(&SSngViewLog::infoRefreshes);
  EXPECT_GE(refreshes, 1) << "at the subscription";
  Receive(R"({"tags": ["trnupdate"], "payLoad": {"trid": 9002, "buyIn": 500, "tournamentType": "SNG"}})");
  EXPECT_TRUE(PassUntil([&] { return m_log->Read(&SSngViewLog::infoRefreshes) > refreshes; }));
}

}  // namespace
}  // namespace tabletest
