#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/null_promotions_hub.h"
#include "tests/tndpokerlib/data/daily_specials_item_stub.h"
#include "tests/tndpokerlib/table/variants/cash_table_fixture.h"
#include "tndpokerlib/data/idaily_specials_promotion_provider_item.h"
#include "tndpokerlib/data/ipromotions_helper_service.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tabletest {
namespace {

using tndpokerlib::testing::ParseJson;

const std::vector<uint32_t> kCashPosts = {
    tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED,  tndpokerlib::VRM_TNDPOKERLIB_CASH_BUYIN_ACCEPTED,
    tndpokerlib::VRM_TNDPOKERLIB_CASH_BUYIN_REFUSED,        tndpokerlib::VRM_TNDPOKERLIB_CASH_AUTO_TOPUP_SENT,
    tndpokerlib::VRM_TNDPOKERLIB_CASH_FIRST_BUYIN_ACCEPTED, tndpokerlib::VRM_TNDPOKERLIB_TABLE_POST_EARLY_STATE};
constexpr const char* kExclusion = "cashGamesAutoTopUpExcludedJurisdictions";

// The scripted hand's hero decides for the first time here: seated with
// 99.00 at a big blind of 1.00, at table 4711.
constexpr const char* kHeroFirstTurn = R"("d":[2,15,0)";
constexpr const char* kHandsFirstBlinds = R"("tags":["blinds"])";

class CashGameTableTest : public CCashTableTest {
 protected:
  // The configuration's exclusion list, as JSON; empty for an empty list.
  void Exclude(const std::string& list) {
    Configure(R"({")" + std::string(kExclusion) + R"(": )" + (list.empty() ? std::string("[]") : list) + "}");
  }
  // The "buyin" amounts the master connection sent, in order.
  std::vector<int64_t> TopUps() {
    std::vector<int64_t> amounts;
    for (const auto& sent : SentOf("buyin")) {
      CTndVariant params = sent.params;
      amounts.push_back(params.GetOrAdd("amount")->ToInt64());
    }
    return amounts;
  }
  bool PopupShown(CTestCashTable& table) {
    const std::lock_guard lock(table.GetModuleMutex());
    return table.GetBuyInPopup() && table.GetBuyInPopup()->IsShown();
  }
  bool Closed(int64_t id) {
    return PassUntil([&] { return Modules()->GetGameModule(id) == nullptr; });
  }
  // Confirms leaving twice, as a second click of the window's close would,
  // and waits until the table is gone; only what leaving sent is looked at.
  void Leave(CTestCashTable& table) {
    const int64_t id = m_moduleId;
    m_sentBaseline = m_master->Sent().size();
    m_window->PostMessage(nullptr, kConfirmLeaving, CTndVariant());
    m_window->PostMessage(nullptr, kConfirmLeaving, CTndVariant());
    ASSERT_TRUE(Closed(id)) << table.IsClosing();
  }
};

TEST_F(CashGameTableTest, ServerRowsPostWhatTheyAnnounceAndDriveThePopup) {
  struct SCase {
    const char* name;
    bool popup;
    bool autoTopUp;
    // The exclusion list of the configuration, as JSON; empty for none.
    std::string excluded;
    int64_t balance;
    std::vector<std::string> bodies;
    std::vector<uint32_t> posts;
    bool shownAfter;
    // Entries of "lastPlayedCG" afterwards.
    size_t lastPlayed;
  };
  const std::string offer =
      R"({"tags":["onestep","buyin"],"payLoad":{"instance":"cg000001","tickets":[],"realbuyrange":[2000,10000]}})";
  const std::string ok = R"({"tags":["buyin","ok"],"payLoad":{"instance":"cg000001","result":{}}})";
  const std::string refused =
      R"({"tags":["buyin","error"],"payLoad":{"instance":"cg000001","errorcode":"INSUFFICIENT_FUNDS"}})";
  const std::string lowStack = R"({"tags":["lowstack"],"payLoad":{"instance":"cg000001","buyrange":[2000,10000]}})";
  const SCase cases[] = {
      {"the one-step offer opens the popup",
       true,
       false,
       "",
       5000,
       {offer},
       {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED},
       true,
       0},
      {"the one-step offer without a popup only asks for attention",
       false,
       false,
       "",
       5000,
       {offer},
       {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED},
       false,
       0},
      {"another one-step reply does nothing",
       true,
       false,
       "",
       5000,
       {R"({"tags":["onestep","ok"],"payLoad":{"instance":"cg000001"}})"},
       {},
       false,
       0},
      {"the first accepted buy-in records the game",
       true,
       false,
       "",
       5000,
       {offer, ok},
       {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, tndpokerlib::VRM_TNDPOKERLIB_CASH_FIRST_BUYIN_ACCEPTED,
        tndpokerlib::VRM_TNDPOKERLIB_CASH_BUYIN_ACCEPTED},
       false,
       1},
      {"a second accepted buy-in is no first one",
       true,
       false,
       "",
       5000,
       {offer, ok, ok},
       {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED, tndpokerlib::VRM_TNDPOKERLIB_CASH_FIRST_BUYIN_ACCEPTED,
        tndpokerlib::VRM_TNDPOKERLIB_CASH_BUYIN_ACCEPTED, tndpokerlib::VRM_TNDPOKERLIB_CASH_BUYIN_ACCEPTED},
       false,
       1},
      {"an accepted buy-in without a popup",
       false,
       false,
       "",
       5000,
       {ok},
       {tndpokerlib::VRM_TNDPOKERLIB_CASH_BUYIN_ACCEPTED},
       false,
       0},
      {"a refused buy-in",
       true,
       false,
       "",
       5000,
       {refused},
       {tndpokerlib::VRM_TNDPOKERLIB_CASH_BUYIN_REFUSED},
       false,
       0},
      {"a refused buy-in without a popup",
       false,
       false,
       "",
       5000,
       {refused},
       {tndpokerlib::VRM_TNDPOKERLIB_CASH_BUYIN_REFUSED},
       false,
       0},
      {"low stack with the top-up off opens the popup",
       true,
       false,
       "",
       5000,
       {lowStack},
       {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED},
       true,
       0},
      {"low stack with the top-up on and funds for a big blind stays silent",
       true,
       true,
       "",
       100,
       {lowStack},
       {},
       false,
       0},
      {"low stack with the top-up on and funds below a big blind",
       true,
       true,
       "",
       99,
       {lowStack},
       {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED},
       true,
       0},
      {"low stack with the top-up on in an excluded jurisdiction",
       true,
       true,
       R"("all")",
       5000,
       {lowStack},
       {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED},
       true,
       0},
      {"low stack with the top-up on and no popup stays silent", false, true, "", 5000, {lowStack}, {}, false, 0},
      {"low stack with the top-up off and no popup only asks for attention",
       false,
       false,
       "",
       5000,
       {lowStack},
       {tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED},
       false,
       0},
      {"post early with its state",
       true,
       false,
       "",
       5000,
       {R"({"tags":["postearly"],"payLoad":{"instance":"cg000001","postearly":1}})"},
       {tndpokerlib::VRM_TNDPOKERLIB_TABLE_POST_EARLY_STATE},
       false,
       0},
      {"post early without its state",
       true,
       false,
       "",
       5000,
       {R"({"tags":["postearly"],"payLoad":{"instance":"cg000001"}})"},
       {},
       false,
       0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Exclude(c.excluded);
    SetSetting("autoTopUpToInitialBuyinInCashGames", CTndVariant(c.autoTopUp));
    SetSetting(CCashGameTableLibBase::kLastPlayedKey, ParseJson("[]"));
    Balance(c.balance);
    m_cashDefinition = c.popup ? kCashDefinition : m_definitionPath;
    std::shared_ptr<CTestCashTable> table = OpenCashTable();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->GetBuyInPopup() != nullptr, c.popup);
    DeliverScriptThrough(*table, kHandsFirstBlinds);
    for (const std::string& body : c.bodies) FromTable(*table, body);
    Settle(*table);
    EXPECT_EQ(table->Seen(kCashPosts), c.posts);
    for (const CTndVariant& instance : table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED))
      EXPECT_EQ(instance.ToString(), "cg000001");
    EXPECT_EQ(PopupShown(*table), c.shownAfter);
    EXPECT_EQ(Setting(CCashGameTableLibBase::kLastPlayedKey).Count(), c.lastPlayed);
    EXPECT_TRUE(SentOf("buyin").empty()) << "the server rows send nothing themselves";
    Modules()->DestroyGameModule(m_moduleId, true, false);
  }
}

TEST_F(CashGameTableTest, TheFirstAcceptedBuyInPutsTheGameFirstInTheLastPlayedList) {
  SetSetting(CCashGameTableLibBase::kLastPlayedKey,
             ParseJson(R"([{"gameId":7,"time":1},{"gameId":101,"time":2},{"gameId":8,"time":3},{"gameId":9,"time":4},
                           {"gameId":10,"time":5}])"));
  Balance(5000);
  std::shared_ptr<CTestCashTable> table = OpenCashTable();
  ASSERT_TRUE(table);
  FromTable(
      *table,
      R"({"tags":["onestep","buyin"],"payLoad":{"instance":"cg000001","tickets":[],"realbuyrange":[2000,10000]}})");
  FromTable(*table, R"({"tags":["buyin","ok"],"payLoad":{"instance":"cg000001","result":{}}})");
  Settle(*table);
  CTndVariant list = Setting(CCashGameTableLibBase::kLastPlayedKey);
  ASSERT_EQ(list.Count(), 5u) << "at most five, each game once";
  std::vector<int32_t> ids;
  for (const TndVariantPtr& entry : list.GetVector()) ids.push_back(entry->GetOrAdd("gameId")->ToInt32());
  EXPECT_EQ(ids, (std::vector<int32_t>{101, 7, 8, 9, 10}));
}

TEST_F(CashGameTableTest, AutomaticTopUpSendsOnlyWhatIsAllowedOnceAHandAndCapped) {
  enum EStep { kFold, kFinished, kFinishedElsewhere, kManual };
  struct SCase {
    const char* name;
    std::string excluded;
    bool setting;
    int64_t balance;
    // The initial buy-in the tables manager keeps for the instance.
    int64_t target;
    std::vector<EStep> steps;
    std::vector<int64_t> sent;
  };
  // The hero sits with 99.00 of the range's 100.00.
  const SCase cases[] = {
      {"a fold tops up to the initial buy-in", "", true, 5000, 10000, {kFold}, {100}},
      {"capped by the target minus the stack", "", true, 5000, 9950, {kFold}, {50}},
      {"capped by the funds", "", true, 30, 10000, {kFold}, {30}},
      {"capped by what the range still allows", "", true, 5000, 20000, {kFold}, {100}},
      {"a stack at the target gets nothing", "", true, 5000, 9900, {kFold}, {}},
      {"nothing to add without funds", "", true, 0, 10000, {kFold}, {}},
      {"no target anywhere", "", true, 5000, 0, {kFold, kFinished}, {}},
      {"the setting off", "", false, 5000, 10000, {kFold, kFinished}, {}},
      {"\"all\" as the whole list excludes everyone", R"("all")", true, 5000, 10000, {kFold, kFinished}, {}},
      {"\"all\" as an element is no jurisdiction", R"(["all"])", true, 5000, 10000, {kFold}, {100}},
      {"the player's jurisdiction in the list", R"(["NL","DK"])", true, 5000, 10000, {kFold, kFinished}, {}},
      {"a manual top-up suppresses the hand's", "", true, 5000, 10000, {kManual, kFold, kFinished}, {}},
      {"a manual top-up counts for its hand only", "", true, 5000, 10000, {kManual, kFinished, kFold}, {100}},
      {"a top-up at the fold is not repeated when the hand ends", "", true, 5000, 10000, {kFold, kFinished}, {100}},
      {"the hand's end tops up without a fold", "", true, 5000, 10000, {kFinished}, {100}},
      {"the next hand may top up again", "", true, 5000, 10000, {kFold, kFinished, kFold}, {100, 100}},
      {"another instance's hand end tops up nothing", "", true, 5000, 10000, {kFinishedElsewhere}, {}},
      {"another instance's hand end still clears the hand's flags",
       "",
       true,
       5000,
       10000,
       {kFold, kFinishedElsewhere, kFinished},
       {100, 100}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Exclude(c.excluded);
    SetSetting("autoTopUpToInitialBuyinInCashGames", CTndVariant(c.setting));
    Balance(c.balance);
    std::shared_ptr<CTestCashTable> table = OpenCashTable();
    ASSERT_TRUE(table);
    m_manager->StoreCashGameInitialBuyIn("cg000001", c.target);
    DeliverScriptThrough(*table, kHeroFirstTurn);
    m_sentBaseline = m_master->Sent().size();
    for (EStep step : c.steps) {
      switch (step) {
        case kFold:
          PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_FOLD);
          break;
        case kManual: {
          CTndVariant amount;
          amount.SetInt64(100);
          PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_CASH_TOPUP_SENT, amount);
          break;
        }
        case kFinished:
          PostWithoutSender(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_HAND_FINISHED,
                            ParseJson(R"({"instance":"cg000001","hid":9001})"));
          break;
        case kFinishedElsewhere:
          PostWithoutSender(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_HAND_FINISHED,
                            ParseJson(R"({"instance":"cg000002","hid":9001})"));
          break;
      }
    }
    EXPECT_EQ(TopUps(), c.sent);
    std::vector<int64_t> announced;
    for (const CTndVariant& amount : table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_CASH_AUTO_TOPUP_SENT))
      announced.push_back(amount.ToInt64());
    EXPECT_EQ(announced, c.sent) << "each top-up sent is announced with its amount";
    for (const auto& sent : SentOf("buyin")) {
      CTndVariant params = sent.params;
      EXPECT_EQ(sent.address, tndpokerlib::testing::kTableJid);
      EXPECT_EQ(params.GetOrAdd("tid")->ToInt64(), 4711);
      EXPECT_EQ(params.GetOrAdd("instance")->ToString(), "cg000001");
    }
    Modules()->DestroyGameModule(m_moduleId, true, false);
  }
}

TEST_F(CashGameTableTest, TheTopUpLeavesBeforeTheFold) {
  SetSetting("autoTopUpToInitialBuyinInCashGames", CTndVariant(true));
  Balance(5000);
  std::shared_ptr<CTestCashTable> table = OpenCashTable();
  ASSERT_TRUE(table);
  m_manager->StoreCashGameInitialBuyIn("cg000001", 10000);
  DeliverScriptThrough(*table, kHeroFirstTurn);
  m_sentBaseline = m_master->Sent().size();
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_ACTION_FOLD);
  std::vector<std::string> order;
  const auto all = m_master->Sent();
  for (size_t i = m_sentBaseline; i < all.size(); ++i) {
    CTndObject command(all[i].json.c_str());
    TTndString<char> action;
    command.GetString("action", action);
    order.push_back(action.c_str());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"buyin", "fold"}));
}

TEST_F(CashGameTableTest, JoinErrorsShowTheirTextAndOnlyTheFatalOnesClose) {
  struct SCase {
    const char* name;
    std::string payload;
    // The box's text or language id; empty when no box shows.
    std::string box;
    bool closes;
  };
  const SCase cases[] = {
      {"too many instances", R"({"errorcode":"MAX_INSTANCES"})", "message.MAX_INSTANCES", true},
      {"already waiting", R"({"errorcode":"ALREADY_AT_QUEUE"})", "message.ALREADY_AT_QUEUE", true},
      {"a paused table", R"({"errorcode":"TABLE_PAUSED"})", "message.TABLE_PAUSED", true},
      {"a code the language has wins over the server's text", R"({"errorcode":"TOURCANCEL","errormsg":"srv"})",
       "message.TOURCANCEL", false},
      {"a code the language lacks shows the server's text", R"({"errorcode":"NO_SEATS","errormsg":"No seats left"})",
       "No seats left", false},
      {"without either the code itself", R"({"errorcode":"NO_SEATS"})", "NO_SEATS", false},
      {"a server text that is no text", R"({"errorcode":"NO_SEATS","errormsg":17})", "NO_SEATS", false},
      {"no code", R"({"errormsg":"No seats left"})", "", false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<CTestCashTable> table = OpenCashTable();
    ASSERT_TRUE(table);
    const int64_t id = m_moduleId;
    FromTable(*table, R"({"tags":["jointables","error"],"payLoad":)" + c.payload + "}");
    FromTable(*table, R"({"tags":["jointables","ok"],"payLoad":{"errorcode":"MAX_INSTANCES"}})");
    Settle(*table);
    const std::vector<std::string> boxes = table->Boxes();
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty());
      Modules()->DestroyGameModule(id, true, false);
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u) << "only the error reply shows a box";
    EXPECT_EQ(boxes[0], c.box);
    EXPECT_TRUE(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST).empty())
        << "nothing closes before the answer";
    table->Answer(0, 0);
    if (c.closes) {
      EXPECT_TRUE(Closed(id));
    } else {
      Settle(*table);
      EXPECT_TRUE(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST).empty());
      EXPECT_NE(Modules()->GetGameModule(id), nullptr);
      Modules()->DestroyGameModule(id, true, false);
    }
  }
}

TEST_F(CashGameTableTest, QueueNoticesShowTheWaitingScreenWithCountsOfAnyNumericKind) {
  struct SCase {
    const char* name;
    std::string games;
    // The waiting screen's calls; empty when the notice is ignored.
    std::vector<std::string> calls;
  };
  const std::vector<std::string> none;
  const SCase cases[] = {
      {"integers", R"([[101,2,1]])", {"limit 3", "table 101 0", "counts 2 2", "show"}},
      {"floating point is truncated and text is decimal",
       R"([[101,2.9,"1"]])",
       {"limit 3", "table 101 0", "counts 2 2", "show"}},
      {"truth values count as 0 and 1", R"([[101,true,false]])", {"limit 3", "table 101 0", "counts 1 3", "show"}},
      {"more than three missing stays at 0", R"([[101,"7",5]])", {"limit 3", "table 101 0", "counts 7 0", "show"}},
      {"a negative seated count misses three, not four",
       R"([[101,2,"-1"]])",
       {"limit 3", "table 101 0", "counts 2 3", "show"}},
      {"missing counts are 0", R"([[101]])", {"limit 3", "table 101 0", "counts 0 3", "show"}},
      {"further entries are not read", R"([[101,1,2],[102,9,9]])", {"limit 3", "table 101 0", "counts 1 1", "show"}},
      {"an empty list", R"([])", none},
      {"an empty entry", R"([[]])", none},
      {"an entry that is no list", R"([5])", none},
      {"no list", R"("101")", none},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<CTestCashTable> table = OpenCashTable();
    ASSERT_TRUE(table);
    ASSERT_TRUE(m_waiting);
    auto notice = table->CentredNotification();
    ASSERT_TRUE(notice);
    {
      const std::lock_guard lock(table->GetModuleMutex());
      EXPECT_TRUE(notice->IsShown());
      EXPECT_EQ(std::string(notice->GetMessage().c_str()), "You will be seated when the current hand ends");
    }
    const size_t before = m_waiting->Calls().size();
    FromTable(*table, R"({"tags":["notify","queue"],"payLoad":{"instance":"cg000001","games":)" + c.games + "}}");
    const std::vector<std::string> all = m_waiting->Calls();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.calls);
    {
      const std::lock_guard lock(table->GetModuleMutex());
      EXPECT_EQ(notice->IsShown(), c.calls.empty()) << "the centred text goes with a notice that counts";
    }
    Modules()->DestroyGameModule(m_moduleId, true, false);
    m_waiting.reset();
  }
}

// Leaving closes the table's window with its last stage: one table a test.
TEST_F(CashGameTableTest, LeavingWithoutASeatTakesTheInstanceOffTheWaitingListOnce) {
  std::shared_ptr<CTestCashTable> table = OpenCashTable();
  ASSERT_TRUE(table);
  Leave(*table);
  const auto joins = SentOf("jointables");
  ASSERT_EQ(joins.size(), 1u);
  CTndVariant params = joins[0].params;
  EXPECT_EQ(params.GetOrAdd("games")->GetType(), CTndVariant::TYPE_VECTOR);
  EXPECT_EQ(params.GetOrAdd("games")->Count(), 0u);
  EXPECT_EQ(params.GetOrAdd("instance")->ToString(), "cg000001");
  EXPECT_TRUE(SentOf("leave").empty());
}

TEST_F(CashGameTableTest, LeavingASeatLeavesNoWaitingList) {
  std::shared_ptr<CTestCashTable> table = OpenCashTable();
  ASSERT_TRUE(table);
  DeliverScriptThrough(*table, kHandsFirstBlinds);
  Leave(*table);
  EXPECT_TRUE(SentOf("jointables").empty());
  EXPECT_EQ(SentOf("leave").size(), 1u);
}

TEST_F(CashGameTableTest, TheMaximumBuyInIsReadOnceTheGameIsKnown) {
  std::shared_ptr<CTestCashTable> table = OpenCashTable();
  ASSERT_TRUE(table);
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_FALSE(table->IsBelowMaxBuyIn()) << "no hero yet";
  }
  DeliverScriptThrough(*table, kHandsFirstBlinds);
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_TRUE(table->IsBelowMaxBuyIn()) << "99.00 below 100.00";
  EXPECT_EQ(table->GetMaxBuyIn(), 10000);
}

TEST_F(CashGameTableTest, AGameMissingFromTheCashGamesIsNeverBelowItsMaximum) {
  std::shared_ptr<CTestCashTable> table =
      OpenCashTable([](ITndPokerTable::CPokerTableParameters& parameters) { parameters.cashGameId = 555; });
  ASSERT_TRUE(table);
  DeliverScriptThrough(*table, kHandsFirstBlinds);
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_FALSE(table->IsBelowMaxBuyIn());
  EXPECT_EQ(table->GetMaxBuyIn(), 0) << "read again at the next call";
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

// The board double with the highlights the table asks for.
class CHighlightBoard : public CRecordingBoard {
 public:
  explicit CHighlightBoard(tndpokerlib::ITndPokerTable& table) : CRecordingBoard(table) {}
  void HighlightCards(const CTndVariant& cards) override { Record("highlight " + std::string(cards.ToString())); }
  void ClearHighlights() override { Record("clear"); }
  std::vector<std::string> Calls() {
    const std::lock_guard lock(m_mutex);
    return m_calls;
  }

 private:
  void Record(const std::string& call) {
    const std::lock_guard lock(m_mutex);
    m_calls.push_back(call);
  }
  std::mutex m_mutex;
  std::vector<std::string> m_calls;
};

TEST_F(CashGameTableTest, TheFinishedHandHighlightsTheShownWinningCardsOnTheBoard) {
  struct SCase {
    const char* name;
    bool setting;
    bool shown;
    std::vector<std::string> calls;
  };
  const SCase cases[] = {
      {"the winner's shown cards", true, true, {"highlight qcqd"}},
      {"a hand won without showing clears them", true, false, {"clear"}},
      {"the setting off", false, true, {}},
  };
  std::shared_ptr<CHighlightBoard> board;
  tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
  factories.cardsContainer = [&board](ITndPokerTable& table) {
    board = std::make_shared<CHighlightBoard>(table);
    return board;
  };
  tndpokerlib::TndSetTableControlFactories(factories);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetSetting("highlightWinningHand", CTndVariant(c.setting));
    std::shared_ptr<CTestCashTable> table = OpenCashTable();
    ASSERT_TRUE(table);
    ASSERT_TRUE(board);
    DeliverScriptThrough(*table, R"("tags":["showcards"])");
    Settle(*table);
    EXPECT_TRUE(board->Calls().empty()) << "nothing before the hand is over";
    std::string finished;
    for (const auto& line : tndpokerlib::testing::ReadTableScript("cash_hand.jsonl")) {
      if (line.body.find(R"("tags":["finished"])") != std::string::npos) finished = line.body;
    }
    ASSERT_FALSE(finished.empty());
    if (!c.shown) {
      const std::string cards = R"(,[[1,"qcqd"]])";
      finished.erase(finished.find(cards), cards.size());
    }
    DeliverTo(*table, {{tndpokerlib::testing::kHandJid, finished}});
    Settle(*table);
    const std::vector<std::string> calls = board->Calls();
    // Every refresh of the finished hand asks again.
    ASSERT_GE(calls.size(), c.calls.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(c.calls.size())),
              c.calls);
    for (const std::string& call : calls) EXPECT_EQ(call, c.calls.empty() ? "" : c.calls[0]);
    Modules()->DestroyGameModule(m_moduleId, true, false);
    board.reset();
  }
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

TEST_F(CashGameTableTest, TheRebuyClickAndTheRefusedSitInOpenThePopup) {
  struct SCase {
    const char* name;
    bool popup;
    uint32_t id;
    bool shown;
  };
  const SCase cases[] = {
      {"the hero's rebuy area", true, tndpokerlib::VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED, true},
      {"a sit-in refused for a low stack", true, tndpokerlib::VRM_TNDPOKERLIB_TABLE_SITIN_LOWSTACK, true},
      {"the wheel alone", true, CCashGameTableLibBase::kMouseWheel, false},
      {"the rebuy area without a popup", false, tndpokerlib::VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED, false},
  };
  Balance(5000);
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_cashDefinition = c.popup ? kCashDefinition : m_definitionPath;
    std::shared_ptr<CTestCashTable> table = OpenCashTable();
    ASSERT_TRUE(table);
    DeliverScriptThrough(*table, kHandsFirstBlinds);
    PostFromStage(*table, c.id);
    EXPECT_EQ(PopupShown(*table), c.shown);
    // The same message without a sender is nobody's click.
    if (c.shown) {
      {
        const std::lock_guard lock(table->GetModuleMutex());
        table->GetBuyInPopup()->Show(false);
      }
      PostWithoutSender(*table, c.id, CTndVariant());
      EXPECT_FALSE(PopupShown(*table));
    }
    Modules()->DestroyGameModule(m_moduleId, true, false);
  }
}

}  // namespace
}  // namespace tabletest

namespace tabletest {
namespace {

// The daily special of cash game 101 (event 5) with its current leader.
class CDailySpecial : public tndpokerlib::testing::CDailySpecialsItemStub {
 public:
  int32_t AddLeaderboardWatcher(const TTndString<char>& watcher, int32_t gameId) override {
    Record("add " + std::string(watcher.c_str()) + " " + std::to_string(gameId));
    return gameId == 101 ? 5 : 0;
  }
  bool RemoveLeaderboardWatcher(const TTndString<char>& watcher) override {
    Record("remove " + std::string(watcher.c_str()));
    return true;
  }
  bool GetEventLeader(int32_t eventId, TTndString<char>& alias, uint64_t& amount) override {
    Record("leader " + std::to_string(eventId));
    alias = "bob";
    amount = 100;
    return true;
  }
  std::vector<std::string> Calls() {
    const std::lock_guard lock(m_mutex);
    return m_calls;
  }

 private:
  void Record(const std::string& call) {
    const std::lock_guard lock(m_mutex);
    m_calls.push_back(call);
  }
  std::mutex m_mutex;
  std::vector<std::string> m_calls;
};

class CDailySpecialsHub : public tndtest::CNullPromotionsHub {
 public:
  bool QueryItemInterface(const char* interfaceId, bool, void** out) override {
    if (std::string(interfaceId) != tndpokerlib::kDailySpecialsPromotionProviderItemId) return false;
    *out = static_cast<tndpokerlib::IDailySpecialsPromotionProviderItem*>(&item);
    return true;
  }

  CDailySpecial item;
};

TEST_F(CashGameTableTest, TheTableFollowsItsGamesDailySpecialUntilItLeaves) {
  auto hub = std::make_shared<CDailySpecialsHub>();
  m_container->RegisterService(tndpokerlib::kPromotionsHelperServiceGuid, hub);
  std::shared_ptr<CTestCashTable> table = OpenCashTable();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetDailySpecialEventId(), 5);
  DeliverScriptThrough(*table, kHandsFirstBlinds);
  const auto leaderAsks = [&] {
    const std::vector<std::string> calls = hub->item.Calls();
    return std::count(calls.begin(), calls.end(), "leader 5");
  };
  const auto seated = leaderAsks();
  EXPECT_GE(seated, 1) << "the seat views got the leader when they were made";
  PostWithoutSender(*table, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED, ParseJson(R"({"eventId":6})"));
  EXPECT_EQ(leaderAsks(), seated) << "another event's leader";
  PostWithoutSender(*table, tndpokerlib::VRM_TNDPOKERLIB_DAILY_SPECIALS_LEADER_UPDATED,
                    ParseJson(R"({"eventId":"5"})"));
  EXPECT_EQ(leaderAsks(), seated + 1);
  Leave(*table);
  const std::vector<std::string> calls = hub->item.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "add cg000001 101");
  EXPECT_EQ(calls.back(), "remove cg000001");
}

}  // namespace
}  // namespace tabletest
