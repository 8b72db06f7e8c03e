#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object.h"
#include "libvint/core/boss.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "libvint/widgets/widget_creators.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_user_settings_table.h"
#include "tndpokerlib/lobby/helpers/lobby_data_accessors.h"
#include "tests/tndpokerlib/parse_json.h"
#include "tests/tndpokerlib/table/variants/lumora20_table_test_support.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/variants/lumora20_cash_game_table_lib_base.h"

namespace tabletest {
namespace {

using tndpokerlib::CLumora20CashGameTableLibBase;
using tndpokerlib::testing::ParseJson;

TEST(Lumora20StakesThemeTest, TheGamesMinimumBuyInChoosesTheFelt) {
  const CTndVariant themes = ParseJson(R"({"100": {"backgroundId": 4001}, "1000": {"backgroundId": "4002"},
      "10000": {"backgroundId": 4003.0}, "50000": {"other": 1}})");
  const struct {
    int64_t minimumBuyIn;
    int32_t expected;
    const char* why;
  } cases[] = {
      {1000, 4002, "the entry of exactly that key (an id in text)"},
      {1500, 4002, "else the greatest key below it"},
      {9999, 4002, "one cent below the next key"},
      {10000, 4003, "an id written as a floating number"},
      {20, 4001, "below every key: the smallest key"},
      {60000, 7, "above every key: the greatest key, whose entry has no id, keeps the current one"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CLumora20CashGameTableLibBase::ChooseThemedBackground(themes, c.minimumBuyIn, 7), c.expected) << c.why;
  }
  EXPECT_EQ(CLumora20CashGameTableLibBase::ChooseThemedBackground(ParseJson(R"({"abc": {"backgroundId": 5}})"), 1, 7),
            5)
      << "a key that is no number counts as 0";
  EXPECT_EQ(CLumora20CashGameTableLibBase::ChooseThemedBackground(ParseJson(R"({"1": {"backgroundId": "x"}})"), 1, 7),
            7)
      << "an id that is no number keeps the current one";
  EXPECT_EQ(CLumora20CashGameTableLibBase::ChooseThemedBackground(ParseJson("{}"), 1, 7), 7);
  EXPECT_EQ(CLumora20CashGameTableLibBase::ChooseThemedBackground(ParseJson("[1]"), 1, 7), 7);
}

TEST(Lumora20BigPotTest, TheThresholdComesFromTheConfigurationBeforeTheDefinition) {
  const CTndVariant settings = ParseJson(R"({"bigPotPostFlopTotalPotValueBBScenarioActivaton": 40})");
  const CTndVariant configured(25);
  const CTndVariant configuredZero(0);
  EXPECT_EQ(CLumora20CashGameTableLibBase::ChooseBigPotThreshold(&configured, settings, 3), 25);
  EXPECT_EQ(CLumora20CashGameTableLibBase::ChooseBigPotThreshold(&configuredZero, settings, 3), 0)
      << "a configured 0 switches the scene off";
  EXPECT_EQ(CLumora20CashGameTableLibBase::ChooseBigPotThreshold(nullptr, settings, 3), 40);
  EXPECT_EQ(CLumora20CashGameTableLibBase::ChooseBigPotThreshold(nullptr, ParseJson("{}"), 3), 3);
}

TEST(Lumora20BigPotTest, TheScenePlaysFromTheFlopOnceTheTotalReachesTheThresholdInWholeBigBlinds) {
  CLumora20CashGameTableLibBase::SBigPotState base;
  base.threshold = 40;
  base.street = 1;
  base.bigBlind = 100;
  base.totalPot = 4000;
  EXPECT_TRUE(CLumora20CashGameTableLibBase::ShouldStartBigPot(base)) << "exactly threshold x big blind";
  const struct {
    void (*edit)(CLumora20CashGameTableLibBase::SBigPotState&);
    const char* why;
  } refusals[] = {
      {[](auto& s) { s.totalPot = 3999; }, "one cent less"},
      {[](auto& s) { s.threshold = 0; }, "a threshold of 0"},
      {[](auto& s) { s.allInRunning = true; }, "while the all-in scene runs"},
      {[](auto& s) { s.shownInHand = true; }, "a second time in the hand"},
      {[](auto& s) { s.street = 0; }, "before the flop"},
      {[](auto& s) { s.turnRequest = true; }, "on a turn request"},
      {[](auto& s) { s.finished = true; }, "on the hand's last message"},
      {[](auto& s) { s.bigBlind = 0; }, "without a big blind"},
  };
  for (const auto& r : refusals) {
    CLumora20CashGameTableLibBase::SBigPotState state = base;
    r.edit(state);
    EXPECT_FALSE(CLumora20CashGameTableLibBase::ShouldStartBigPot(state)) << r.why;
  }
  base.street = 3;
  base.totalPot = 1'000'000;
  EXPECT_TRUE(CLumora20CashGameTableLibBase::ShouldStartBigPot(base)) << "on the river too";
}

TEST(Lumora20SeatCopiesTest, PositionsComeFromTheFirstKeyInTextOrderThatSeatsTheTable) {
  const CTndVariant config = ParseJson(R"({"10": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], "2": [1, 2], "6": [1, 2, 3, 4, 5, 6],
      "9": [1, 2, 3, 4, 5, 6, 7, 8, 9], "x": [1], "7": []})");
  const struct {
    int32_t seats;
    size_t expected;
    const char* why;
  } cases[] = {
      {2, 10, "\"10\" sorts before \"2\" as text and seats two"},
      {7, 10, "\"10\" comes first again, before \"9\""},
      {11, 0, "no key seats eleven"},
  };
  for (const auto& c : cases) {
    const CTndVariant* chosen = CLumora20CashGameTableLibBase::ChooseSeatPositions(config, c.seats);
    EXPECT_EQ(chosen == nullptr ? 0 : chosen->Count(), c.expected) << c.why;
  }
  const CTndVariant small = ParseJson(R"({"2": [1, 2], "6": [1, 2, 3, 4, 5, 6], "x9": [1]})");
  EXPECT_EQ(CLumora20CashGameTableLibBase::ChooseSeatPositions(small, 3)->Count(), 6u);
  EXPECT_EQ(CLumora20CashGameTableLibBase::ChooseSeatPositions(small, 7), nullptr) << "a key that is no number";
  EXPECT_EQ(CLumora20CashGameTableLibBase::ChooseSeatPositions(ParseJson(R"({"3": []})"), 2), nullptr)
      << "an empty position list lays nothing out";
}

class Lumora20CashGameTableTest : public CFastCashTableTest {};

TEST_F(Lumora20CashGameTableTest, TheDefinitionsStakesAndThresholdAreRead) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetBackgroundId(), 4002) << "game 101 buys in from 1500 cents: the 1000 entry";
  EXPECT_EQ(table->GetThemedBackground(CTndVariant()), 4002);
  EXPECT_EQ(table->GetBigPotThreshold(), 40);
  EXPECT_EQ(table->GetSeatCopyCount(), 9u);
  EXPECT_EQ(m_log->Count("allIn create"), 1);
  EXPECT_EQ(m_log->Count("bigPot create"), 1);
  EXPECT_GE(m_log->Count("bigPot centre"), 1) << "each fit of the viewport centres the big-pot scene";
  EXPECT_GE(m_log->Count("allIn centre"), 1) << "and the all-in scene on the additional stage";
}

TEST_F(Lumora20CashGameTableTest, AConfiguredThresholdWinsAndAGameWithoutRecordKeepsTheDefaultFelt) {
  m_store.Configure(R"({"lumora20BigPotPostFlopTotalPotValueBBScenarioActivaton": 12})");
  ITndPokerTable::CPokerTableParameters parameters = ScriptTable();
  parameters.cashGameId = 555;
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash(parameters);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetBigPotThreshold(), 12);
  EXPECT_EQ(table->GetBackgroundId(), CLumora20CashGameTableLibBase::kDefaultBackgroundId);
}

TEST_F(Lumora20CashGameTableTest, WithoutStakesDataTheFeltAndThresholdKeepTheirDefaults) {
  UseEditedDefinition("assets/table/noStakes.rdf.bin", [](CTndVariant& definition) {
    CTndVariant* variables = definition.GetOrAdd("variables");
    CTndVariant* common = variables->GetOrAdd("additionalCommonConfig");
    common->SetKey("bigPotPostFlopTotalPotValueBBScenarioActivaton", 40);
  });
  m_fastCashPath = m_definitionPath;
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetBackgroundId(), CLumora20CashGameTableLibBase::kDefaultBackgroundId);
  EXPECT_EQ(table->GetBigPotThreshold(), 0) << "the threshold is read only beside the stakes data";
  EXPECT_EQ(table->GetSeatCopyCount(), 0u) << "the base definition has no additional stage";
  Play(*table, HandUntil("pturn", {{"[[300,0]]", "[[90000,0]]"}}));
  Play(*table, {HandLine("flop", {{"[[300,0]]", "[[90000,0]]"}})});
  EXPECT_EQ(m_log->Count("bigPot show"), 0) << "a threshold of 0 never starts the scene";
}

TEST_F(Lumora20CashGameTableTest, TheLevelViewIsMadeAtTheFirstMessageAndSkipsOtherGamesTopStacks) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  EXPECT_FALSE(table->GetLevelUpView()) << "made only when the server speaks";
  Play(*table, {R"({"tags":["lumora20","topstack"],"payLoad":{"gameid":102,"points":1}})"});
  EXPECT_FALSE(table->GetLevelUpView()) << "another game's top stack makes nothing";
  Play(*table, {R"({"tags":["lumora20","sensei"]})"});
  EXPECT_FALSE(table->GetLevelUpView()) << "without a payload nothing";
  Play(*table, {R"({"tags":["lumora20","topstack"],"payLoad":{"points":2}})",
                R"({"tags":["lumora20","topstack"],"payLoad":{"gameid":"101","points":3}})",
                R"({"tags":["lumora20","topstack"],"payLoad":{"gameid":102,"points":4}})",
                R"({"tags":["lumora20","level"],"payLoad":{"gameid":102,"points":5}})"});
  ASSERT_TRUE(table->GetLevelUpView());
  std::vector<std::string> view;
  for (const std::string& call : m_log->Calls()) {
    if (call.rfind("levelUp", 0) == 0) view.push_back(call);
  }
  EXPECT_EQ(view, (std::vector<std::string>{"levelUp create", "levelUp command topstack 2", "levelUp show",
                                            "levelUp command topstack 3", "levelUp show", "levelUp command level 5",
                                            "levelUp show"}))
      << "once made, every message but another game's top stack reaches it";
}

TEST_F(Lumora20CashGameTableTest, TheBigPotScenePlaysOnceFromExactlyThresholdTimesTheBigBlind) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  // Big blind 100 cents, threshold 40: 4000 cents.
  Play(*table, HandUntil("flop", {{"[[300,0]]", "[[3999,0]]"}}));
  Play(*table, {HandLine("flop", {{"[[300,0]]", "[[3999,0]]"}})});
  EXPECT_EQ(m_log->Count("bigPot show"), 0) << "one cent less";
  EXPECT_FALSE(table->WasBigPotShown());
  Play(*table, {HandLine("flop", {{"[[300,0]]", "[[4000,0]]"}})});
  EXPECT_EQ(m_log->Count("bigPot show"), 1) << "exactly threshold x big blind";
  EXPECT_TRUE(table->WasBigPotShown());
  Play(*table, {HandLine("turn", {{"[[700,0]]", "[[9000,0]]"}})});
  EXPECT_EQ(m_log->Count("bigPot show"), 1) << "once per hand";
  Play(*table, HandUntil("blinds", {{"\"hid\":9001", "\"hid\":9002"}}));
  EXPECT_EQ(m_log->Count("bigPot hide"), 1) << "the next hand hides it";
  EXPECT_FALSE(table->WasBigPotShown());
}

TEST_F(Lumora20CashGameTableTest, TheBigPotSceneWaitsOutTurnRequestsAndThePreFlop) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  Play(*table, HandUntil("act"));
  Play(*table, {HandLine("act", {{R"([],"","","")", R"([[9000,0]],"","","")"}})});
  EXPECT_EQ(m_log->Count("bigPot show"), 0) << "never before the flop";
  const std::string flopTurn = R"({"tags":["pturn"],"payLoad":{"instance":"cg000001","hid":9001,"tid":4711,)"
                               R"("p":["cg000001",2,0,"ahkd","High card"],"c":["alice|bob|hero|||",[1,1,1,0,0,0],)"
                               R"([9900,9900,9900,0,0,0],[0,0,0,0,0,0],[[9000,0]],"","","7c8d9h",0,11,0,0,0,1,)"
                               R"([501,502,503,0,0,0],100,[0,0,0,0,0,0],50],"d":[1,15,0]}})";
  Play(*table, {flopTurn});
  EXPECT_EQ(m_log->Count("bigPot show"), 0) << "never on a turn request";
  Play(*table, {HandLine("finished", {{"[[700,0]", "[[9000,0]"}})});
  EXPECT_EQ(m_log->Count("bigPot show"), 0) << "never on the hand's last message";
}

// Messages that come together are applied in one drain and share one
// refresh, which sees only the last one's state: the scenes start from the
// messages themselves.
TEST_F(Lumora20CashGameTableTest, TheBigPotSceneStartsFromAFlopThatCameWithTheTurnRequestAfterIt) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  std::vector<std::string> lines = HandUntil("turn", {{"[[300,0]]", "[[4000,0]]"}});
  const auto flop = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& line) { return line.find(R"("tags":["flop"])") != line.npos; });
  ASSERT_LT(flop + 1, lines.end());
  ASSERT_NE((flop + 1)->find(R"("tags":["pturn"])"), std::string::npos);
  // From the hand's start to the first turn request after the flop, at once.
  lines.erase(flop + 2, lines.end());
  Play(*table, lines);
  EXPECT_EQ(m_log->Count("bigPot show"), 1) << "the flop met the threshold";
  EXPECT_TRUE(table->WasBigPotShown());
  Play(*table, {HandLine("turn", {{"[[700,0]]", "[[9000,0]]"}})});
  EXPECT_EQ(m_log->Count("bigPot show"), 1) << "once per hand";
  // The rest of the hand and the next one's start together: the next hand hides it.
  std::vector<std::string> next = {HandLine("finished"), TableUpdate()};
  for (const std::string& line : HandUntil("deal", {{"\"hid\":9001", "\"hid\":9002"}})) next.push_back(line);
  Play(*table, next);
  EXPECT_EQ(m_log->Count("bigPot hide"), 1);
  EXPECT_FALSE(table->WasBigPotShown());
  // A flop that meets it with the hand's end after it in the same drain shows nothing.
  std::vector<std::string> over = HandUntil("turn", {{"\"hid\":9001", "\"hid\":9003"}, {"[[300,0]]", "[[4000,0]]"}});
  over.push_back(HandLine("finished", {{"\"hid\":9001", "\"hid\":9003"}}));
  Play(*table, over);
  EXPECT_EQ(m_log->Count("bigPot show"), 1);
}

TEST_F(Lumora20CashGameTableTest, AWholeAllInHandAtOnceStartsTheSceneAndFeedsItEachStepOnceInOrder) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  std::vector<std::string> hand = HandUntil("flop");
  for (const std::string& line : {AllInFlop(), HandLine("pturn", {{"\"d\":[0,15,0]", "\"d\":[1,15,0]"}}),
                                  HandLine("turn"), HandLine("river"), HandLine("finished"), TableUpdate()}) {
    hand.push_back(line);
  }
  const int drains = table->Drains();
  Play(*table, hand);
  EXPECT_EQ(table->Drains(), drains + 1) << "one drain, one refresh";
  std::vector<std::string> scene;
  for (const std::string& call : m_log->Calls()) {
    if (call.rfind("allIn ", 0) == 0 && call != "allIn create" && call != "allIn centre") scene.push_back(call);
  }
  EXPECT_EQ(scene, (std::vector<std::string>{"allIn show", "allIn turnStep", "allIn stopGlows", "allIn dimFullOut"}));
  EXPECT_TRUE(table->IsAllInSceneRunning()) << "until the scene has closed its dim";
  auto* live0 = dynamic_cast<CRecordingSeatView*>(table->SeatViews()[0].get());
  ASSERT_NE(live0, nullptr);
  const int liveUpdates = live0->updates;
  Play(*table, {HandLine("showcards")});
  EXPECT_EQ(live0->updates, liveUpdates) << "the seat the scene shows is left alone meanwhile";
  EXPECT_EQ(m_log->Count("allIn stopGlows"), 1) << "each step once";
  EXPECT_EQ(m_log->Count("allIn dimFullOut"), 1);
  table->GetAdditionalStage()->GetStageObject().Lock();
  m_allInScene->Show(false);
  table->GetAdditionalStage()->GetStageObject().Unlock();
  Settle(*table);
  EXPECT_FALSE(table->IsAllInSceneRunning());
  Play(*table, {AllInFlop()});
  EXPECT_EQ(m_log->Count("allIn show"), 1) << "once per hand";
}

// The scene's total copy as the pots of the hand left it.
std::string TotalCopyText(CTestFastCashTable& table) {
  libvint::IStage* stage = table.GetAdditionalStage();
  libvint::IDisplayObject* copy = table.GetTotalPotLabelCopy();
  if (stage == nullptr || copy == nullptr || copy->GetNumChildren() < 1) return "(none)";
  const tndpokerlib::CTndStageLock lock(stage);
  const auto text = std::dynamic_pointer_cast<libvint::CTextField>(copy->GetChildAt(0));
  return text ? text->GetText().c_str() : "(none)";
}

// The river's pot of 700 stays on the scene's total copy once the hand is
// over, whether the hand's messages came one by one or all at once (the
// finished hand's state has no pot left to write).
TEST_F(Lumora20CashGameTableTest, TheScenesTotalCopyKeepsTheLastStreetsTotalPastTheHandsEnd) {
  const std::vector<std::string> streets = {AllInFlop(), HandLine("turn"), HandLine("river"), HandLine("finished")};
  for (const bool atOnce : {true, false}) {
    SCOPED_TRACE(atOnce ? "at once" : "one by one");
    std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
    ASSERT_TRUE(table);
    Play(*table, HandUntil("flop"));
    if (atOnce) {
      Play(*table, streets);
    } else {
      for (const std::string& line : streets) Play(*table, {line});
    }
    ASSERT_TRUE(table->IsAllInSceneRunning());
    // No language file here: the pattern is the bare amount, in cents.
    EXPECT_EQ(TotalCopyText(*table), "700");
  }
}

TEST_F(Lumora20CashGameTableTest, TheAllInSceneStartsOnAnAllInFlopAndEndsAtTheTableUpdate) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  Play(*table, HandUntil("flop"));
  Play(*table, {HandLine("flop")});
  EXPECT_FALSE(table->IsAllInSceneRunning()) << "a flop whose second element is not 2";
  Play(*table, {AllInFlop()});
  ASSERT_TRUE(table->IsAllInSceneRunning());
  EXPECT_EQ(m_log->Count("allIn show"), 1);
  EXPECT_FALSE(table->IsBelowMaxBuyIn()) << "no top-up offer during the scene";
  // The scene's seats are copies 0 and 2: only they follow the game state.
  std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> copy0;
  std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> copy1;
  std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> copy2;
  ASSERT_TRUE(table->GetSeatCopy(0, copy0) && table->GetSeatCopy(1, copy1) && table->GetSeatCopy(2, copy2));
  EXPECT_FALSE(table->GetSeatCopy(9, copy0) || table->GetSeatCopy(-1, copy0));
  auto* seat0 = dynamic_cast<CRecordingSeatView*>(copy0.get());
  auto* seat1 = dynamic_cast<CRecordingSeatView*>(copy1.get());
  auto* seat2 = dynamic_cast<CRecordingSeatView*>(copy2.get());
  ASSERT_TRUE(seat0 && seat1 && seat2);
  EXPECT_EQ(seat1->updates, 0);
  const int live0 = dynamic_cast<CRecordingSeatView*>(table->SeatViews()[0].get())->updates;
  const int live1 = dynamic_cast<CRecordingSeatView*>(table->SeatViews()[1].get())->updates;
  const int copy0Updates = seat0->updates;
  Play(*table, {HandLine("pturn", {{"\"d\":[0,15,0]", "\"d\":[1,15,0]"}})});
  EXPECT_EQ(m_log->Count("allIn turnStep"), 1) << "a turn request during the scene";
  EXPECT_GT(seat0->updates, copy0Updates) << "the scene's copies follow the hand";
  EXPECT_EQ(dynamic_cast<CRecordingSeatView*>(table->SeatViews()[0].get())->updates, live0)
      << "the live seat the scene shows is left alone";
  EXPECT_GT(dynamic_cast<CRecordingSeatView*>(table->SeatViews()[1].get())->updates, live1)
      << "the other live seats go on";
  Play(*table, {HandLine("finished")});
  EXPECT_EQ(m_log->Count("allIn stopGlows"), 1) << "the hand's end brings the glows to rest";
  EXPECT_TRUE(table->IsAllInSceneRunning()) << "the scene runs until the table update";
  Play(*table, {TableUpdate()});
  EXPECT_EQ(m_log->Count("allIn dimFullOut"), 1);
  EXPECT_TRUE(table->IsAllInSceneRunning()) << "until the scene has closed its dim";
  {
    const std::lock_guard lock(table->GetModuleMutex());
    const auto tag = table->GetDataTableState()->GetTagData();
    EXPECT_TRUE(tag && tag->GetFinished() != nullptr) << "the update waits: the scene's copies show the hand's end";
  }
  // The recording scene hides itself as the real one does after its dim.
  table->GetAdditionalStage()->GetStageObject().Lock();
  m_allInScene->Show(false);
  table->GetAdditionalStage()->GetStageObject().Unlock();
  Settle(*table);
  EXPECT_FALSE(table->IsAllInSceneRunning());
  // The update's elements land where the server puts them: avatars, statuses, stacks.
  {
    const std::lock_guard lock(table->GetModuleMutex());
    const std::map<std::string, int64_t> stacks = {{"alice", 9900}, {"bob", 10400}, {"hero", 9700}};
    int found = 0;
    for (uint32_t local = 0; local < table->GetDataTableState()->GetPlayerStateCount(); ++local) {
      const auto* player = table->GetDataTableState()->GetPlayerState(local);
      if (player == nullptr || player->GetName().empty()) continue;
      const int32_t server = player->GetPlayerIndex();
      EXPECT_EQ(player->GetAvatarId(), 501 + server) << server;
      EXPECT_EQ(player->GetStatus(), 1) << server;
      EXPECT_EQ(player->GetStack(), stacks.at(player->GetName().c_str())) << server;
      ++found;
    }
    EXPECT_EQ(found, 3);
  }
  const std::vector<std::string> calls = m_log->Calls();
  const std::vector<std::string> expected = {"allIn show", "allIn turnStep", "allIn stopGlows", "allIn dimFullOut"};
  std::vector<std::string> scene;
  for (const std::string& call : calls) {
    if (std::find(expected.begin(), expected.end(), call) != expected.end()) scene.push_back(call);
  }
  EXPECT_EQ(scene, expected);
}

TEST_F(Lumora20CashGameTableTest, ANewHandEndsARunningSceneAndOtherStreetsNeverStartOne) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  Play(*table, HandUntil("flop"));
  Play(*table, {HandLine("turn", {{"]],0,1000]", "]],2,1000]"}})});
  EXPECT_FALSE(table->IsAllInSceneRunning()) << "a turn with a second element of 2 is no all-in flop";
  Play(*table, {AllInFlop()});
  ASSERT_TRUE(table->IsAllInSceneRunning());
  Play(*table, HandUntil("blinds", {{"\"hid\":9001", "\"hid\":9002"}}));
  EXPECT_FALSE(table->IsAllInSceneRunning()) << "the next hand ends it";
  EXPECT_EQ(m_log->Count("allIn hide"), 1);
  EXPECT_EQ(m_log->Count("allIn dimFullOut"), 0);
}

TEST_F(Lumora20CashGameTableTest, DuringTheSceneEmotesAndTheConnectionGoToTheCopies) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  Play(*table, HandUntil("flop"));
  Play(*table, {AllInFlop()});
  ASSERT_TRUE(table->IsAllInSceneRunning());
  std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> copy0;
  std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> copy1;
  ASSERT_TRUE(table->GetSeatCopy(0, copy0) && table->GetSeatCopy(1, copy1));
  auto* seat0 = dynamic_cast<CRecordingSeatView*>(copy0.get());
  auto* seat1 = dynamic_cast<CRecordingSeatView*>(copy1.get());
  auto* live0 = dynamic_cast<CRecordingSeatView*>(table->SeatViews()[0].get());
  auto* live1 = dynamic_cast<CRecordingSeatView*>(table->SeatViews()[1].get());
  const int32_t shownSeat = seat0->GetServerSeat();
  const int32_t otherSeat = live1->GetServerSeat();
  {
    const std::lock_guard lock(table->GetModuleMutex());
    CTndVariant emote(TndVariantMap{});
    emote.SetKey("seat", shownSeat);
    EXPECT_TRUE(table->ShowEmote(emote));
    emote.SetKey("seat", otherSeat);
    EXPECT_TRUE(table->ShowEmote(emote));
  }
  EXPECT_EQ(seat0->emotes, 1) << "a seat the scene shows: its copy";
  EXPECT_EQ(live0->emotes, 0);
  EXPECT_EQ(seat1->emotes, 0) << "a seat the scene does not show: the live seat";
  EXPECT_EQ(live1->emotes, 1);
  CTndVariant connection(TndVariantMap{});
  connection.SetKey("state", 3);
  // The connection manager's broadcast has no sender.
  m_window->PostMessage(nullptr, tndpokerlib::VRM_TNDPOKERLIB_XMPP_CONNECTION_STATE, connection);
  Settle(*table);
  EXPECT_EQ(seat0->connectionState, 3);
  EXPECT_EQ(live0->connectionState, 3);
}

TEST_F(Lumora20CashGameTableTest, TheCopiesAreLaidOutByTheSeatCountAndThoseBeyondAreHidden) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  Play(*table, HandUntil("blinds"));
  for (int32_t i = 0; i < 9; ++i) {
    std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> copy;
    ASSERT_TRUE(table->GetSeatCopy(i, copy));
    auto* seat = dynamic_cast<CRecordingSeatView*>(copy.get());
    ASSERT_NE(seat, nullptr);
    if (i < 6) {
      EXPECT_EQ(seat->seatCount, 6) << "copy " << i << " of the six-max layout";
      EXPECT_EQ(seat->holeCards, 2);
      EXPECT_TRUE(seat->IsShown());
    } else {
      EXPECT_FALSE(seat->IsShown()) << "copy " << i << " beyond the six places";
    }
    EXPECT_EQ(seat->potPositions, 3u) << "the pot copies' places, for the chips";
  }
}

TEST_F(Lumora20CashGameTableTest, DuringTheSceneMessagesAreOfferedToTheCopiesAndTheTotalIsLeftAlone) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  Play(*table, HandUntil("flop"));
  Play(*table, {AllInFlop()});
  ASSERT_TRUE(table->IsAllInSceneRunning());
  ASSERT_EQ(table->GetPotCopies().size(), 3u);
  auto* mainCopy = dynamic_cast<CRecordingPot*>(table->GetPotCopies()[0].get());
  auto* sideCopy = dynamic_cast<CRecordingPot*>(table->GetPotCopies()[1].get());
  ASSERT_TRUE(mainCopy && sideCopy);
  EXPECT_TRUE(mainCopy->main);
  EXPECT_FALSE(sideCopy->main);
  EXPECT_EQ(mainCopy->target, 300) << "the main pot copy follows the flop's pot";
  // The scene's seats show the flop at once, their bets already gone: no
  // chips of theirs would bring the pre-flop bets to the copy.
  EXPECT_EQ(mainCopy->amount, 300) << "the main pot copy shows the flop's pot at once";
  EXPECT_EQ(sideCopy->target, 0);
  auto* label = dynamic_cast<libvint::CDisplayObject*>(table->GetTotalPotLabel());
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->IsVisible()) << "the live total stays hidden during the scene";
}

// The game ids of the recently played list under the key, most recent first.
std::vector<int32_t> StoredIds(const char* key) {
  CTndVariant list;
  std::vector<int32_t> ids;
  if (!tndpokerlib::TndGetUserSettingsTable()->GetValue(key, list)) return ids;
  for (const auto& entry : list.GetVector()) {
    CTndVariant* id = nullptr;
    ids.push_back(entry->TryGet("gameId", &id) ? id->ToInt32() : -1);
  }
  return ids;
}

TEST_F(Lumora20CashGameTableTest, TheFirstAcceptedBuyInRecordsTheGameAmongTheFastCashGamesOnly) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  // What the cash road posts to its own window at the table's first accepted buy-in.
  table->PostToSelf(tndpokerlib::VRM_TNDPOKERLIB_CASH_FIRST_BUYIN_ACCEPTED);
  Settle(*table);
  EXPECT_EQ(StoredIds("lastPlayedLumora20"), (std::vector<int32_t>{101}));
  EXPECT_TRUE(StoredIds("lastPlayedCG").empty()) << "never among the cash games";
}

// A seat view that, as a window-message callback, takes one message id.
class CTakingSeatView : public CRecordingSeatView, public libvint::IWindowMessageCallback {
 public:
  explicit CTakingSeatView(uint32_t taken) : m_taken(taken) {}
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t id, const CTndVariant&) override {
    if (id != kOffered) return -1;
    ++offers;
    return takes ? 0 : -1;
  }

  static constexpr uint32_t kOffered = 0x7ffe0201;
  std::atomic<int> offers{0};
  bool takes = false;

 private:
  uint32_t m_taken;
};

TEST_F(Lumora20CashGameTableTest, DuringTheSceneEveryMessageIsOfferedToTheSeatCopiesUntilOneTakesIt) {
  std::vector<std::shared_ptr<CTakingSeatView>> made;
  tndpokerlib::STndTableControlFactories factories = tndpokerlib::TndGetTableControlFactories();
  factories.fastCashPlayerContainer = [&made](ITndPokerTable&) {
    made.push_back(std::make_shared<CTakingSeatView>(CTakingSeatView::kOffered));
    return made.back();
  };
  tndpokerlib::TndSetTableControlFactories(factories);
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  std::vector<CTakingSeatView*> copies;
  for (int32_t i = 0; i < 9; ++i) {
    std::shared_ptr<tndpokerlib::ITndPokerTablePlayerContainer> copy;
    ASSERT_TRUE(table->GetSeatCopy(i, copy));
    copies.push_back(dynamic_cast<CTakingSeatView*>(copy.get()));
    ASSERT_NE(copies.back(), nullptr);
  }
  copies[1]->takes = true;
  table->PostToSelf(CTakingSeatView::kOffered);
  Settle(*table);
  EXPECT_EQ(copies[0]->offers, 0) << "no offers outside the scene";
  Play(*table, HandUntil("flop"));
  Play(*table, {AllInFlop()});
  ASSERT_TRUE(table->IsAllInSceneRunning());
  table->PostToSelf(CTakingSeatView::kOffered);
  m_window->PostMessage(nullptr, CTakingSeatView::kOffered, CTndVariant());
  Settle(*table);
  EXPECT_EQ(copies[0]->offers, 2) << "with a sender and without";
  EXPECT_EQ(copies[1]->offers, 2);
  EXPECT_EQ(copies[2]->offers, 0) << "the copy before it took the message";
}

TEST_F(Lumora20CashGameTableTest, TheChatCopyFollowsTheChatButtonAndItsClickOpensTheChat) {
  libvint::RegisterWidgetCreators(*libvint::CBoss::GetInstance()->GetDisplayObjectsCreator());
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  auto* copy = dynamic_cast<libvint::CDisplayObject*>(table->GetChatButtonCopy());
  ASSERT_NE(copy, nullptr);
  Play(*table, HandUntil("flop"));
  EXPECT_FALSE(copy->IsVisible()) << "a table without a chat service shows no chat button, nor its copy";
  const auto shared = std::dynamic_pointer_cast<libvint::IDisplayObject>(copy->shared_from_this());
  m_window->PostMessage(shared, 514, CTndVariant());
  // What the click posts comes after the first settling message.
  Settle(*table);
  Settle(*table);
  EXPECT_TRUE(m_recorder->Of(109417).empty()) << "a hidden copy opens nothing";
  libvint::IStage* stage = table->GetAdditionalStage();
  stage->GetStageObject().Lock();
  copy->SetVisible(true);
  stage->GetStageObject().Unlock();
  m_window->PostMessage(shared, 514, CTndVariant());
  ASSERT_TRUE(PassUntilMessage(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_CHAT_POPUP));
  Settle(*table);
  ASSERT_EQ(m_recorder->Of(109417).size(), 1u);
  EXPECT_EQ(m_recorder->Of(tndpokerlib::VRM_TNDPOKERLIB_TABLE_SHOW_CHAT_POPUP)[0].sender, copy)
      << "posted from the copy's stage";
  EXPECT_FALSE(copy->IsVisible());
}

TEST_F(Lumora20CashGameTableTest, EachFrameTheTableGroupCopyIsCentredOnTheAdditionalStage) {
  std::shared_ptr<CTestFastCashTable> table = OpenFastCash();
  ASSERT_TRUE(table);
  libvint::IStage* stage = table->GetAdditionalStage();
  ASSERT_NE(stage, nullptr);
  auto* group = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName("lumora20TableGameGroupCopy"));
  ASSERT_NE(group, nullptr);
  stage->GetStageObject().Lock();
  group->SetPosition(-999, -999);
  stage->GetStageObject().Unlock();
  // The window's juggler runs the frame step, which moves and shows the copy
  // under the stage's lock; a frame that moved it back is awaited.
  const auto position = [&] {
    const tndpokerlib::CTndStageLock lock(stage);
    return group->GetPosition();
  };
  const auto visible = [&] {
    const tndpokerlib::CTndStageLock lock(stage);
    return group->IsVisible();
  };
  ASSERT_TRUE(PassUntil([&] { return position().x != -999; }));
  const libvint::SSize size = stage->GetStageObjectSize();
  const auto designed = table->GetTableDesignedViewport(2);
  EXPECT_EQ(position().x, (size.width - designed.width) / 2);
  EXPECT_EQ(position().y, (size.height / 2 - designed.height / 2) / 2) << "landscape halves the shift";
  EXPECT_FALSE(visible()) << "the copies show only with their scene";
  Play(*table, HandUntil("flop"));
  Play(*table, {AllInFlop()});
  ASSERT_TRUE(PassUntil(visible));
  Play(*table, {TableUpdate()});
  // The recording scene hides itself as the real one does after its dim.
  stage->GetStageObject().Lock();
  m_allInScene->Show(false);
  stage->GetStageObject().Unlock();
  ASSERT_TRUE(PassUntil([&] { return !visible(); }));
}

}  // namespace
}  // namespace tabletest
