#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libvint/core/window.h"
#include "tests/support/juggler_walks.h"
#include "tests/tndpokerlib/table/variants/mtt_table_fixture.h"
#include "tndpokerlib/lobby/poker_play_tri_dora_view_page.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tabletest {
namespace {

using tndpokerlib::CMttPokerTableLibBase;
using tndpokerlib::STndMttRebuyAddonOffer;
using namespace tndpokerlib;

TTndString<char> FakeAmount(int64_t amount, int32_t style) {
  return TTndString<char>::Format("<%lld:%d>", static_cast<long long>(amount), style);
}

TEST(MttPokerTableTitle, ComposesTheTitleFromTheRecord) {
  const struct {
    CMttPokerTableLibBase::STitleInput input;
    const char* title;
    const char* why;
  } cases[] = {
      {{1000, 10, 20, 5, "Major", 77, false}, "<1000:2> - Major - <10:0>/<20:0> - schedule.ante (77)", "every part"},
      {{1000, 10, 20, 0, "Major", 77, false, "Omaha"},
       "Omaha - <1000:2> - Major - <10:0>/<20:0> (77)",
       "the game leads, as on a cash table"},
      {{0, 10, 20, 0, "Major", 77, false}, "Major - <10:0>/<20:0> (77)", "a free tournament has no buy-in part"},
      {{1000, 0, 20, 0, "", 77, false}, "<1000:2> (77)", "blinds need both; no separator dangles"},
      {{1000, 10, 20, 5, "Major", 77, true, "Hold'em"},
       "Hold'em - Major common.tableTitle.rail",
       "a watch table: no amounts, the rail text"},
      {{0, 0, 0, 0, "", 0, false}, "", "nothing known"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::string(CMttPokerTableLibBase::ComposeTitle(c.input, FakeAmount).c_str()), c.title) << c.why;
  }
}

TEST(MttPokerTableTitle, KindKeyOnlyForPaidTournaments) {
  const struct {
    const char* record;
    const char* current;
    const char* key;
  } cases[] = {
      {R"({"buyIn": 1000, "game": "Omaha"})", "", "mttOmaha"},
      {R"({"buyIn": 1000, "game": "omaha"})", "", "mttTexas"},
      {R"({"buyIn": "1000", "game": "Hold'em"})", "", "mttTexas"},
      {R"({"buyIn": 0, "game": "Omaha"})", "", ""},
      {R"({"game": "Omaha"})", "mttTexas", "mttTexas"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        std::string(CMttPokerTableLibBase::KindKeyOf(tndpokerlib::testing::ParseJson(c.record), c.current).c_str()),
        c.key)
        << c.record;
  }
}

TEST(MttPokerTableOffers, ReadsEachFamilyWithItsDefaults) {
  const struct {
    const char* payload;
    bool rebuy;
    bool read;
    STndMttRebuyAddonOffer offer;
  } cases[] = {
      {R"({"type": "rebuybroke", "maxmultiplier": 5, "stacklimit": 5000, "cost": "1100", "rake": 100,
           "chips": "3000", "rebuytimeout": 30})",
       true,
       true,
       {0, 5, 5000, 1100, 100, 3000, 30, 1800000000, 2, 0}},
      {R"({"type": "rebuy", "maxmultiplier": "4", "stacklimit": "5000", "chips": true})",
       true,
       true,
       {0, 1, 0, 0, 0, 1, 0, 1800000000, 1, 0}},
      {R"({"type": "rebuydisable"})", true, true, {0, 1, 0, 0, 0, 0, 0, 1800000000, 3, 0}},
      {R"({"type": "addon", "cost": 500, "chips": 2000, "rebuytimeout": 20})",
       false,
       true,
       {0, 1, 0, 500, 0, 2000, 20, 1800000000, 0, 1}},
      {R"({"type": "addondisable"})", false, true, {0, 1, 0, 0, 0, 0, 0, 1800000000, 0, 2}},
      {R"({"type": "addon"})", true, false, {}},
      {R"({"type": "rebuy"})", false, false, {}},
      {R"({"maxmultiplier": 3})", true, false, {}},
  };
  for (const auto& c : cases) {
    STndMttRebuyAddonOffer offer;
    offer.cost = -7;
    const bool read =
        CMttPokerTableLibBase::ReadOffer(tndpokerlib::testing::ParseJson(c.payload), c.rebuy, 1800000000, offer);
    ASSERT_EQ(read, c.read) << c.payload;
    if (!read) {
      EXPECT_EQ(offer.cost, -7) << "untouched: " << c.payload;
      continue;
    }
    EXPECT_EQ(offer.maxMultiplier, c.offer.maxMultiplier) << c.payload;
    EXPECT_EQ(offer.stackLimit, c.offer.stackLimit) << c.payload;
    EXPECT_EQ(offer.cost, c.offer.cost) << c.payload;
    EXPECT_EQ(offer.rake, c.offer.rake) << c.payload;
    EXPECT_EQ(offer.chips, c.offer.chips) << c.payload;
    EXPECT_EQ(offer.timeout, c.offer.timeout) << c.payload;
    EXPECT_EQ(offer.receivedAt, c.offer.receivedAt) << c.payload;
    EXPECT_EQ(offer.rebuyKind, c.offer.rebuyKind) << c.payload;
    EXPECT_EQ(offer.addOnKind, c.offer.addOnKind) << c.payload;
  }
}

TEST(MttPokerTableBreaks, OverlapNeedsTwoNonEmptyIntersectingRectangles) {
  const struct {
    libvint::SRect a;
    libvint::SRect b;
    bool overlaps;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, true},     {{0, 0, 10, 10}, {10, 0, 20, 10}, false},
      {{0, 0, 10, 10}, {3, 3, 3, 8}, false},      {{0, 0, 0, 0}, {0, 0, 0, 0}, false},
      {{0, 0, 100, 100}, {40, 40, 60, 60}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(CMttPokerTableLibBase::Overlaps(c.a, c.b), c.overlaps);
}

using MttTableTest = CMttTableTest;

TEST_F(MttTableTest, OpensWithTitleKindKeyNoticeAndRefreshesOnTheMessageThread) {
  Tournament(R"("buyIn": 1000, "sb": 10, "bb": 20, "game": "Omaha", "running": false)");
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetTableKind(), 1);
  EXPECT_EQ(std::string(table->KindKey().c_str()), "mttOmaha") << "the HUD's game type";
  EXPECT_EQ(std::string(table->GetTournamentName().c_str()), "Sunday Major");
  // The window takes its title on its own thread.
  EXPECT_TRUE(PassUntil([&] { return Title().find("Sunday Major -") != std::string::npos; })) << Title();
  EXPECT_NE(Title().find("(77)"), std::string::npos) << Title();
  EXPECT_EQ(table->Notices(),
            std::vector<std::string>{m_texts.GetText("table.tournamentWillStartShortly", true).c_str()});
  EXPECT_TRUE(table->HasRefreshCall());

  // The refresh starts again on the driven clock, once the frames have
  // caught up with the switch; the record changes; the next refresh, 3000
  // ms later, rebuilds the title on the window's message thread.
  libvint::IJuggler& juggler = *m_window->GetJuggler();
  const auto walked = [&] {
    const std::shared_ptr<tndtest::CJugglerWalks> walks = tndtest::CJugglerWalks::AddTo(juggler);
    return PassUntil([&] { return walks->Count() >= 2; });
  };
  ASSERT_TRUE(walked()) << "the opening's resize has paused and resumed the frames";
  DriveClock();
  ASSERT_TRUE(walked());
  PostFromStage(*table, VRM_TNDPOKERLIB_TABLE_HELLO_ACKNOWLEDGED, CTndVariant("cg000001"));
  const size_t before = table->Count(VRM_TNDPOKERLIB_MTT_REFRESH_DUE);
  Tournament(R"("tname": "Sunday Final")");
  AdvanceMs(2900);
  ASSERT_TRUE(walked());
  SettleMtt(*table);
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_MTT_REFRESH_DUE), before) << "not before 3000 ms";
  AdvanceMs(200);
  ASSERT_TRUE(PassUntil([&] { return table->Count(VRM_TNDPOKERLIB_MTT_REFRESH_DUE) == before + 1; }));
  SettleMtt(*table);
  EXPECT_TRUE(PassUntil([&] { return Title().find("Sunday Final -") != std::string::npos; })) << Title();
  AdvanceMs(3000);
  ASSERT_TRUE(PassUntil([&] { return table->Count(VRM_TNDPOKERLIB_MTT_REFRESH_DUE) == before + 2; })) << "for ever";
  EXPECT_FALSE(table->TitleSetOffThread()) << "the juggler's call only posts";

  // Closing from the menu stops the refresh.
  table->RequestMttHandHistory(1);
  EXPECT_FALSE(table->HasRefreshCall());
}

TEST_F(MttTableTest, OpeningNoticeFollowsRunning) {
  const struct {
    const char* record;
    const char* notice;
  } cases[] = {
      {R"("running": false)", "table.tournamentWillStartShortly"},
      {R"("running": true)", "table.seatedWhenHandEnds"},
  };
  for (const auto& c : cases) {
    Tournament(c.record);
    const auto table = OpenMttTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Notices(), std::vector<std::string>{m_texts.GetText(c.notice, true).c_str()}) << c.record;
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
  }
}

TEST_F(MttTableTest, WatchTableSendsRailAtEveryRefreshStart) {
  Tournament(R"("buyIn": 1000, "sb": 10, "bb": 20)");
  const auto table = OpenMttTable([](ITndPokerTable::CPokerTableParameters& p) {
    p.rail = true;
    p.instance = "rl4711m77";
    p.resumeInstance.clear();
  });
  ASSERT_TRUE(table);
  EXPECT_EQ(SentOf("rail").size(), 1u) << "at load";
  PostFromStage(*table, VRM_TNDPOKERLIB_TABLE_HELLO_ACKNOWLEDGED, CTndVariant("rl4711m77"));
  ASSERT_EQ(SentOf("rail").size(), 2u) << "and at each 109407";
  EXPECT_NE(JsonOf(SentOf("rail")[1].params).find(R"({"instance":"rl4711m77","tid":4711})"), std::string::npos);
  const std::string rail = m_texts.GetText("common.tableTitle.rail", true).c_str();
  EXPECT_TRUE(PassUntil([&] { return Title().find(rail) != std::string::npos; })) << Title();
  EXPECT_EQ(Title().find("(77)"), std::string::npos) << Title();
}

// A watched table lays its seats out at load for the tournament's table
// size, before the server has sent a hand: the first "playerSeatConfig"
// entry (2, 6, 9) that seats that many. A played table waits for the hand.
TEST_F(MttTableTest, AWatchedTableLaysItsSeatsOutAtLoadForTheTournamentsTableSize) {
  struct SCase {
    const char* name;
    bool rail;
    const char* seats;
    uint32_t laidOut;
  };
  const SCase cases[] = {
      // First: a record's "seats" would stay for the later updates.
      {"no size known", true, "", 0},
      {"six seats", true, R"("seats": 6)", 6},
      {"five seats take the six-seat layout", true, R"("seats": 5)", 6},
      {"nine seats", true, R"("seats": 9)", 9},
      {"a size as text", true, R"("seats": "2")", 2},
      {"a played table", false, R"("seats": 6)", 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Tournament(c.seats);
    const auto table = OpenMttTable([&](ITndPokerTable::CPokerTableParameters& p) {
      if (!c.rail) return;
      p.rail = true;
      p.instance = "rl4711m77";
      p.resumeInstance.clear();
    });
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetSeatViewCount(), c.laidOut);
    const std::vector<CTndVariant> announced = table->Payloads(VRM_TNDPOKERLIB_TABLE_SEAT_COUNT_CHANGED);
    if (c.laidOut == 0) {
      EXPECT_TRUE(announced.empty());
    } else {
      ASSERT_EQ(announced.size(), 1u);
      EXPECT_EQ(announced[0].ToInt32(), static_cast<int32_t>(c.laidOut));
    }
    Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
  }
}

TEST_F(MttTableTest, OpenTableResultsGoThroughTheSharedTexts) {
  Tournament("");
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  const struct {
    int32_t code;
    bool shown;
    const char* text;
  } cases[] = {
      {0, false, ""}, {3, false, ""}, {5, false, ""}, {2, true, ""}, {-1, true, "cip.preloader.system_error"},
  };
  for (const auto& c : cases) {
    const size_t before = table->Queued().size();
    {
      const std::lock_guard lock(table->GetModuleMutex());
      table->ShowOpenTableResult(c.code, 3);
    }
    ASSERT_EQ(table->Queued().size(), before + (c.shown ? 1 : 0)) << c.code;
    if (!c.shown) continue;
    EXPECT_EQ(table->Queued().back(), std::string(c.text[0] ? m_texts.GetText(c.text, true).c_str() : "")) << c.code;
    const std::lock_guard lock(table->GetModuleMutex());
    table->OnMessageBoxResult(0);
  }
}

TEST_F(MttTableTest, JackpotFromTheBreakOpensAFreshSitAndGoInstance) {
  Tournament("");
  std::atomic<CHandTable*> made{nullptr};
  Modules()->RegisterGameModule("tridoraTable", [&made]() -> libvint::IGameModule* {
    auto* jackpot = new CHandTable(kCashDefinition);
    made = jackpot;
    return jackpot;
  });
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  PostFromStage(*table, VRM_TNDPOKERLIB_TRIDORA_PLAY_REQUEST, CTndVariant(int32_t{42}));
  ASSERT_TRUE(PassUntil([&] { return made.load() != nullptr && made.load()->GetTableParameters(); }));
  const auto parameters = made.load()->GetTableParameters();
  EXPECT_EQ(std::string(parameters->instance.c_str()).rfind("sg", 0), 0u)
      << "a new sit-and-go instance, not the tournament table's own: " << parameters->instance.c_str();
  EXPECT_NE(parameters->instance, table->GetInstanceId());
  EXPECT_EQ(parameters->sngId, 42);
  EXPECT_TRUE(table->Queued().empty()) << "an open under way shows nothing";
  Modules()->DestroyGameModule(libvint::CGameModulesManager::kAllModules, true, false);
  Modules()->UnregisterGameModule("tridoraTable");
}

TEST_F(MttTableTest, TheSideBarTogglesTheInformationPopupAndALateBackgroundDoesNotLoadAgain) {
  Tournament(R"("running": true)");
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  EXPECT_FALSE(m_mtt->infoPopup) << "made on first use";
  PostFromStage(*table, VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED);
  ASSERT_TRUE(m_mtt->infoPopup);
  EXPECT_TRUE(m_mtt->infoPopup->IsShown());
  PostFromStage(*table, VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED);
  EXPECT_FALSE(m_mtt->infoPopup->IsShown());
  EXPECT_EQ(table->Count(VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED), 2u);
  // Without a sender the row is not the side bar's.
  PostWithoutSender(*table, VRM_TNDPOKERLIB_TABLE_TOURNAMENT_INFO_CLICKED, CTndVariant());
  EXPECT_FALSE(m_mtt->infoPopup->IsShown());

  PostFromStage(*table, VRM_TNDPOKERLIB_TABLE_BACKGROUND_CHANGED);
  EXPECT_EQ(table->Notices().size(), 1u) << "the load ran once";
}

TEST_F(MttTableTest, TheTournamentsEndShowsInThePlayAgainPopup) {
  Tournament("");
  const auto table = OpenMttTable();
  ASSERT_TRUE(table);
  ASSERT_TRUE(m_mtt->playAgain) << "built on the UI-layout stage";
  FromTable(*table, R"({"tags": ["leave"], "payLoad": {"instance": "cg000001", "errorcode": "TOURWIN",
      "phs": ["1", "250.00", "-"]}})");
  ASSERT_EQ(m_mtt->playAgain->m_opened.size(), 1u);
  const STournamentPlayAgainParams& params = m_mtt->playAgain->m_opened[0];
  EXPECT_EQ(params.place, 1);
  EXPECT_EQ(params.values.size(), 3u);
  EXPECT_FALSE(params.playAgainQuestion) << "a tournament is not played again";
  EXPECT_TRUE(table->Boxes().empty()) << "no box in its place";
  ASSERT_TRUE(params.resultCallback);
}

}  // namespace
}  // namespace tabletest
