#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "tests/tndpokerlib/table/variants/tridora_table_fixture.h"
#include "tndpokerlib/data/ipoker_db_hand_history_table.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/table/formats/itridora_lottery.h"
#include "tndpokerlib/table/formats/itridora_table_background_labels.h"

namespace {

using tridoratabletest::CJackpotTableTest;
using tridoratabletest::CTestTridoraTable;
using tridoratabletest::kDraw;
using tridoratabletest::ParseJson;
using TridoraTableLibBase = tndpokerlib::CTridoraTableLibBase;

TEST(TridoraTableDefinitionTest, TheBrandDefineAndTheFormFactorPickTheDefinition) {
  struct SCase {
    const char* defines;
    bool desktop;
    const char* path;
  };
  const SCase cases[] = {
      {R"({"BRAND_USES_QUORVEL": true})", true, "app:/assets/table/quorvelTable-Desktop.rdf.bin"},
      {R"({"BRAND_USES_QUORVEL": true})", false, "app:/assets/table/quorvelTable.rdf.bin"},
      {R"({"OTHER": true})", true, "app:/assets/table/tridoraTable-Desktop.rdf.bin"},
      {"null", false, "app:/assets/table/tridoraTable.rdf.bin"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(TridoraTableLibBase::DefinitionPathFor(ParseJson(c.defines), c.desktop), c.path) << c.defines;
  }
}

TEST(TridoraTableDefinitionTest, TheCelebrationFactorFallsBackToFiveUnlessAPositiveNumber) {
  struct SCase {
    const char* variables;
    int32_t factor;
  };
  const SCase cases[] = {
      {"{}", 5},
      {R"({"tridoraBuyInFactorForCelebrationPopup": 8})", 8},
      {R"({"tridoraBuyInFactorForCelebrationPopup": 0})", 5},
      {R"({"tridoraBuyInFactorForCelebrationPopup": -3})", 5},
      {R"({"tridoraBuyInFactorForCelebrationPopup": 2.9})", 2},
      {R"({"tridoraBuyInFactorForCelebrationPopup": "7"})", 7},
      {R"({"tridoraBuyInFactorForCelebrationPopup": "seven"})", 5},
      {R"({"tridoraBuyInFactorForCelebrationPopup": true})", 1},
      {R"({"tridoraBuyInFactorForCelebrationPopup": [9]})", 5},
      {"[]", 5},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(TridoraTableLibBase::CelebrationFactorOf(ParseJson(c.variables)), c.factor) << c.variables;
  }
}

TEST(TridoraTableDefinitionTest, TheJackpotValueTakesTheFirstMultiplierSetAndKeepsEveryCent) {
  struct SCase {
    int64_t buyIn;
    uint32_t jackpotMultiplier;
    float sngMultiplier;
    int64_t value;
  };
  const SCase cases[] = {
      {100, 0, 0.0f, 100000},  // both multipliers 0: a thousand buy-ins
      {100, 5, 2.5f, 500},     // the jackpot's multiplier first
      {100, 0, 2.5f, 250},     // then the queue's
      {3, 0, 0.5f, 2},         // 1.5 rounds up
      {0, 7, 0.0f, 0},
      // 2^24 + 1 has no float: single precision lost the last cent.
      {16777217, 1, 0.0f, 16777217},
      {1000001, 1000, 0.0f, 1000001000},
      // Beyond the integer's range: clamped, not undefined.
      {std::numeric_limits<int64_t>::max(), 4000000000u, 0.0f, std::numeric_limits<int64_t>::max()},
      {-100, 2, 0.0f, -200},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(TridoraTableLibBase::JackpotValueOf(c.buyIn, c.jackpotMultiplier, c.sngMultiplier), c.value)
        << c.buyIn << " x " << c.jackpotMultiplier << " / " << c.sngMultiplier;
  }
}

TEST(TridoraTableDefinitionTest, APrizeRangeAddsItsPlacesOnlyWithinTheCapOfTheWholeList) {
  struct SCase {
    const char* entry;
    size_t placesBefore;
    size_t added;
  };
  const SCase cases[] = {
      {R"({"first": 1, "last": 3, "prize": {"value": 50}})", 0, 3},
      {R"({"first": 4, "last": 4, "prize": {"value": 50}})", 0, 1},
      {R"({"first": 5, "last": 4, "prize": {"value": 50}})", 0, 0},
      {R"({"first": 1, "last": 3, "prize": {"value": -1}})", 0, 0},
      {R"({"first": 1, "last": 10000, "prize": {"value": 5}})", 0, 10000},
      {R"({"first": 1, "last": 10001, "prize": {"value": 5}})", 0, 0},
      // The ends' difference overflows a signed 64-bit number.
      {R"({"first": -9223372036854775808, "last": 0, "prize": {"value": 5}})", 0, 0},
      {R"({"first": -9223372036854775808, "last": 9223372036854775807, "prize": {"value": 5}})", 0, 0},
      // Many ranges together stay within the cap too.
      {R"({"first": 1, "last": 2, "prize": {"value": 5}})", 9998, 2},
      {R"({"first": 1, "last": 3, "prize": {"value": 5}})", 9998, 0},
      {R"({"first": 1, "last": 1, "prize": {"value": 5}})", 10000, 0},
  };
  for (const SCase& c : cases) {
    std::vector<int64_t> places(c.placesBefore, 7);
    TridoraTableLibBase::AddPrizeRangeTo(ParseJson(c.entry), places);
    EXPECT_EQ(places.size(), c.placesBefore + c.added) << c.entry << " after " << c.placesBefore;
  }
}

TEST_F(CJackpotTableTest, OpeningWithTheBuyInSkippedLoadsOnceAndDropsTheOpenRequestsRecord) {
  std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetTableKind(), 3);
  EXPECT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_TABLE_LOADED).size(), 1u);
  {
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_FALSE(table->IsBuyInPopupPending()) << "the lobby's popup took the buy-in";
    EXPECT_EQ(table->GetTableParameters()->specific.GetType(), CTndVariant::TYPE_EMPTY);
    EXPECT_EQ(table->GetBuyIn(), 100);
    EXPECT_EQ(table->GetCelebrationFactor(), 5);
    EXPECT_EQ(table->GetThemedBackground(CTndVariant()), -1) << "no draw yet";
    ASSERT_TRUE(table->GetLottery());
    EXPECT_EQ(table->GetLottery()->GetState(), 0) << "prepared: the waiting screen";
    EXPECT_TRUE(table->GetWaitingQueueText());
    EXPECT_TRUE(table->GetBlindsPanel());
    EXPECT_TRUE(table->GetBackgroundLabels());
    EXPECT_FALSE(table->IsUILayoutVisible());
    // A second build of the stages (an orientation change) does not load again.
    table->CreateStages();
  }
  Settle(*table);
  EXPECT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_TABLE_LOADED).size(), 1u);
}

TEST_F(CJackpotTableTest, AGreetingWithAnActiveDrawStartsItAtOnce) {
  std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
  ASSERT_TRUE(table);
  Deliver(*table, Hello("sg000041", true, 0, kDraw));
  EXPECT_EQ(m_lotteryLog->Starts(), 1);
  EXPECT_TRUE(m_lotteryLog->Resumes().empty());
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_TRUE(table->GetLottery()->IsPlaying());
  EXPECT_FALSE(table->GetWaitingQueueText()->IsShown());
  EXPECT_TRUE(table->GetExtraFeatureLottery()) << "prepared for the prize step";
  EXPECT_EQ(table->GetThemedBackground(CTndVariant()), 12);
}

TEST_F(CJackpotTableTest, AGreetingForAnotherInstanceOrWithoutTheDrawLeavesTheLotteryAlone) {
  std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
  ASSERT_TRUE(table);
  Deliver(*table, Hello("sg000099", true, 0, kDraw));
  Deliver(*table, R"({"tags": ["hello", "init"], "payLoad": {"instance": "sg000041", "tid": 4711,
                      "lotteryactive": true}})");
  EXPECT_EQ(m_lotteryLog->Starts(), 0);
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_EQ(table->GetThemedBackground(CTndVariant()), -1);
}

// The draw already ran when the table joined it: the rest of the intro is
// played once the background is ready, on the fake monotonic clock.
TEST_F(CJackpotTableTest, AJoinedDrawPlaysWhatIsLeftOfItsIntroOnceTheBackgroundIsReady) {
  struct SCase {
    bool active;
    int running;
    int32_t remaining;
  };
  const SCase cases[] = {{true, 4000, 5000}, {false, 4000, 0}, {true, 0, 0}};
  std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
  ASSERT_TRUE(table);
  std::atomic<int64_t> now{1'000'000'000'000};
  platform::clock::UseSourceForTests([&] { return now.load(); });
  for (const SCase& c : cases) {
    {
      // As after an application pause, or on a resumed table.
      const std::lock_guard lock(table->GetModuleMutex());
      table->SimulateResume();
    }
    const size_t before = m_lotteryLog->Resumes().size();
    Deliver(*table, Hello("sg000041", c.active, c.running, kDraw));
    {
      const std::lock_guard lock(table->GetModuleMutex());
      EXPECT_TRUE(table->GetWaitingQueueText()->IsShown()) << "the tournament will start shortly";
      EXPECT_EQ(table->GetTotalIntroTime(), 10000);
      EXPECT_EQ(table->GetLotteryRunningTime(), c.active ? c.running : 0);
    }
    now += 1'000'000'000;
    PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED);
    const std::vector<int32_t> resumes = m_lotteryLog->Resumes();
    ASSERT_EQ(resumes.size(), before + 1) << c.active << " " << c.running;
    EXPECT_EQ(resumes.back(), c.remaining) << c.active << " " << c.running;
    const std::lock_guard lock(table->GetModuleMutex());
    EXPECT_EQ(table->GetLotteryRunningTime(), 0);
    EXPECT_EQ(table->GetTotalIntroTime(), 0);
    EXPECT_FALSE(table->IsResumedAfterPause());
  }
  platform::clock::UseSystemSource();
  EXPECT_EQ(m_lotteryLog->Starts(), 0) << "never a fresh draw";
}

// The felt's prize lies under the draw's scene: hidden from the draw's start,
// fresh or joined once the background is ready, to the reveal of the table;
// a greeting without a draw shows it at once.
TEST_F(CJackpotTableTest, TheFeltsPrizeHidesWhileTheDrawCoversTheFelt) {
  const auto prizeShown = [](CTestTridoraTable& table) {
    const std::lock_guard lock(table.GetModuleMutex());
    return table.GetBackgroundLabels() && table.GetBackgroundLabels()->IsShown();
  };
  {
    std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
    ASSERT_TRUE(table);
    const std::string instance = table->GetInstanceId().c_str();
    Deliver(*table, Hello(instance, false, 0, kDraw));
    EXPECT_TRUE(prizeShown(*table)) << "no draw: the details show the prize";
    CloseTable(table);
  }
  {
    std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
    ASSERT_TRUE(table);
    const std::string instance = table->GetInstanceId().c_str();
    Deliver(*table, Hello(instance, true, 0, kDraw));
    EXPECT_FALSE(prizeShown(*table)) << "a fresh draw";
    PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED,
                  CTndVariant(TTndString<char>(instance.c_str())));
    EXPECT_TRUE(prizeShown(*table)) << "the table revealed";
    CloseTable(table);
  }
  {
    std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
    ASSERT_TRUE(table);
    const std::string instance = table->GetInstanceId().c_str();
    {
      const std::lock_guard lock(table->GetModuleMutex());
      table->SimulateResume();
    }
    Deliver(*table, Hello(instance, true, 4000, kDraw));
    EXPECT_TRUE(prizeShown(*table)) << "waiting for the background";
    PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED);
    EXPECT_FALSE(prizeShown(*table)) << "the joined draw's intro plays";
    CloseTable(table);
  }
}

// A draw whose extra the table cannot offer is declined once, at the prize
// step, whether the table declines or the offer's view does (a screen time
// too short to choose).
TEST_F(CJackpotTableTest, ADrawWithoutAnOfferToShowIsDeclinedOnceAndTheLotteryEnds) {
  const char* const extras[] = {
      "",
      R"(, "extraAvailable": false, "extraScreenTime": 10)",
      // The operator double's draw: a screen time, no limits.
      R"(, "extraAvailable": true, "extraScreenTime": 10)",
      R"(, "extraAvailable": true, "extraScreenTime": 2, "maximumExtraTimes": 2, "maximumExtraMultiplier": 5)",
      R"(, "extraAvailable": true)",
  };
  for (const char* extra : extras) {
    std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
    ASSERT_TRUE(table) << extra;
    const std::string instance = table->GetInstanceId().c_str();
    const size_t before = SentOf("jpsngextra").size();
    std::string details = kDraw;
    details.insert(details.rfind('}'), extra);
    Deliver(*table, Hello(instance, true, 0, details));
    // The table's address and id come with the second greeting.
    Deliver(*table, R"({"tags": ["hello", "ok"], "payLoad": {"instance": ")" + instance +
                        R"(", "tid": 4711, "refid": 880041}})");
    PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_FINISHED, ParseJson(details));
    const auto declines = SentOf("jpsngextra");
    ASSERT_EQ(declines.size(), before + 1) << extra;
    // The command sender names the payment of every "jpsngextra", the decline's too.
    EXPECT_EQ(JsonOf(declines.back().params), JsonOf(ParseJson(R"({"tid": 4711, "instance": ")" + instance +
                                                               R"(", "extra": false, "buyInType": "real"})")))
        << extra;
    EXPECT_EQ(declines.back().address, tndpokerlib::testing::kTableJid);
    EXPECT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_START_REQUEST).size(), 1u) << extra;
    CloseTable(table);
  }
}

TEST_F(CJackpotTableTest, TheRevealSubscribesOnceAndTheTableUIFollowsTheDraw) {
  std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
  ASSERT_TRUE(table);
  Deliver(*table, Hello("sg000041", true, 0, kDraw));
  Deliver(*table, R"({"tags": ["hello", "ok"], "payLoad": {"instance": "sg000041", "tid": 4711, "refid": 880041}})");
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED,
                CTndVariant(TTndString<char>("sg000041")));
  EXPECT_TRUE(table->TournamentListener());
  // The extra draw's end reveals again and brings the table's UI.
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_EXTRA_LOTTERY_FINISHED);
  EXPECT_EQ(DetailsSubscriptions(), 1u);
  ASSERT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER).size(), 1u);
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_TRUE(table->IsUILayoutVisible());
  EXPECT_EQ(table->GetLottery()->GetState(), -1) << "dismissed";
  EXPECT_FALSE(table->GetWaitingQueueText()->IsShown());
}

TEST_F(CJackpotTableTest, TheFirstHandRevealsTheTableWhileTheDrawStillPlays) {
  std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
  ASSERT_TRUE(table);
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_NEW_HAND);
  EXPECT_TRUE(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED).empty())
      << "no draw, no waiting text";
  Deliver(*table, Hello("sg000041", true, 0, kDraw));
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TABLE_NEW_HAND);
  const std::vector<CTndVariant> reveals =
      table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED);
  ASSERT_EQ(reveals.size(), 1u);
  EXPECT_EQ(reveals[0].ToString(), "sg000041");
  EXPECT_EQ(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_OVER).size(), 1u);
  const std::lock_guard lock(table->GetModuleMutex());
  EXPECT_TRUE(table->IsUILayoutVisible());
  EXPECT_FALSE(table->GetLottery()->IsPlaying());
}

TEST_F(CJackpotTableTest, ExtraFeatureErrorsOtherThanNotAllowedAreShownAndTheTableStays) {
  std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
  ASSERT_TRUE(table);
  Deliver(*table, Hello("sg000041", true, 0, kDraw));
  Deliver(*table, R"({"tags": ["jpsngextra", "error"], "payLoad": {"instance": "sg000041", "tid": 4711,
                      "errorcode": "EXTRA_NOT_ALLOWED"}})");
  Deliver(*table, R"({"tags": ["jpsngextra", "error"], "payLoad": {"instance": "sg000041", "tid": 4711,
                      "errorcode": "INSUFFICIENT_FUNDS"}})");
  EXPECT_EQ(table->Boxes(), std::vector<std::string>{"message.INSUFFICIENT_FUNDS (1)"});
  EXPECT_TRUE(table->Payloads(tndpokerlib::VRM_TNDPOKERLIB_GAME_MODULE_CLOSE_REQUEST).empty());
}

// The draw's details as the table reads them, on queue 41 (buy-in 1.00) or
// queue 43 (buy-in 0), with or without the theme's jackpot data.
TEST_F(CJackpotTableTest, LotteryDetailsGiveTheBackgroundPrizesColoursAndTexts) {
  struct SCase {
    const char* name;
    int32_t sngId;
    const char* details;
    int32_t background;
    int64_t mainPrize;
    int32_t mainPrizeCount;
    std::vector<int64_t> places;
    uint32_t back;
    uint32_t text;
    const char* count;
  };
  const char* prizes = R"("totalPrizes": {"prizes": [{"prize": {"value": 500}, "first": 1, "last": 1},
                                                      {"prize": {"value": 200}, "first": 2, "last": 3}]})";
  const std::string withPrizes = std::string(R"({"background": 12, "colorCode": "FF0000;00FF00", )") + prizes + "}";
  const std::string ranges =
      R"({"totalPrizes": {"prizes": [{"prize": {"value": 500}, "first": 1, "last": 1},
          {"prize": {"value": 300}, "first": 3, "last": 2}, {"prize": {"value": -40}, "first": 2, "last": 2},
          {"prize": {"value": "250"}, "first": 2, "last": 2}]}})";
  const SCase cases[] = {
      {"places and base-16 colours", 41, withPrizes.c_str(), 12, 700, 1, {500, 200, 200}, 0xFF0000, 0x00FF00, ""},
      {"last below first, negative, text", 41, ranges.c_str(), 9000, 1010, 1, {500, 250}, 0, 0, ""},
      {"three main prizes", 41, R"({"totalPrizes": {"value": 300, "mainprizeCount": 3}})", 9000, 100, 3, {}, 0, 0, "3"},
      {"no total prize", 41, R"({"background": 7, "colorCode": "zz;FF"})", 7, 0, 1, {}, 0, 0xFF, ""},
      {"an empty elimination order",
       41,
       R"({"eliminationOrder": [], "modeList": [{"value": 5}]})",
       9000,
       0,
       1,
       {},
       0,
       0,
       ""},
      {"an index outside the modes",
       41,
       R"({"eliminationOrder": [99], "modeList": [{"value": 5}],
          "totalPrizes": {"value": 40}})",
       9000,
       40,
       1,
       {},
       0,
       0,
       ""},
      {"modes of the wrong kind",
       41,
       R"({"eliminationOrder": "4", "modeList": {"4": 1}, "totalPrizes": "x"})",
       9000,
       0,
       1,
       {},
       0,
       0,
       ""},
      {"buy-in 0", 43, withPrizes.c_str(), 12, 700, 1, {500, 200, 200}, 0xFF0000, 0x00FF00, ""},
  };
  for (const SCase& c : cases) {
    std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable(c.sngId);
    ASSERT_TRUE(table) << c.name;
    const std::lock_guard lock(table->GetModuleMutex());
    table->ApplyLotteryDetails(ParseJson(c.details));
    EXPECT_EQ(table->GetThemedBackground(CTndVariant()), c.background) << c.name;
    EXPECT_EQ(table->GetPrizeRecord().value, c.mainPrize) << c.name;
    EXPECT_EQ(table->GetPrizeRecord().mainPrizeCount, c.mainPrizeCount) << c.name;
    EXPECT_EQ(table->GetPrizePerPlace(), c.places) << c.name;
    EXPECT_EQ(table->GetTableBackColor(), c.back) << c.name;
    EXPECT_EQ(table->GetTableBackTextColor(), c.text) << c.name;
    EXPECT_EQ(table->GetCountText(), c.count) << c.name;
    EXPECT_EQ(table->GetPrizeText(), table->FormatAmount(c.mainPrize, 2)) << c.name;
    std::string places;
    if (c.places.size() == 3) {
      places = std::string("1st ") + table->FormatAmount(c.places[0], 2).c_str() + " 2nd " +
               table->FormatAmount(c.places[1], 2).c_str() + " 3rd " + table->FormatAmount(c.places[2], 2).c_str();
    } else if (c.places.size() == 2) {
      places = std::string("1st ") + table->FormatAmount(c.places[0], 2).c_str() + " 2nd " +
               table->FormatAmount(c.places[1], 2).c_str();
    }
    EXPECT_EQ(table->GetPlacesText(), places) << c.name;
  }
}

TEST_F(CJackpotTableTest, TheTableDataRecordTravelsWithTheHandAndTheThemeWins) {
  // Main prize 700 on buy-in 1.00: ratio key "700"; background 12 becomes 15.
  InstallTheme(R"({"backgroundReplacement": {"12": 15},
                   "tableColorCodes": {"15": {"700": [4278190335, 4294967040]}, "12": {"700": [1, 2]}}})");
  std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
  ASSERT_TRUE(table);
  const std::lock_guard lock(table->GetModuleMutex());
  table->ApplyLotteryDetails(ParseJson(R"({"background": 12, "colorCode": "FF0000;00FF00", "prizetype": 0,
      "totalPrizes": {"prizes": [{"prize": {"value": 500}, "first": 1, "last": 1},
                                 {"prize": {"value": 200}, "first": 2, "last": 2}]}})"));
  EXPECT_EQ(table->GetThemedBackground(CTndVariant()), 15);
  EXPECT_EQ(table->GetTableBackColor(), 4278190335u);
  EXPECT_EQ(table->GetTableBackTextColor(), 4294967040u);
  EXPECT_EQ(JsonOf(table->GetTableDataRecord()),
            JsonOf(ParseJson(R"({"background": 15, "prizePoolValue": 700, "prizetype": 0, "mainprizeCount": 1,
                                 "colorCodeTableBack": 4278190335, "colorCodeTableBackText": 4294967040})")));
}

TEST_F(CJackpotTableTest, TheThemeColoursNeedABuyInAndAPairOfTwo) {
  InstallTheme(R"({"tableColorCodes": {"12": {"700": [1, 2, 3]}, "9000": {"0": [5, 6]}}})");
  struct SCase {
    int32_t sngId;
    const char* details;
    uint32_t back;
  };
  const SCase cases[] = {
      // Three colours: not a pair; "colorCode" applies.
      {41, R"({"background": 12, "colorCode": "AA;BB", "totalPrizes": {"value": 700}})", 0xAA},
      // Buy-in 0: no ratio key at all, so no division.
      {43, R"({"colorCode": "CC;DD", "totalPrizes": {"value": 0}})", 0xCC},
  };
  for (const SCase& c : cases) {
    std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable(c.sngId);
    ASSERT_TRUE(table);
    {
      const std::lock_guard lock(table->GetModuleMutex());
      table->ApplyLotteryDetails(ParseJson(c.details));
      EXPECT_EQ(table->GetTableBackColor(), c.back) << c.details;
    }
  }
}

TEST_F(CJackpotTableTest, TitlesAndTypeTextsFollowTheBuyInThePrizeAndTheLanguage) {
  tndpokerlib::CTndPokerCurrencyFormatter* money = tndpokerlib::TndGetCurrencyFormatter();
  ASSERT_NE(money, nullptr);
  const auto format = [&](int64_t amount) { return std::string(money->FormatMoney(amount, 1).c_str()); };
  {
    std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable(43);
    ASSERT_TRUE(table);
    const std::lock_guard lock(table->GetModuleMutex());
    table->UpdateTitleLabel();
    EXPECT_EQ(table->GetTitleLabel(), "") << "buy-in 0";
    table->GetTableTitle();
    EXPECT_EQ(table->GetTitle(), format(0) + " Jackpot");
  }

  std::shared_ptr<CTestTridoraTable> flash = OpenJackpotTable(42);
  ASSERT_TRUE(flash);
  {
    const std::lock_guard lock(flash->GetModuleMutex());
    EXPECT_TRUE(flash->IsFlash());
    EXPECT_EQ(flash->GetTableKindKey(), "flashJpSng");
    EXPECT_EQ(flash->GetTableTypeText(), "Jackpot Lumora");
    flash->UpdateTitleLabel();
    EXPECT_EQ(flash->GetTitleLabel(), format(200) + " Jackpot Lumora");
    // With a main prize the window title names the prize pool.
    flash->ApplyLotteryDetails(ParseJson(R"({"totalPrizes": {"value": 2000}})"));
    flash->GetTableTitle();
    EXPECT_EQ(flash->GetTitle(), format(200) + " Jackpot Lumora - Prize pool " + format(2000));
  }
  // A language change rebuilds the type text with the flash suffix.
  m_texts.AddTexts(ParseJson(R"({"common": {"variant": {"lumora": "Flash"}}})"), "");
  PostWithoutSender(*flash, libvint::VRM_LIBVINT_LANGUAGE_LOADED, CTndVariant(TTndString<char>("en_US")));
  {
    const std::lock_guard lock(flash->GetModuleMutex());
    EXPECT_EQ(flash->GetTableTypeText(), "Jackpot Flash");
    EXPECT_EQ(flash->GetTitleLabel(), format(200) + " Jackpot Flash");
  }

  // A language without the type text: the label and the title name the
  // format themselves.
  m_texts.AddTexts(ParseJson(R"({"common": {"tableType": {"jpsng": ""}}})"), "");
  std::shared_ptr<CTestTridoraTable> plain = OpenJackpotTable(41);
  ASSERT_TRUE(plain);
  const std::lock_guard lock(plain->GetModuleMutex());
  EXPECT_EQ(plain->GetTableTypeText(), "");
  EXPECT_EQ(plain->GetTableKindKey(), "jpSng");
  plain->UpdateTitleLabel();
  EXPECT_EQ(plain->GetTitleLabel(), format(100) + " TriDora");
  plain->GetTableTitle();
  EXPECT_EQ(plain->GetTitle(), format(100) + " Tridora");
}

TEST_F(CJackpotTableTest, TheWindowTitleOfARunningTournamentLeavesOutMissingBlinds) {
  Receive(R"({"tags": ["trnupdate"], "payLoad": {"trid": 880041, "buyIn": 100, "sb": 0, "bb": 20, "ante": 5,
              "tournamentType": "JPSNG"}})");
  std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
  ASSERT_TRUE(table);
  Deliver(*table, R"({"tags": ["hello", "ok"], "payLoad": {"instance": "sg000041", "tid": 4711, "refid": 880041}})");
  const std::lock_guard lock(table->GetModuleMutex());
  table->GetTableTitle();
  const std::string title = table->GetTitle().c_str();
  EXPECT_NE(title.find(" Jackpot -  ante "), std::string::npos) << title;
  EXPECT_NE(title.find("(880041)"), std::string::npos) << title;
}

TEST_F(CJackpotTableTest, TheTournamentListenerRaisedElsewhereRefreshesOnTheTablesThread) {
  std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
  ASSERT_TRUE(table);
  Deliver(*table, R"({"tags": ["hello", "ok"], "payLoad": {"instance": "sg000041", "tid": 4711, "refid": 880041}})");
  PostFromStage(*table, tndpokerlib::VRM_TNDPOKERLIB_TRIDORA_LOTTERY_TRANSITION_STARTED,
                CTndVariant(TTndString<char>("sg000041")));
  const size_t before = table->RefreshThreads().size();
  std::shared_ptr<libvint::CEventListener> listener = table->TournamentListener();
  ASSERT_TRUE(listener);
  std::thread store([&] {
    // The data store holds its listeners' lock meanwhile: the table's mutex
    // must not be needed here.
    const std::unique_lock tableLock(table->GetModuleMutex(), std::try_to_lock);
    listener->GetCallback()(nullptr);
  });
  const std::thread::id storeThread = store.get_id();
  store.join();
  ASSERT_TRUE(PassUntil([&] { return table->RefreshThreads().size() > before; }));
  const std::vector<std::thread::id> threads = table->RefreshThreads();
  EXPECT_NE(threads.back(), storeThread);
  EXPECT_EQ(threads.back(), table->MessageThread());
}

TEST_F(CJackpotTableTest, OnlyAHandsOpeningMessageIsStoredAndItCarriesTheJackpotData) {
  std::shared_ptr<CTestTridoraTable> table = OpenJackpotTable();
  ASSERT_TRUE(table);
  Deliver(*table, Hello("sg000041", true, 0, kDraw));
  auto* history = FindTable<tndpokerlib::ITndPokerDBHandHistoryTable>(m_db.get(), tndpokerlib::kHandHistoryTableGuid);
  ASSERT_NE(history, nullptr);
  const std::lock_guard lock(table->GetModuleMutex());
  table->StoreHandMessage(
      m_source.Classify(R"({"tags": ["init"], "payLoad": {"instance": "sg000041", "hid": 9201, "tid": 4711}})",
                        tndpokerlib::testing::kHandJid));
  EXPECT_FALSE(history->HasHand(9201, false)) << "without \"p\" nothing is stored";
  table->StoreHandMessage(m_source.Classify(
      R"({"tags": ["init"], "payLoad": {"instance": "sg000041", "hid": 9202, "tid": 4711, "p": ["sg000041", 2, 0]}})",
      tndpokerlib::testing::kHandJid));
  EXPECT_TRUE(history->HasHand(9202, false));
}

}  // namespace
