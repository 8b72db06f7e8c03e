#include <gtest/gtest.h>

#include <fstream>
#include <climits>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "foundation/client_log.h"
#include "foundation/path_resolver.h"
#include "libvint/core/istage.h"
#include "libvint/core/libvint_logger.h"
#include "platform/folders.h"
#include "tests/support/temp_dir.h"
#include "libvint/display/display_object.h"
#include "tests/tndpokerlib/table/table_hand_fixture.h"
#include "tests/tndpokerlib/table/table_messages.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/tablecore/poker_data_table_state.h"
#include "tndpokerlib/tablecore/table_values.h"

namespace tabletest {
namespace {

using tndpokerlib::CTndPokerDataTableState;
using tndpokerlib::testing::Body;
using tndpokerlib::testing::Compact;
using tndpokerlib::testing::GameState;
using tndpokerlib::testing::kHandJid;
using tndpokerlib::testing::kTableJid;

constexpr const char* kOtherHandJid = "hand-9999@tables.test";

// One variant: the table it opens, what the server and the player do, and
// what must follow. Bodies from "table" come from the table address, the
// others from the hand address unless they name one.
struct SStep {
  std::string from;
  std::string body;
  // Instead of a body: a message posted to the table's window, by a view
  // on the table's game stage when `fromStage` is set.
  uint32_t post = 0;
  CTndVariant data;
  bool fromStage = false;
};

// A game message of hand 77 at table 5, hero at server seat 0 of six.
std::string Init() { return GameState("init", Compact(6)); }

class PokerTableVariantsTest : public CTableHandTest {
 public:
  // The cases' checks reach these through the test.
  using CTableHandTest::m_doubles;
  using CTableHandTest::SentOf;

  using TCheck = std::function<void(PokerTableVariantsTest&, CHandTable&)>;
  struct SCase {
    const char* name;
    std::function<void(ITndPokerTable::CPokerTableParameters&)> tableOf;
    bool resultPopup;
    std::vector<SStep> steps;
    TCheck check;
  };

  static ITndPokerTable::CPokerTableParameters VariantTable() {
    ITndPokerTable::CPokerTableParameters parameters = ScriptTable();
    parameters.instance = "inst";
    return parameters;
  }
  static SStep From(const std::string& from, const std::string& body) { return {from, body, 0, CTndVariant()}; }
  static SStep Table(const std::string& body) { return From("table", body); }
  static SStep Hand(const std::string& body) { return From("hand", body); }
  static SStep Post(uint32_t id, const CTndVariant& data = CTndVariant()) { return {"", "", id, data}; }
  static SStep FromStage(uint32_t id, const CTndVariant& data) { return {"", "", id, data, true}; }
  static CTndVariant Json(const std::string& text) { return tndpokerlib::testing::ParseJson(text); }

  void Run(const SCase& c) {
    SCOPED_TRACE(c.name);
    m_sentBaseline = m_master->Sent().size();
    ITndPokerTable::CPokerTableParameters parameters = VariantTable();
    if (c.tableOf) c.tableOf(parameters);
    std::shared_ptr<CHandTable> table = OpenHandTable(parameters);
    ASSERT_TRUE(table);
    table->SetResultPopup(c.resultPopup);
    for (const SStep& step : c.steps) {
      if (step.post != 0) {
        constexpr uint32_t kPassed = 0x7ffe0002;
        const int before = table->Count(kPassed);
        std::shared_ptr<libvint::IDisplayObject> sender;
        if (step.fromStage) {
          const std::lock_guard lock(table->GetModuleMutex());
          auto* stage = dynamic_cast<libvint::CDisplayObject*>(table->GetCurrentGameStage());
          if (stage != nullptr) sender = stage->GetSharedPtr();
        }
        m_window->PostMessage(sender, step.post, step.data);
        m_window->PostMessage(nullptr, kPassed, CTndVariant());
        ASSERT_TRUE(PassUntil([&] { return table->Count(kPassed) > before; }));
        continue;
      }
      const std::string from = step.from == "table" ? kTableJid : step.from == "hand" ? kHandJid : step.from;
      Deliver(*table, {{from, step.body}});
    }
    // What the table posted to itself meanwhile has been handled once a
    // message posted now arrives.
    constexpr uint32_t kSettled = 0x7ffe0003;
    m_window->PostMessage(nullptr, kSettled, CTndVariant());
    ASSERT_TRUE(PassUntil([&] { return table->Count(kSettled) > 0; }));
    const std::lock_guard lock(table->GetModuleMutex());
    c.check(*this, *table);
    table->SetResultPopup(false);
  }

  // A jackpot sit-and-go table with bonus time where the hero has just been
  // eliminated, on a fake clock made once the table is open (started at the
  // real time, after the window's juggler has run a while): `endedAt` is the
  // juggler's time of the elimination. Null when the table does not open.
  std::shared_ptr<CHandTable> OpenEliminatedJackpot(std::unique_ptr<CFakeClock>& clock, int64_t& endedAt) {
    ITndPokerTable::CPokerTableParameters parameters = VariantTable();
    parameters.cashGameId = 0;
    parameters.sngId = 12;
    parameters.extraTournamentId = 88;
    std::shared_ptr<CHandTable> table = OpenHandTable(parameters);
    if (!table) return nullptr;
    table->SetJackpotWithBonusTime();
    const int64_t realNowNs = platform::clock::MonotonicNs();
    clock = std::make_unique<CFakeClock>();
    clock->AdvanceNs(realNowNs);
    libvint::IJuggler* juggler = m_window->GetJuggler();
    const int64_t elapsedBefore = juggler->GetElapsedTime();
    const bool running = PassUntil([&] { return juggler->GetElapsedTime() - elapsedBefore > 1'000'000; });
    EXPECT_TRUE(running) << "the window's juggler runs";
    if (!running) return nullptr;
    Deliver(*table,
            {{kHandJid, Init()},
             {kTableJid, Body("leave", "\"instance\":\"inst\",\"errorcode\":\"ELIMINATED\",\"phs\":[\"4\",\"0\"]")}});
    if (HasFatalFailure()) return nullptr;
    endedAt = juggler->GetElapsedTime();
    return table;
  }

  std::shared_ptr<CRecordingSeatView> Seat(CHandTable& table, size_t index) {
    return std::dynamic_pointer_cast<CRecordingSeatView>(table.SeatViews()[index]);
  }
  std::string LastBoxText(CHandTable& table) {
    const auto boxes = table.Boxes();
    return boxes.empty() ? "" : boxes.back().text;
  }
};

TEST_F(PokerTableVariantsTest, TournamentTablesDivideTheBigBlindAndEndWithTheirResult) {
  const auto tournament = [](ITndPokerTable::CPokerTableParameters& p) {
    p.cashGameId = 0;
    p.mttTournamentId = 345;
  };
  const auto leave = [](const std::string& code, const std::string& phs) {
    return Table(Body("leave", "\"instance\":\"inst\",\"errorcode\":\"" + code + "\",\"phs\":" + phs));
  };
  const std::string railing = "\n\ntable.dialogs.mtt.startRailing";
  struct SEnd {
    const char* code;
    const char* phs;
    bool popup;
    std::string shown;
    int32_t buttons;
  };
  const SEnd ends[] = {
      {"ELIMINATED", "[\"7\",\"-\",\"-\"]", false, "message.ELIMINATED" + railing, 2},
      {"ELIMINATED", "[\"7\",\"-\",\"-\"]", true, "message.ELIMINATED" + railing, 0},
      {"ELIMINATED", "[\"7\",\"-\",\"5\"]", true,
       "message.ELIMINATED\ntable.tournament.winCelebration.wonInBounties!" + railing, 0},
      {"TOURFINISH", "[\"2\",\"50\",\"-\"]", false, "message.TOURFINISH" + railing, 2},
      {"TOURFINISH", "[\"2\",\"50\",\"-\"]", true, "message.TOURFINISH" + railing, 0},
      {"TOURFINISH", "[\"2\",\"50\",\"5\"]", true,
       "table.tournament.winCelebration.finish + table.tournament.winCelebration.inBounties!" + railing, 0},
      {"TOURWIN", "[\"1\",\"90\",\"-\"]", false, "message.TOURWIN", 1},
      {"TOURWIN", "[\"1\",\"90\",\"-\"]", true, "message.TOURWIN", 0},
      {"TOURWIN", "[\"1\",\"-\",\"5\"]", true, "message.TOURWIN\ntable.tournament.winCelebration.wonInBounties!", 0},
  };
  for (const SEnd& end : ends) {
    const SCase c{end.code,
                  tournament,
                  end.popup,
                  {Hand(GameState("init", Compact(6, {{15, "4000"}}))), leave(end.code, end.phs)},
                  [&](PokerTableVariantsTest&, CHandTable& table) {
                    SCOPED_TRACE(end.phs);
                    EXPECT_EQ(table.GetTableBigBlind(), 40) << "tournament blinds come in hundredths";
                    EXPECT_EQ(table.Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED), 1)
                        << "the player's tournament is over";
                    EXPECT_FALSE(table.HasLeft()) << "a tournament end keeps the table";
                    EXPECT_EQ(table.GetDataTableState()->GetHandId(), 0u);
                    if (end.popup) {
                      ASSERT_EQ(table.Popups().size(), 1u);
                      EXPECT_EQ(table.Popups()[0], end.shown);
                      EXPECT_TRUE(table.Boxes().empty());
                    } else {
                      ASSERT_EQ(table.Boxes().size(), 1u);
                      EXPECT_EQ(table.Boxes()[0].text, end.shown);
                      EXPECT_EQ(table.Boxes()[0].buttons, end.buttons);
                      EXPECT_EQ(table.Boxes()[0].arguments.size(), 3u) << "the result texts' arguments";
                    }
                  }};
    Run(c);
  }
}

TEST_F(PokerTableVariantsTest, RepliesAndNoticesOfTheTableVariants) {
  const auto sitAndGo = [](ITndPokerTable::CPokerTableParameters& p) {
    p.cashGameId = 0;
    p.sngId = 12;
  };
  const auto flash = [](const std::string& scope, const std::string& extra = "") {
    return Table(Body("notify\",\"promo", "\"popup\":{\"type\":\"flash\",\"scope\":" + scope +
                                              ",\"clientFlashNotificationId\":4},\"msg\":[2,5]" + extra));
  };
  CTndVariant connected;
  connected.SetKey("state", 3);
  CTndVariant reconnecting;
  reconnecting.SetKey("state", 4);
  const SCase cases[] = {
      {"sit-and-go: reference id, then the end",
       sitAndGo,
       false,
       {Table(Body("hello\",\"ok", "\"instance\":\"inst\",\"tid\":4711,\"refid\":77")), Hand(Init()),
        Table(Body("leave", "\"instance\":\"inst\",\"errorcode\":\"ELIMINATED\",\"phs\":[\"4\",\"0\"]"))},
       [](PokerTableVariantsTest& test, CHandTable& table) {
         const auto subscribe = test.SentOf("details_subscribe", true);
         ASSERT_EQ(subscribe.size(), 1u);
         EXPECT_EQ(JsonOf(subscribe[0].params), "{\"v\":{\"id\":77,\"limitplayerupdates\":true,\"type\":\"SNG\"}}");
         const auto unsubscribe = test.SentOf("details_unsubscribe", true);
         ASSERT_EQ(unsubscribe.size(), 1u);
         EXPECT_EQ(JsonOf(unsubscribe[0].params), "{\"v\":{\"ids\":[77]}}");
         EXPECT_EQ(table.Parameters().extraTournamentId, 0u);
         EXPECT_EQ(table.Parameters().tableId, 0u);
         EXPECT_EQ(test.LastBoxText(table), "message.ELIMINATED\n\ntable.dialogs.sng.playAnother");
         EXPECT_EQ(table.Boxes().back().buttons, 2);
         for (const auto& seat : table.SeatViews()) EXPECT_FALSE(seat->IsShown());
       }},
      {"reconnection asks for the hand's state",
       nullptr,
       false,
       {Hand(Init()), Post(tndpokerlib::VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, reconnecting),
        Post(tndpokerlib::VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, connected)},
       [](PokerTableVariantsTest& test, CHandTable& table) {
         const auto status = test.SentOf("status");
         ASSERT_EQ(status.size(), 1u) << "not while reconnecting";
         EXPECT_EQ(status[0].address, kHandJid);
         EXPECT_EQ(JsonOf(status[0].params), "{\"v\":{\"hid\":77}}");
         EXPECT_EQ(test.Seat(table, 0)->connectionState, 3);
       }},
      {"table moved",
       nullptr,
       false,
       {Hand(Init()), Table(Body("hello\",\"ok", "\"instance\":\"inst\",\"tid\":6")),
        Table(Body("hello\",\"ok", "\"instance\":\"inst\",\"tid\":6"))},
       [](PokerTableVariantsTest& test, CHandTable& table) {
         const auto moved = table.Payloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ID_CHANGED);
         ASSERT_EQ(moved.size(), 2u) << "the hand's table, then the new one; the same id again posts nothing";
         EXPECT_EQ(moved[0].ToUInt64(), 5u);
         EXPECT_EQ(moved[1].ToUInt64(), 6u);
         EXPECT_EQ(table.Parameters().tableId, 6u);
         table.OnConfirmedGameExitRequest(false);
         const auto leave = test.SentOf("leave");
         ASSERT_EQ(leave.size(), 1u);
         EXPECT_EQ(JsonOf(leave[0].params), "{\"v\":{\"instance\":\"inst\",\"tid\":6}}");
       }},
      {"low big blind from another hand address",
       nullptr,
       false,
       {Hand(GameState("act", Compact(6), "\"d\":[1,2,100]")),
        From(kOtherHandJid, Body("lowbb", "\"instance\":\"inst\",\"warn\":true")),
        From(kOtherHandJid, Body("lowbb", "\"instance\":\"other\",\"warn\":false"))},
       [](PokerTableVariantsTest& test, CHandTable& table) {
         EXPECT_EQ(table.Parameters().handJid, kHandJid) << "the notice never moves the hand address";
         const auto tag = table.GetDataTableState()->GetTagData();
         ASSERT_TRUE(tag && tag->GetAct() != nullptr) << "nor replaces the last message's records";
         EXPECT_EQ(test.Seat(table, 0)->lowBBWarnings, std::vector<bool>{true});
       }},
      {"notification scopes",
       nullptr,
       false,
       {flash("[\"all\"]"), flash("[\"alltables\"]"), flash("[\"tables\",[\"x\",\"inst\"]]"), flash("[\"tables\"]"),
        flash("[\"tables\",[\"x\"]]"), flash("[\"lobby\"]"), flash("[]"),
        flash("[\"all\"]", ",\"props\":{\"excluded\":[\"FR\"]}"),
        flash("[\"all\"]", ",\"props\":{\"excludedcountries\":[\"DE\",\"FR\"]}"),
        Table(Body("notify\",\"promo",
                   "\"popup\":{\"type\":\"modal\",\"scope\":[\"all\"]},\"msg\":[1,0],"
                   "\"props\":{\"body\":\"{0} and {1}\",\"ph\":[\"a\",\"b\"]}"))},
       [](PokerTableVariantsTest& test, CHandTable& table) {
         ASSERT_TRUE(test.m_doubles->notifications);
         ASSERT_EQ(test.m_doubles->notifications->records.size(), 3u) << "all, all tables, this table";
         EXPECT_EQ(JsonOf(test.m_doubles->notifications->records[0]),
                   "{\"v\":{\"category\":2,\"clientFlashNotificationId\":4,\"kind\":\"promo\",\"number\":5,"
                   "\"ph\":[],\"props\":null}}");
         EXPECT_EQ(table.Popups(), std::vector<std::string>{"modal a and b"});
       }},
      {"prize drops: this table, the excluded player, a huge timer",
       nullptr,
       false,
       {Hand(Init()),
        Table(Body("notify\",\"prizedrop", "\"tid\":5,\"hid\":77,\"tier\":2,\"timer\":10,\"hrprize\":\"10 EUR\"")),
        Table(Body("notify\",\"prizedrop", "\"tid\":6,\"hid\":77,\"tier\":2,\"timer\":10")),
        Table(Body("notify\",\"prizedrop",
                   "\"tid\":5,\"hid\":77,\"tier\":3,\"timer\":10,\"excludedcountries\":[\"FR\"]")),
        Table(Body("notify\",\"prizedrop", "\"tid\":5,\"hid\":77,\"tier\":4,\"timer\":1e15")),
        Table(Body("notify\",\"prizedrop", "\"tid\":5,\"hid\":77,\"tier\":5,\"timer\":-3")),
        Table(Body("notify\",\"launchpromodrop", "\"tid\":5,\"tier\":\"gold\",\"timer\":15"))},
       [](PokerTableVariantsTest& test, CHandTable& table) {
         EXPECT_EQ(table.Popups(),
                   (std::vector<std::string>{"prizedrop 2 10000 10 EUR", "prizedrop 4 86400000 ", "prizedrop 5 0 "}));
         EXPECT_EQ(test.LastBoxText(table), "promo.launchPromo.goldWin");
         EXPECT_EQ(table.Boxes().back().timeout, 15000);
       }},
      {"seat numbers from the server are compared, never indexed",
       nullptr,
       false,
       {Hand(Init()), Hand(Body("emote", "\"instance\":\"inst\",\"seat\":99")),
        Hand(Body("emote", "\"instance\":\"inst\",\"seat\":-1")),
        Hand(Body("emote", "\"instance\":\"inst\",\"seat\":\"2\""))},
       [](PokerTableVariantsTest& test, CHandTable& table) {
         int emotes = 0;
         for (size_t i = 0; i < table.SeatViews().size(); ++i) emotes += test.Seat(table, i)->emotes;
         EXPECT_EQ(emotes, 1);
         EXPECT_EQ(test.Seat(table, 2)->emotes, 1) << "server seat 2 with the hero at 0";
       }},
      {"bounties: applied whole, or not at all",
       nullptr,
       false,
       {Hand(Init()),
        FromStage(109235, Json("[[\"\",0,\"real\"],[\"5\",0,\"real\"],[\"\",0,\"real\"],[\"7\",0,\"play\"]]")),
        FromStage(109235, Json("[[\"\",0,\"real\"],[\"9\",0,\"real\"],[\"8\",0]]")),
        FromStage(109235, Json("[[\"\",0,\"real\"],[\"9\",0,\"real\"],[\"\",0,\"real\"],[\"\",0,\"real\"],"
                               "[\"\",0,\"real\"],[\"\",0,\"real\"],[\"\",0,\"real\"],[\"\",0,\"real\"],"
                               "[\"\",0,\"real\"],[\"\",0,\"real\"],[\"4\",0,\"real\"]]"))},
       [](PokerTableVariantsTest& test, CHandTable& table) {
         EXPECT_EQ(test.Seat(table, 1)->bounty, "5") << "server seat 1 with the hero at 0";
         EXPECT_EQ(test.Seat(table, 3)->bounty, "7");
         // A malformed entry, and a bounty for a seat no view shows, refuse
         // the whole array: the valid entries before them change nothing.
         for (size_t i = 0; i < table.SeatViews().size(); ++i) EXPECT_NE(test.Seat(table, i)->bounty, "9");
       }},
      {"a refused message changes nothing and the drain goes on",
       nullptr,
       false,
       {Hand(Init()), Hand(Body("act", "\"hid\":78,\"tid\":5,\"p\":[\"inst\",0,0],\"c\":\"broken\",\"d\":[1,3,500]")),
        Hand(GameState("pturn", Compact(6, {{9, "3"}}), "\"d\":[1,15,0]"))},
       [](PokerTableVariantsTest&, CHandTable& table) {
         const CTndPokerDataTableState* model = table.GetDataTableState();
         EXPECT_EQ(model->GetHandId(), 77u);
         EXPECT_EQ(model->GetActionId(), 3);
         ASSERT_TRUE(model->GetTagData() && model->GetTagData()->GetPturn() != nullptr);
       }},
      {"hello for another instance answers nothing",
       nullptr,
       false,
       {Table(Body("hello\",\"init", "\"instance\":\"other\",\"tid\":4711")),
        Table(Body("hello\",\"init", "\"instance\":\"inst\",\"tid\":4711"))},
       [](PokerTableVariantsTest& test, CHandTable& table) {
         const auto hello = test.SentOf("hello");
         ASSERT_EQ(hello.size(), 1u);
         EXPECT_EQ(hello[0].address, kTableJid);
         EXPECT_EQ(table.Parameters().tableJid, kTableJid);
       }},
  };
  for (const SCase& c : cases) Run(c);
}

TEST_F(PokerTableVariantsTest, ATableUpdateDuringAHandIsLoggedAndActionsComeOnlyFromTheTable) {
  // The client log of this test alone, in documents of its own.
  CTempDir home;
  const std::optional<platform::folders::STestRoots> previousRoots = platform::folders::GetTestRoots();
  platform::folders::STestRoots roots = previousRoots.value_or(platform::folders::STestRoots{});
  roots.documents = home.Path() + "documents";
  platform::folders::UseTestRoots(roots);
  CTndPathResolver::GetInstance()->ResetForTests();
  CTndPathResolver::GetInstance()->SetApplicationName("MorvikPoker");
  const libvint::CLibVintaroLogger logger;
  const auto logged = [&](const std::string& text) {
    CClientLog::GetInstance()->Flush();
    std::ifstream in(std::string(CTndPathResolver::GetInstance()->GetDocRoot()) + "/Poker_log.txt");
    const std::string log((std::istreambuf_iterator<char>(in)), {});
    return log.find(text) != std::string::npos;
  };
  std::shared_ptr<CHandTable> table = OpenHandTable(VariantTable());
  ASSERT_TRUE(table);
  Deliver(*table, {{kHandJid, GameState("pturn", Compact(6, {{13, "1"}}), "\"d\":[0,15,0,[[0],[1]]]")}});
  Deliver(*table, {{kTableJid, Body("tupdate",
                                    "\"instance\":\"inst\",\"tid\":5,\"p\":[\"inst\",0,0],"
                                    "\"d\":[\"s0|s1\",[1,1],[1,1],[900,900],0]")}});
  EXPECT_TRUE(logged("[CTndPokerTableBase::UpdateGameState] A table update arrived during hand 77 (street 1) at inst"));
  if (previousRoots) {
    platform::folders::UseTestRoots(*previousRoots);
  } else {
    platform::folders::UseSystemRoots();
  }
  CTndPathResolver::GetInstance()->ResetForTests();

  // A sender on a stage that is not the table's is refused; no sender is the table's own.
  auto foreign = std::dynamic_pointer_cast<libvint::IDisplayObject>(m_owner);
  m_window->PostMessage(foreign, tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_CHECK, CTndVariant());
  m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_FOLD, Json("{\"hPos\":0,\"vPos\":25}"));
  ASSERT_TRUE(PassUntil([&] { return !SentOf("fold").empty(); }));
  EXPECT_TRUE(SentOf("check").empty());
  EXPECT_EQ(JsonOf(SentOf("fold")[0].params),
            "{\"v\":{\"aid\":1,\"coord\":[0,25],\"cost\":0,\"hid\":77,\"sitout\":0}}");
}

TEST_F(PokerTableVariantsTest, AJackpotSitAndGoAsksToPlayAnotherOnceTheBonusTimeRanOut) {
  std::unique_ptr<CFakeClock> clock;
  int64_t endedAt = 0;
  std::shared_ptr<CHandTable> table = OpenEliminatedJackpot(clock, endedAt);
  ASSERT_TRUE(table);
  libvint::IJuggler* juggler = m_window->GetJuggler();
  // The definition's "delayBonusTimeDisplayPlayAgainScreen": 5 seconds.
  clock->AdvanceMs(4999);
  ASSERT_TRUE(PassUntil([&] { return juggler->GetElapsedTime() >= endedAt + 4999; }));
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_TRUE(table->Boxes().empty()) << "not before the bonus time";
  clock->AdvanceMs(1);
  ASSERT_TRUE(PassUntil([&] { return !table->Boxes().empty(); }));
  EXPECT_EQ(table->Boxes()[0].text, "message.ELIMINATED\n\ntable.dialogs.sng.playAnother");
  EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BONUS_TIME_PLAY_ANOTHER), 1) << "on the table's thread";
}

// The wait is the verification's time-out: the answer for this table's
// instance asks at once, an answer for another table's leaves the wait.
TEST_F(PokerTableVariantsTest, ABonusTimeAnswerForTheTablesInstanceAsksToPlayAnotherAtOnce) {
  std::unique_ptr<CFakeClock> clock;
  int64_t endedAt = 0;
  std::shared_ptr<CHandTable> table = OpenEliminatedJackpot(clock, endedAt);
  ASSERT_TRUE(table);
  const std::string instance = table->GetInstanceId().c_str();
  ASSERT_FALSE(instance.empty());
  using tndpokerlib::VRM_TNDPOKERLIB_BONUSTIME_TOKEN_VERIFICATION_FINISHED;
  m_window->PostMessage(nullptr, VRM_TNDPOKERLIB_BONUSTIME_TOKEN_VERIFICATION_FINISHED,
                        Json(R"({"instance": "another"})"));
  ASSERT_TRUE(PassUntil([&] { return table->Count(VRM_TNDPOKERLIB_BONUSTIME_TOKEN_VERIFICATION_FINISHED) == 1; }));
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_TRUE(table->Boxes().empty()) << "another table's answer";
  m_window->PostMessage(nullptr, VRM_TNDPOKERLIB_BONUSTIME_TOKEN_VERIFICATION_FINISHED,
                        Json(R"({"instance": ")" + instance + R"("})"));
  ASSERT_TRUE(PassUntil([&] { return !table->Boxes().empty(); })) << "the answer, long before the time-out";
  EXPECT_EQ(table->Boxes()[0].text, "message.ELIMINATED\n\ntable.dialogs.sng.playAnother");
  // The time-out was dropped with the question: it asks no second time.
  libvint::IJuggler* juggler = m_window->GetJuggler();
  clock->AdvanceMs(6000);
  ASSERT_TRUE(PassUntil([&] { return juggler->GetElapsedTime() >= endedAt + 6000; }));
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_EQ(table->Boxes().size(), 1u);
  EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BONUS_TIME_PLAY_ANOTHER), 0);
  // Nor does a time-out that was already on its way when the answer came.
  table->PostTableMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BONUS_TIME_PLAY_ANOTHER);
  ASSERT_TRUE(PassUntil([&] { return table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BONUS_TIME_PLAY_ANOTHER) == 1; }));
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_EQ(table->Boxes().size(), 1u);
}

TEST_F(PokerTableVariantsTest, APauseHoldsTheBonusTimeAndAResumeStartsItOverAndAsksAgain) {
  std::unique_ptr<CFakeClock> clock;
  int64_t endedAt = 0;
  std::shared_ptr<CHandTable> table = OpenEliminatedJackpot(clock, endedAt);
  ASSERT_TRUE(table);
  libvint::IJuggler* juggler = m_window->GetJuggler();
  const auto advanceTo = [&](int64_t ms, int64_t at) {
    clock->AdvanceMs(ms);
    ASSERT_TRUE(PassUntil([&] { return juggler->GetElapsedTime() >= at; }));
    for (int i = 0; i < 3; ++i) Pass();
  };
  advanceTo(3000, endedAt + 3000);
  const int checksBefore = table->BonusTimeChecks();
  table->OnAppPause();
  advanceTo(10000, endedAt + 13000);
  EXPECT_TRUE(table->Boxes().empty()) << "a paused bonus time does not run out";
  table->OnAppResume();
  EXPECT_EQ(table->BonusTimeChecks(), checksBefore + 1) << "the offer is verified again";
  advanceTo(4999, endedAt + 17999);
  EXPECT_TRUE(table->Boxes().empty()) << "the whole delay again after the resume";
  clock->AdvanceMs(1);
  ASSERT_TRUE(PassUntil([&] { return !table->Boxes().empty(); }));
  EXPECT_EQ(table->Count(tndpokerlib::VRM_TNDPOKERLIB_TABLE_BONUS_TIME_PLAY_ANOTHER), 1);
}

TEST(TableDelayTest, ServerSecondsBecomeDelaysWithinADay) {
  const struct {
    int64_t seconds;
    int32_t ms;
  } cases[] = {{-3, 0}, {0, 0}, {15, 15000}, {86400, 86400000}, {86401, 86400000}, {INT64_MAX, 86400000}};
  for (const auto& c : cases) EXPECT_EQ(tndpokerlib::TndTableDelayMs(c.seconds), c.ms) << c.seconds;
}

}  // namespace
}  // namespace tabletest
