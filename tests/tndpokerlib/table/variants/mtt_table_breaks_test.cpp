#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tndpokerlib/table/variants/mtt_table_fixture.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/server_time.h"

namespace tabletest {
namespace {

using namespace tndpokerlib;
using MttBreaksTest = CMttTableTest;

// Server seconds: the wall clock the test holds plus the clock offset the
// login left.
std::string BreakEnds(int64_t fromNow) { return "\"breakEnds\": " + std::to_string(TndGetServerTime() + fromNow); }

// The break state machine from real break notices, on the driven clock and
// the server time (offset 0, the wall clock the test holds).
TEST_F(MttBreaksTest, BreakNoticesOpenThePopupsAsTheTableStands) {
  enum class EStart { kDuringHand, kBetweenHands, kBetweenHandsRebuyShown };
  const struct {
    const char* name;
    const char* variables;
    int64_t breakEndsFromNow;
    EStart start;
    bool simpleAfterNotice;
    bool duringHand;
    size_t openedAfterNotice;
    size_t openedAfterUpdate;
  } cases[] = {
      {"a notice during a hand: simple popup, the table update opens the advanced one", "{}", 300, EStart::kDuringHand,
       true, true, 0, 1},
      {"between hands: the advanced popup at once", "{}", 300, EStart::kBetweenHands, false, false, 1, 1},
      {"between hands behind the rebuy popup: the simple popup, no table-update opening", "{}", 300,
       EStart::kBetweenHandsRebuyShown, true, false, 0, 0},
      {"margin 0 and the break ending now: no opening on the update",
       R"({"dontOpenAdvancedBreakPopupBeforeBreakEndsTime": 0})", 0, EStart::kDuringHand, true, true, 0, 0},
      {"a break end in the past opens nothing (signed seconds)", "{}", -100, EStart::kDuringHand, true, true, 0, 0},
      {"no more than the margin left: nothing", "{}", 30, EStart::kDuringHand, true, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WithVariables(c.variables);
    Tournament(BreakEnds(c.breakEndsFromNow));
    const auto table = OpenMttTable();
    ASSERT_TRUE(table);
    if (c.start != EStart::kDuringHand) PlayScriptedHand(*table);
    if (c.start == EStart::kBetweenHandsRebuyShown) {
      PostFromStage(*table, VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED);
      ASSERT_TRUE(m_mtt->rebuyPopup && m_mtt->rebuyPopup->IsShown());
    }
    Notice(*table, R"("type": "break", "breaktype": "break", "continues": 1800000300)");
    EXPECT_TRUE(table->IsOnBreak());
    EXPECT_EQ(table->IsDuringHandMode(), c.duringHand);
    EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP), c.openedAfterNotice);
    EXPECT_EQ(m_mtt->breakPopup && m_mtt->breakPopup->IsShown(), c.simpleAfterNotice);
    if (c.simpleAfterNotice) {
      EXPECT_EQ(m_mtt->breakPopup->m_continues.load(), 1800000300);
      EXPECT_EQ(m_mtt->breakPopup->m_duringHand.load(), c.duringHand);
      EXPECT_EQ(m_mtt->breakPopup->m_tournamentId.load(), kTournamentId);
    }
    FromTable(*table, R"({"tags": ["tupdate"], "payLoad": {"instance": "cg000001", "tid": 4711}})");
    EXPECT_FALSE(table->IsDuringHandMode()) << "every table update ends it";
    EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP), c.openedAfterUpdate);
    if (c.openedAfterUpdate > 0) {
      ASSERT_TRUE(m_mtt->advancedPopup);
      EXPECT_TRUE(m_mtt->advancedPopup->IsShown());
      EXPECT_FALSE(m_mtt->breakPopup && m_mtt->breakPopup->IsShown()) << "the advanced popup replaces it";
    }
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
    *m_mtt = SMttDoubles();
  }
}

TEST_F(MttBreaksTest, TheAdvancedPopupFollowsTheRebuyPopupAfterItsDelay) {
  Tournament(BreakEnds(300));
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  PlayScriptedHand(*table);
  PostFromStage(*table, VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED);
  Notice(*table, R"("type": "break", "breaktype": "break")");
  ASSERT_TRUE(m_mtt->breakPopup && m_mtt->breakPopup->IsShown());
  DriveClock();
  {
    const std::lock_guard lock(table->GetModuleMutex());
    m_mtt->rebuyPopup->Show(false);
  }
  PostFromStage(*table, VRM_TNDPOKERLIB_MTT_REBUY_ADDON_POPUP_HIDDEN);
  EXPECT_TRUE(table->IsAdvancedPending());
  FromTable(*table, R"({"tags": ["tupdate"], "payLoad": {"instance": "cg000001", "tid": 4711}})");
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP), 0u)
      << "the pending opening holds the update back";
  ASSERT_EQ(table->GetAdvancedDelayMs(), 1500) << "the asset set's delay";
  AdvanceMs(1400);
  SettleMtt(*table);
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP), 0u);
  AdvanceMs(200);
  ASSERT_TRUE(PassUntil([&] { return table->Count(VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP) == 1; }));
  SettleMtt(*table);
  EXPECT_FALSE(table->IsAdvancedPending());
  ASSERT_TRUE(m_mtt->advancedPopup);
  EXPECT_TRUE(m_mtt->advancedPopup->IsShown());

  // The popup reported itself shown; hidden, the simple popup comes back.
  EXPECT_TRUE(table->IsAdvancedShown());
  EXPECT_FALSE(m_mtt->breakPopup->IsShown());
  {
    const std::lock_guard lock(table->GetModuleMutex());
    m_mtt->advancedPopup->Show(false);
  }
  SettleMtt(*table);
  EXPECT_TRUE(m_mtt->breakPopup->IsShown());
  // A new hand outside during-hand mode ends the break.
  PostFromStage(*table, VRM_TNDPOKERLIB_TABLE_NEW_HAND);
  EXPECT_FALSE(table->IsOnBreak());
  EXPECT_FALSE(table->IsAdvancedShown());
}

TEST_F(MttBreaksTest, ATableOpenedDuringABreakFollowsTheSetting) {
  const struct {
    const char* variables;
    uint32_t posted;
  } cases[] = {
      {R"({"openAdvancedPopupWhenTableLoadedDuringBreak": false})", VRM_TNDPOKERLIB_MTT_ON_BREAK},
      {R"({"openAdvancedPopupWhenTableLoadedDuringBreak": true})", VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variables);
    WithVariables(c.variables);
    Tournament(R"("tournamentStatus": "ON_BREAK", )" + BreakEnds(300));
    const auto table = OpenMttTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Count(c.posted), 1u);
    EXPECT_TRUE(table->IsOnBreak());
    if (c.posted == VRM_TNDPOKERLIB_MTT_ON_BREAK) {
      EXPECT_TRUE(table->IsBreakPopupOpenedAtLoad());
      ASSERT_TRUE(m_mtt->breakPopup && m_mtt->breakPopup->IsShown());
      // Later notices and updates show nothing until the player asks.
      const int shows = m_mtt->breakPopup->m_shows;
      Notice(*table, R"("type": "break", "breaktype": "break")");
      FromTable(*table, R"({"tags": ["tupdate"], "payLoad": {"instance": "cg000001", "tid": 4711}})");
      EXPECT_EQ(m_mtt->breakPopup->m_shows.load(), shows);
      EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP), 0u);
      PostFromStage(*table, VRM_TNDPOKERLIB_MTT_BREAK_NOTICE_CLICKED);
      EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP), 1u);
      EXPECT_FALSE(table->IsBreakPopupOpenedAtLoad());
    }
    ASSERT_TRUE(m_mtt->advancedPopup);
    EXPECT_TRUE(m_mtt->advancedPopup->IsShown());
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
    *m_mtt = SMttDoubles();
  }
}

TEST_F(MttBreaksTest, WithoutTheApplicationsPopupTheOpeningOnlyClearsThePlayersMark) {
  Tournament(BreakEnds(300));
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  table->AllowAdvancedPopup(false);
  Notice(*table, R"("type": "break", "breaktype": "break")");
  PostFromStage(*table, VRM_TNDPOKERLIB_MTT_BREAK_NOTICE_CLICKED);
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP), 1u);
  EXPECT_FALSE(m_mtt->advancedPopup);
  EXPECT_TRUE(m_mtt->breakPopup->IsShown()) << "the simple popup stays";
  Notice(*table, R"("type": "break", "breaktype": "lunch")");
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_OPEN_ADVANCED_BREAK_POPUP), 1u)
      << "another break type is consumed silently";
}

TEST_F(MttBreaksTest, RebuyAndAddOnNoticesAnnounceAvailability) {
  Tournament("");
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  const struct {
    const char* notice;
    size_t attention;
    size_t popups;
    std::vector<bool> rebuyAvailable;
    std::vector<bool> addOnAvailable;
    const char* why;
  } steps[] = {
      {R"("type": "rebuy", "rebuytimeout": 30)", 0, 0, {true}, {}, "a plain offer: availability only"},
      {R"("type": "rebuy")", 0, 0, {true}, {}, "no change: nothing posted"},
      {R"("type": "rebuybroke", "rebuytimeout": 30)", 1, 1, {true}, {}, "broke: attention and the popup"},
      {R"("type": "rebuybroke")", 2, 2, {true}, {}, "again, without an availability change"},
      {R"("type": "rebuydisable")", 2, 2, {true, false}, {}, "disabled: can rebuy false"},
      {R"("type": "rebuydisable")", 2, 2, {true, false}, {}, "only when it was available"},
      {R"("type": "addon", "rebuytimeout": 20)", 3, 3, {true, false}, {true}, "an add-on: attention and the popup"},
      {R"("type": "addondisable")", 3, 3, {true, false}, {true, false}, "disabled"},
  };
  for (const auto& step : steps) {
    Notice(*table, step.notice);
    EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_TABLE_ATTENTION_REQUIRED), step.attention) << step.why;
    EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED), step.popups) << step.why;
    std::vector<bool> rebuy;
    for (const CTndVariant& value : table->Payloads(VRM_TNDPOKERLIB_TABLE_MTT_REBUY_AVAILABLE)) {
      rebuy.push_back(value.ToBool());
    }
    std::vector<bool> addOn;
    for (const CTndVariant& value : table->Payloads(VRM_TNDPOKERLIB_TABLE_MTT_ADDON_AVAILABLE)) {
      addOn.push_back(value.ToBool());
    }
    EXPECT_EQ(rebuy, step.rebuyAvailable) << step.why;
    EXPECT_EQ(addOn, step.addOnAvailable) << step.why;
  }
  const SMttRebuyAddonOffer* offer = nullptr;
  ASSERT_TRUE(table->GetAddOnOffer(&offer));
  EXPECT_EQ(offer->timeout, 0) << "an add-on's time-out is always cleared";
  EXPECT_TRUE(m_mtt->rebuyPopup && m_mtt->rebuyPopup->IsShown());
}

TEST_F(MttBreaksTest, TimeOutsAndMultipliersOfTheRebuyOffer) {
  Tournament("");
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  const SMttRebuyAddonOffer* offer = nullptr;
  ASSERT_TRUE(table->GetRebuyOffer(&offer));
  EXPECT_EQ(offer->maxMultiplier, 1) << "at construction";
  Notice(*table, R"("type": "rebuy", "rebuytimeout": 30, "maxmultiplier": 4)");
  EXPECT_EQ(offer->timeout, 0) << "cleared unless broke";
  EXPECT_EQ(offer->maxMultiplier, 4);
  Notice(*table, R"("type": "rebuybroke", "rebuytimeout": 30)");
  EXPECT_EQ(offer->timeout, 30);
  EXPECT_EQ(offer->maxMultiplier, 1) << "missing gives 1";
  EXPECT_NE(TndGetServerTime(), kWallNow) << "the login's clock offset";
  EXPECT_EQ(offer->receivedAt, TndGetServerTime()) << "server time";
}

// The hero's stack from a hand's opening message, against a stack limit of 5000.
TEST_F(MttBreaksTest, TheStackLimitDecidesCanRebuy) {
  const struct {
    int64_t heroStack;
    bool canRebuy;
  } cases[] = {{5000, true}, {5001, false}};
  for (const auto& c : cases) {
    Tournament("");
    const auto table = OpenMttTable();
    ASSERT_TRUE(table);
    Notice(*table, R"("type": "rebuy", "stacklimit": 5000)");
    EXPECT_TRUE(table->CanRebuy()) << "no hero seat yet";
    const std::string stack = std::to_string(c.heroStack);
    Deliver(
        *table,
        {{tndpokerlib::testing::kHandJid,
          R"({"tags":["init"],"payLoad":{"instance":"cg000001","hid":9001,"tid":4711,"p":["cg000001",2,0],)"
          R"("c":["alice|bob|hero|||",[1,1,1,0,0,0],[10000,10000,)" +
              stack + R"(,0,0,0],[0,0,0,0,0,0],[],"","","",0,1,0,0,0,0,[501,502,503,0,0,0],100,[0,0,0,0,0,0],50]}})"}});
    EXPECT_EQ(table->GetHeroStack(), c.heroStack);
    EXPECT_EQ(table->CanRebuy(), c.canRebuy) << c.heroStack;
    const std::vector<CTndVariant> posted = table->Payloads(VRM_TNDPOKERLIB_TABLE_MTT_REBUY_AVAILABLE);
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().ToBool(), c.canRebuy) << "announced when it changed";
    EXPECT_EQ(posted.size(), c.canRebuy ? 1u : 2u);
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
  }
}

TEST_F(MttBreaksTest, ErrorRepliesAndTheDepositQuestion) {
  Tournament("");
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  const struct {
    const char* reply;
    std::vector<std::string> boxes;
  } cases[] = {
      {R"({"tags": ["mttrebuy", "error"], "payLoad": {"instance": "cg000001", "errorcode": "INSUFFICIENT_FUNDS"}})",
       {"message.INSUFFICIENT_FUNDS /1"}},
      {R"({"tags": ["mttrebuy", "error"], "payLoad": {"instance": "cg000001"}})", {}},
      {R"({"tags": ["mttrebuy", "ok"], "payLoad": {"instance": "cg000001", "errorcode": "X"}})", {}},
      {R"({"tags": ["mttaddon", "error"], "payLoad": {"instance": "cg000001", "errorcode": "INSUFFICIENT_FUNDS"}})",
       {"message.INSUFFICIENT_FUNDS_MAKE_DEPOSIT /2"}},
      {R"({"tags": ["mttaddon", "error"], "payLoad": {"instance": "cg000001", "errorcode": "ADDON_CLOSED"}})", {}},
  };
  for (const auto& c : cases) {
    const size_t before = table->Boxes().size();
    FromTable(*table, c.reply);
    const std::vector<std::string> all = table->Boxes();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.boxes)
        << c.reply;
  }
  EXPECT_FALSE(table->IsClosing()) << "no answer closes the table";
}

TEST_F(MttBreaksTest, TournamentNoticesGoToTheNotificationPopupFirst) {
  Tournament("");
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  ASSERT_TRUE(m_mtt->notifications);
  Notice(*table, R"("type": "waitforplayers")");
  Notice(*table, R"("type": "handforhand")");
  EXPECT_EQ(m_mtt->notifications->m_taken.load(), 2);
  Notice(*table, R"("type": "somethingelse")");
  EXPECT_EQ(m_mtt->notifications->m_taken.load(), 2) << "unknown types go on to the core";
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_TABLE_REBUY_CLICKED), 0u);
}

}  // namespace
}  // namespace tabletest
